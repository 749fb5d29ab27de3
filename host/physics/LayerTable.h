#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace host {

struct LayerMask;

// Names of the 32 layers a scene object can be on. Each engine has one table (Engine::Layers()), read
// once from content/physics/layers.json when the physics world joins it; until then it holds the
// built-in layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI". Unused
// layers have an empty name.
class LayerTable {
 public:
  static constexpr int kCount = 32;
  static constexpr int kIgnoreRaycast = 2;

  // A table of the built-in layers.
  LayerTable();

  // Reads a layer file {"layers": ["Default", "TransparentFX", ..., 32 names, "" for unused]}.
  // Throws std::runtime_error naming the file and the place; the table then keeps its names.
  void Load(const std::filesystem::path& file);
  // The same for text already read; `file` names the source in messages.
  void LoadText(std::string_view text, const std::string& file);
  // True once a file has been loaded.
  bool Loaded() const { return loaded_; }

  // Index of the layer called `name`, if there is one.
  std::optional<int> IndexOf(std::string_view name) const;
  // Name of `layer`; empty for an unused layer or an index outside 0..31.
  const std::string& NameOf(int layer) const;
  // The layers named. Throws std::invalid_argument for an unknown name.
  LayerMask Mask(std::initializer_list<std::string_view> names) const;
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
