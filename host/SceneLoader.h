#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/SceneCatalog.h"
#include "host/SceneObject.h"

namespace host {

class AssetStore;
class LayerTable;
class TemplateStore;

// Objects made from a scene file, not yet part of any world; root first, depth first.
struct LoadedScene {
  std::string name;
  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<SceneObject*> persistent;  // roots marked "persist"
};

// Turns scene and prefab files into object trees, setting component fields through the registry.
// Either the whole file loads or a SceneLoadError names the file, the object, the component and the
// field at fault, and nothing is kept.
//
// Layout: {"name": "Game", "objects": [OBJECT, ...]} where OBJECT is
//   {"id", "name", "tag", "layer", "active", "persist", "transform": {"position", "rotation", "scale"},
//    "components": [{"type", "id", "enabled", "fields": {...}}], "children": [OBJECT, ...]}
// or a prefab instance {"prefab": "Name", "id", ...same keys as overrides of the prefab's root...,
//    "overrides": {"prefabLocalId": {...keys of OBJECT...}}}.
// Field values referring to objects: {"ref": "id"} or {"ref": "id", "component": "Type"}; to a
// template: {"prefab": "Name"}; callback lists: [{"target": "id", "component": "Type", "method": "M",
// "argument": value}].
class SceneLoader {
 public:
  // {"asset": ...} references come from `assets`, layer names from `layers`; `templates` serves
  // {"prefab": ...} references and may be null when a file uses none.
  SceneLoader(const SceneCatalog& catalog, AssetStore& assets, const LayerTable& layers,
              TemplateStore* templates = nullptr);

  LoadedScene Load(std::string_view nameOrPath) const;
  LoadedScene LoadFile(const std::filesystem::path& file, std::string name) const;
  // A prefab as a scene-less template tree (root first).
  std::vector<std::unique_ptr<SceneObject>> LoadPrefab(std::string_view name) const;
  // Parses already-read text (file names the source in messages).
  LoadedScene LoadText(const std::string& text, const std::string& file, std::string name) const;

 private:
  const SceneCatalog& catalog_;
  AssetStore& assets_;
  const LayerTable& layers_;
  TemplateStore* templates_;
};

}  // namespace host
