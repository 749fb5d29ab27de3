#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace host {

// Names of the 32 layers a scene object can be on. The game has one table (Global()), read once from
// content/physics/layers.json; until then it holds the built-in layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI". Unused layers have an empty name.
class LayerTable {
 public:
  static constexpr int kCount = 32;
  static constexpr int kIgnoreRaycast = 2;

  // The table of the running game; lives until the process ends.
  static LayerTable& Global();

  // A table of the built-in layers.
  LayerTable();

  // Reads a layer file {"layers": ["Default", "TransparentFX", ..., 32 names, "" for unused]}.
  // Throws std::runtime_error naming the file and the place; the table then keeps its names.
  void Load(const std::filesystem::path& file);
  // The same for text already read; `file` names the source in messages.
  void LoadText(std::string_view text, const std::string& file);
  // True once a file has been loaded (Reset clears it).
  bool Loaded() const { return loaded_; }
  // Back to the built-in layers, as if nothing had been loaded.
  void Reset();

  // Index of the layer called `name`, if there is one.
  std::optional<int> IndexOf(std::string_view name) const;
  // Name of `layer`; empty for an unused layer or an index outside 0..31.
  const std::string& NameOf(int layer) const;
  // A layer given in a data file as an index 0..31 or a layer name. Throws JsonReadError saying what
  // is wrong (scene files report it with their place).
  int ReadLayer(const nlohmann::json& value) const;
  // "Default, TransparentFX, ..." for messages.
  std::string KnownNames() const;

 private:
  std::array<std::string, kCount> names_;
  bool loaded_ = false;
};

}  // namespace host
