#pragma once

#include <string>
#include <string_view>

namespace host {

class SceneCatalog;

// A digest (16 hex digits) of the files a scene is made from: the scene file, every prefab file and
// the build order. Two loads of the same scene make the same objects exactly when their digests match.
class ContentDigest {
 public:
  ContentDigest() = delete;

  // Throws SceneLoadError when the scene is unknown or a file cannot be read.
  static std::string OfScene(const SceneCatalog& catalog, std::string_view scene);
};

}  // namespace host
