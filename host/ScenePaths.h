#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {

// Names for the objects a scene file made, stable across loads of the same file: the names from the
// root down joined by '/', with "#N" after the Nth object of the same name under the same parent
// (N from 2, counted in file order), e.g. "Farm/Wheat Field/Wheat#3". '/', '#' and '\' in a name
// are written "\/", "\#" and "\\". Paths are taken when the scene loads, so an object keeps its
// path after a sibling is destroyed.
class ScenePaths {
 public:
  ScenePaths() = default;
  // Names `objects` (a scene's objects, root first, depth first), skipping the trees of `skippedRoots`.
  ScenePaths(const std::vector<SceneObject*>& objects, const std::vector<SceneObject*>& skippedRoots = {});

  struct Entry {
    std::string path;
    Ref<SceneObject> object;  // reads null once the object is destroyed
  };
  // In the order of the scene file.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The object at `path`, or null when there is none or it is gone (or marked for destruction).
  SceneObject* Find(const std::string& path) const;
  // The path of `object`, or null when it is not one of these objects.
  const std::string* PathOf(const SceneObject& object) const;

 private:
  std::vector<Entry> entries_;
  std::map<std::string, size_t, std::less<>> byPath_;
  std::map<const SceneObject*, size_t> byObject_;
};

}  // namespace host
