/*
 * Maps layer names to indices 0..31 and back. A table starts with the built-in names; loading a
 * file replaces the whole set, never merges. ReadLayer and Mask both resolve names through
 * IndexOf, but an unknown name is a JsonReadError in the first and std::invalid_argument in the
 * second.
 */
#include "host/physics/LayerTable.h"

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/physics/LayerMask.h"
#include "host/platform/FileReader.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/TextExcerpt.h"
#include "host/registry/JsonIO.h"

namespace host {

namespace {

std::array<std::string, LayerTable::kCount> BuiltinNames() {
  std::array<std::string, LayerTable::kCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

}  // namespace

LayerTable::LayerTable() : names_(BuiltinNames()) {}

void LayerTable::Load(const std::filesystem::path& file) {
  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) throw std::runtime_error(file.string() + ": " + problem);
  LoadText(text, file.string());
}

// Fills a local array and swaps it in after the last check, so a throw leaves the previous names
// in force. `file` only labels the error messages.
void LayerTable::LoadText(std::string_view text, const std::string& file) {
  std::string problem;
  const std::optional<nlohmann::json> parsed = JsonDocument::Parse(text, problem);
  if (!parsed) throw std::runtime_error(file + ": " + problem);
  const nlohmann::json& document = *parsed;
  // Always throws, so the code after a failed check can rely on the shape just tested. An empty
  // `where` is left out of the message.
  auto fail = [&file](const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + (where.empty() ? "" : where + ": ") + what);
  };
  if (!document.is_object()) fail("", "expected an object {\"layers\": [32 names]}");
  for (const auto& [key, value] : document.items())
    if (key != "layers") fail("", "unknown key '" + Excerpt(key) + "'");
  if (!document.contains("layers")) fail("", "missing \"layers\"");
  // The document is const, so [] cannot insert a missing key; the contains() check above has to
  // come first.
  const nlohmann::json& layers = document["layers"];
  if (!layers.is_array() || layers.size() != kCount)
    fail("layers", "expected an array of 32 names (\"\" for an unused layer), got " +
                       (layers.is_array() ? std::to_string(layers.size()) + " entries" : detail::DescribeJson(layers)));
  std::array<std::string, kCount> names;
  for (int i = 0; i < kCount; ++i) {
    const std::string where = "layers[" + std::to_string(i) + "]";
    const nlohmann::json& entry = layers[static_cast<size_t>(i)];
    if (!entry.is_string()) fail(where, "expected a name, got " + detail::DescribeJson(entry));
    names[static_cast<size_t>(i)] = entry.get<std::string>();
    const std::string& name = names[static_cast<size_t>(i)];
    // Unused layers skip the duplicate check, as many may be empty.
    if (name.empty()) continue;
    if (name.front() == ' ' || name.back() == ' ') fail(where, "'" + Excerpt(name) + "' starts or ends with a space");
    // Compares with earlier entries only, so the error points at the later of two equal names.
    for (int j = 0; j < i; ++j)
      if (names[static_cast<size_t>(j)] == name)
        fail(where, "'" + Excerpt(name) + "' is already the name of layer " + std::to_string(j));
  }
  names_ = std::move(names);
  loaded_ = true;
}

std::optional<int> LayerTable::IndexOf(std::string_view name) const {
  // Without this, "" would match the first unused layer, which is 3 in the built-in table.
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return std::nullopt;
}

const std::string& LayerTable::NameOf(int layer) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return names_[static_cast<size_t>(layer)];
}

std::string LayerTable::KnownNames() const {
  std::string list;
  for (const std::string& name : names_)
    if (!name.empty()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

int LayerTable::ReadLayer(const nlohmann::json& value) const {
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    // A string is always taken as a name: "4" is not layer 4 unless a layer is called that.
    if (std::optional<int> index = IndexOf(name)) return *index;
    throw JsonReadError("unknown layer '" + Excerpt(name) + "' (layers: " + KnownNames() + ")");
  }
  if (value.is_number_integer()) {
    // An unsigned value too big for int64 turns negative here and fails the range test below.
    const std::int64_t index = value.get<std::int64_t>();
    if (index >= 0 && index < kCount) return static_cast<int>(index);
  }
  throw JsonReadError("expected a layer name or an index 0..31, got " + detail::DescribeJson(value));
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    std::optional<int> layer = IndexOf(name);
    if (!layer) throw std::invalid_argument("unknown layer '" + std::string(name) + "' (layers: " + KnownNames() + ")");
    // IndexOf yields 0..31, so the shift is well defined. With the built-in names, "Water" and
    // "UI" give 16 | 32 = 48; a repeated name changes nothing.
    mask.bits |= 1u << *layer;
  }
  return mask;
}

}  // namespace host
