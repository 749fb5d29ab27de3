/*
 * Turns scene and prefab names into JSON file paths below the content folder and holds the scene
 * build order. The constructor reads and checks that order once; the lookups afterwards only read
 * it. Names must pass IsPlainName before they are joined to a path, while ResolveScene also
 * accepts a path and uses it unchanged.
 */
#include "host/SceneCatalog.h"

#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "host/platform/JsonDocument.h"
#include "host/platform/TextExcerpt.h"

namespace host {

SceneCatalog::SceneCatalog(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  const std::filesystem::path file = contentDir_ / "scenes" / "build.json";
  std::error_code missing;
  // symlink_status does not follow links, so a dangling build.json link goes on to the load below
  // instead of passing for an empty build order.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing))) return;
  std::string problem;
  const std::optional<nlohmann::json> document = JsonDocument::Load(file, problem);
  if (!document) throw SceneLoadError(file.string() + ": " + problem);
  if (!document->is_object() || !document->contains("scenes") || !(*document)["scenes"].is_array())
    throw SceneLoadError(file.string() + ": expected {\"scenes\": [\"Name\", ...]}");
  const nlohmann::json& scenes = (*document)["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const nlohmann::json& name = scenes[i];
    const std::string where = file.string() + ": scenes[" + std::to_string(i) + "]: ";
    if (!name.is_string() || !IsPlainName(name.get<std::string>()))
      throw SceneLoadError(where + "scene names must be plain names, got " + JsonExcerpt(name));
    const std::filesystem::path scene = contentDir_ / "scenes" / (name.get<std::string>() + ".json");
    if (!std::filesystem::is_regular_file(scene, missing))
      throw SceneLoadError(where + "no scene '" + name.get<std::string>() + "' (looked for " + scene.string() + ")");
    buildOrder_.push_back(name.get<std::string>());
  }
}

bool SceneCatalog::IsPlainName(std::string_view name) {
  // Two dots in a row are refused anywhere: "a..b" fails although "a.b" passes.
  if (name.empty() || name == "." || name == ".." || name.find("..") != std::string_view::npos) return false;
  // Unsigned, so that isalnum gets a value in its valid range; bytes from 0x80 up pass, which
  // admits UTF-8 names.
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ' || c >= 0x80)) return false;
  return true;
}

SceneCatalog::Entry SceneCatalog::Resolve(std::string_view folder, std::string_view kind, std::string_view name) const {
  if (!IsPlainName(name)) throw SceneLoadError("not a " + std::string(kind) + " name: '" + Excerpt(name) + "'");
  std::filesystem::path file = contentDir_ / folder / (std::string(name) + ".json");
  if (!std::filesystem::is_regular_file(file))
    throw SceneLoadError("no " + std::string(kind) + " '" + std::string(name) + "' (looked for " + file.string() + ")");
  return {std::string(name), file};
}

SceneCatalog::Entry SceneCatalog::ResolveScene(std::string_view nameOrPath) const {
  std::string_view extension = ".json";
  // "Game" is a name, while "Game.json" and "levels/Game" are paths. A bare ".json" is no longer
  // than the extension, so it stays a name.
  bool isPath = nameOrPath.find('/') != std::string_view::npos ||
                (nameOrPath.size() > extension.size() && nameOrPath.substr(nameOrPath.size() - 5) == extension);
  if (!isPath) return Resolve("scenes", "scene", nameOrPath);
  std::filesystem::path file{std::string(nameOrPath)};
  if (!std::filesystem::is_regular_file(file)) throw SceneLoadError("no scene file " + file.string());
  // The path "levels/Game.json" yields the scene name "Game".
  return {file.stem().string(), file};
}

SceneCatalog::Entry SceneCatalog::ResolvePrefab(std::string_view name) const {
  return Resolve("prefabs", "prefab", name);
}

std::optional<std::string> SceneCatalog::NameAt(int buildIndex) const {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildOrder_.size()) return std::nullopt;
  return buildOrder_[static_cast<size_t>(buildIndex)];
}

int SceneCatalog::IndexOf(std::string_view name) const {
  // A scene listed twice is reported at its first index.
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace host
