#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/SceneObject.h"

namespace host {

class AssetStore;
class LayerTable;
class SceneCatalog;

// Object templates made from prefab files, loaded on first use and kept for the life of the store.
// Templates belong to no world: they get no hooks; Engine::Instantiate copies them.
class TemplateStore {
 public:
  // Prefab fields name assets of `assets` and layers of `layers`; both must outlive the store.
  TemplateStore(const SceneCatalog& catalog, AssetStore& assets, const LayerTable& layers)
      : catalog_(catalog), assets_(assets), layers_(layers) {}

  // The root of the template `name`; throws SceneLoadError for a missing or malformed prefab.
  SceneObject& Get(std::string_view name);
  // Loaded templates by name (for tools that rewrite them in place).
  std::vector<std::pair<std::string, SceneObject*>> Loaded() const;

 private:
  const SceneCatalog& catalog_;
  AssetStore& assets_;
  const LayerTable& layers_;
  std::map<std::string, std::vector<std::unique_ptr<SceneObject>>, std::less<>> templates_;
  std::vector<std::string> loading_;  // guards against prefabs that refer to themselves
};

}  // namespace host
