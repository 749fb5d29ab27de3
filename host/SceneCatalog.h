#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A scene or prefab file that cannot be used; the message names the file and the place.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where scenes and prefabs live: content/scenes/NAME.json, content/prefabs/NAME.json, and the build
// order in content/scenes/build.json ({"scenes": ["MainMenu", "Game"]}).
class SceneCatalog {
 public:
  // Reads the build order; throws SceneLoadError for a malformed build.json (a missing one is empty).
  explicit SceneCatalog(std::filesystem::path contentDir);

  struct Entry {
    std::string name;
    std::filesystem::path file;
  };
  // A scene name, or a path to a .json file (used as given). Throws SceneLoadError when missing.
  Entry ResolveScene(std::string_view nameOrPath) const;
  Entry ResolvePrefab(std::string_view name) const;

  std::optional<std::string> NameAt(int buildIndex) const;
  // Build index of a scene name, or -1.
  int IndexOf(std::string_view name) const;
  const std::vector<std::string>& BuildOrder() const { return buildOrder_; }
  const std::filesystem::path& ContentDir() const { return contentDir_; }

  // Scene and prefab names: letters, digits, '_', '-', '.', ' ' — nothing that leaves the folder.
  static bool IsPlainName(std::string_view name);

 private:
  Entry Resolve(std::string_view folder, std::string_view kind, std::string_view name) const;

  std::filesystem::path contentDir_;
  std::vector<std::string> buildOrder_;
};

}  // namespace host
