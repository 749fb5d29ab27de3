#include "host/SceneCatalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace host {

SceneCatalog::SceneCatalog(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  std::filesystem::path file = contentDir_ / "scenes" / "build.json";
  std::ifstream in(file);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("scenes") ||
      !document["scenes"].is_array())
    throw SceneLoadError(file.string() + ": expected {\"scenes\": [\"Name\", ...]}");
  for (const auto& name : document["scenes"]) {
    if (!name.is_string() || !IsPlainName(name.get<std::string>()))
      throw SceneLoadError(file.string() + ": scene names must be plain names, got " + name.dump());
    buildOrder_.push_back(name.get<std::string>());
  }
}

bool SceneCatalog::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ' || c >= 0x80)) return false;
  return true;
}

SceneCatalog::Entry SceneCatalog::Resolve(std::string_view folder, std::string_view kind,
                                          std::string_view name) const {
  if (!IsPlainName(name)) throw SceneLoadError("not a " + std::string(kind) + " name: '" + std::string(name) + "'");
  std::filesystem::path file = contentDir_ / folder / (std::string(name) + ".json");
  if (!std::filesystem::is_regular_file(file))
    throw SceneLoadError("no " + std::string(kind) + " '" + std::string(name) + "' (looked for " + file.string() + ")");
  return {std::string(name), file};
}

SceneCatalog::Entry SceneCatalog::ResolveScene(std::string_view nameOrPath) const {
  std::string_view extension = ".json";
  bool isPath = nameOrPath.find('/') != std::string_view::npos ||
                (nameOrPath.size() > extension.size() && nameOrPath.substr(nameOrPath.size() - 5) == extension);
  if (!isPath) return Resolve("scenes", "scene", nameOrPath);
  std::filesystem::path file{std::string(nameOrPath)};
  if (!std::filesystem::is_regular_file(file)) throw SceneLoadError("no scene file " + file.string());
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
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace host
