// The resources' asset list (Translation_Assets.json) → a TranslationAssets. Prefabs resolve to
// fuzz/data/prefabs and assets to fuzz/data. Must hold: the text is parsed the game's way and either
// read or refused with a std::runtime_error naming the file; the map of a list that was read is built
// without a crash, for a few kinds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzScratch.h"
#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "host/TemplateStore.h"
#include "host/audio/AudioMixer.h"
#include "host/physics/LayerTable.h"
#include "host/platform/JsonDocument.h"
#include "host/registry/TypeOf.h"
#include "translation/DataAsset.h"
#include "translation/TranslationAssets.h"

namespace {

constexpr const char* kFile = "Translation_Assets.json";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const host::SceneCatalog catalog(PIGFARM_FUZZ_DATA_DIR);
  // Kept for the whole run: loaded assets serve every input.
  static host::AssetStore assets;
  static const bool contentSet = [] {
    assets.SetContentDir(PIGFARM_FUZZ_DATA_DIR);
    return true;
  }();
  (void)contentSet;
  static const host::LayerTable layers;

  std::string problem;
  const std::optional<nlohmann::json> document =
      host::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), problem);
  if (!document) return 0;
  host::TemplateStore templates(catalog, assets, layers);
  std::unique_ptr<TranslationAssets> list;
  try {
    list = TranslationAssets::FromJson(*document, kFile, assets, &templates);
  } catch (const std::runtime_error& error) {
    if (std::string_view(error.what()).rfind(kFile, 0) != 0)
      fuzz::Broken("asset-list", std::string("a refusal that does not name the file: ") + error.what());
    fuzz::Refused(error);
    return 0;
  } catch (const std::exception& error) {
    fuzz::Fail("asset-list", "TranslationAssets::FromJson", error);
  }
  try {
    list->Mapper({&host::TypeOf<DataAsset>(), &host::TypeOf<host::AudioMixer>(), &host::TypeOf<host::Object>()});
  } catch (const std::exception& error) {
    fuzz::Fail("asset-list", "TranslationAssets::Mapper", error);
  }
  return 0;
}
