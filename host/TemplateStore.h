#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/SceneObject.h"

namespace host {

class SceneCatalog;

// Object templates made from prefab files, loaded on first use and kept for the life of the store.
// Templates belong to no world: they get no hooks; Engine::Instantiate copies them.
class TemplateStore {
 public:
  explicit TemplateStore(const SceneCatalog& catalog) : catalog_(catalog) {}

  // The root of the template `name`; throws SceneLoadError for a missing or malformed prefab.
  SceneObject& Get(std::string_view name);
  // Loaded templates by name (for tools that rewrite them in place).
  std::vector<std::pair<std::string, SceneObject*>> Loaded() const;

 private:
  const SceneCatalog& catalog_;
  std::map<std::string, std::vector<std::unique_ptr<SceneObject>>, std::less<>> templates_;
  std::vector<std::string> loading_;  // guards against prefabs that refer to themselves
};

}  // namespace host
