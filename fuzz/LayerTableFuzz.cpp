// The physics layer table (content/physics/layers.json, or a scene's) → layer names. Must hold: the
// text is read or refused with a std::runtime_error naming the file, and a refused text leaves the
// table as it was; a table that was read maps every name back to its index.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "host/physics/LayerTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::LayerTable table;
  try {
    table.LoadText(text, "layers.json");
  } catch (const std::runtime_error& error) {
    if (std::string_view(error.what()).rfind("layers.json:", 0) != 0)
      fuzz::Broken("layer-table", std::string("a refusal that does not name the file: ") + error.what());
    if (table.Loaded() || table.NameOf(0) != "Default" || table.NameOf(5) != "UI")
      fuzz::Broken("layer-table", "a refused file changed the table");
    fuzz::Refused(error);
    return 0;
  } catch (const std::exception& error) {
    fuzz::Fail("layer-table", "LayerTable::LoadText", error);
  }
  for (int layer = 0; layer < host::LayerTable::kCount; ++layer) {
    const std::string& name = table.NameOf(layer);
    if (!name.empty() && table.IndexOf(name) != layer)
      fuzz::Broken("layer-table", "layer " + std::to_string(layer) + " does not map back to its index");
  }
  return 0;
}
