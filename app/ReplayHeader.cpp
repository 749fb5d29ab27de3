/*
 * Builds the JSON header kept with a recorded session and reads it back to set up a playback. Make
 * captures the run's options, the settings in force and a content digest; Check later computes
 * that digest again and compares it, along with the game's name and version. ApplyTo and
 * WriteSettings turn the header back into options and a settings file. The functions share no
 * state, so the header's keys are their only link: a key renamed in Make must be renamed in its
 * readers too.
 */
#include "app/ReplayHeader.h"

#include <fstream>
#include <variant>

#include "app/ContentDigest.h"
#include "app/ReplayFolder.h"
#include "app/ReplayFormat.h"
#include "host/Random.h"
#include "host/platform/SettingsStore.h"

#ifndef PIGFARM_BUILD_TYPE
#define PIGFARM_BUILD_TYPE "unknown"
#endif

namespace app {

namespace {

// Only a scene given as a .json file becomes a path for the digest: "levels/a.json" is passed on,
// while a plain name such as "Farm" gives an empty path.
std::filesystem::path SceneFile(const std::optional<std::string>& scene) {
  if (scene && scene->ends_with(".json")) return *scene;
  return {};
}

// Make and Check both come through here, so the recorded and the current digest are taken over the
// same kinds of input.
std::string Digest(const ContentLocation& content, const std::optional<std::string>& scene) {
  return ContentDigest::Of(content.dir, content.generatedDir, SceneFile(scene));
}

}  // namespace

nlohmann::json ReplayHeader::Make(const Options& options, const ContentLocation& content,
                                  const host::SettingsStore& settings, glm::vec2 viewSize) {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : settings.Values()) {
    // get_if gives null for a type the variant does not hold, so the last branch is reached only
    // when neither number matched; std::get throws if the value is not a string there either.
    if (const int* number = std::get_if<int>(&value))
      values[key] = {{"type", "int"}, {"value", *number}};
    else if (const float* real = std::get_if<float>(&value))
      values[key] = {{"type", "float"}, {"value", *real}};
    else
      values[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
  }
  // Without a seed option the default seed is written out, so the header holds a number either
  // way. A missing scene is stored as null, which ApplyTo and Check treat as no scene.
  nlohmann::json header = {
      {"game", "pigfarm"},
      {"version", PIGFARM_VERSION},
      {"build", std::string(PIGFARM_BUILD_TYPE) + ", g++ " + __VERSION__},
      {"content", Digest(content, options.scene)},
      {"recorded", ReplayFolder::StampNow()},
      {"mode", options.headless ? "headless" : "window"},
      {"seed", options.seed.value_or(host::Random::kDefaultSeed)},
      {"scene", options.scene ? nlohmann::json(*options.scene) : nlohmann::json(nullptr)},
      {"touch", options.touch},
      {"view", {{"width", viewSize.x}, {"height", viewSize.y}}},
      {"settings", values},
      {"arguments", options.arguments},
  };
  return header;
}

void ReplayHeader::Check(const nlohmann::json& header, const ContentLocation& content, const std::string& name) {
  // A missing key reads as an empty string and so fails its comparison below with a ReplayError; a
  // key of another JSON type makes value() throw the JSON library's own exception.
  const std::string version = header.value("version", "");
  if (header.value("game", "") != "pigfarm")
    throw replay::ReplayError(name + " is not a replay of this game (its header names no \"pigfarm\")");
  if (version != PIGFARM_VERSION)
    throw replay::ReplayError(name + " was recorded by pigfarm " + version +
                              "; this is pigfarm " PIGFARM_VERSION ", which plays only its own replays");
  // The scene comes from the header and not from this run's options, so the digest covers the
  // scene file that was recorded.
  std::optional<std::string> scene;
  if (header.contains("scene") && header["scene"].is_string()) scene = header["scene"].get<std::string>();
  const std::string recorded = header.value("content", "");
  const std::string here = Digest(content, scene);
  if (recorded != here)
    throw replay::ReplayError(name + " was recorded with other content (content digest " + recorded +
                              "; the content in " + content.dir.string() + " has " + here +
                              "): a replay plays back only on the content it was made with");
}

void ReplayHeader::ApplyTo(const nlohmann::json& header, Options& options) {
  // A null or absent scene, like a negative or fractional seed, leaves the option as it was. Touch
  // and the window size are always overwritten, with defaults when the header lacks them.
  if (header.contains("scene") && header["scene"].is_string()) options.scene = header["scene"].get<std::string>();
  if (header.contains("seed") && header["seed"].is_number_unsigned()) options.seed = header["seed"].get<unsigned>();
  options.touch = header.value("touch", false);
  const glm::vec2 view = ViewSize(header);
  options.width = static_cast<int>(view.x);
  options.height = static_cast<int>(view.y);
}

void ReplayHeader::WriteSettings(const nlohmann::json& header, const std::filesystem::path& folder) {
  nlohmann::json file = {{"version", 1}, {"values", header.value("settings", nlohmann::json::object())}};
  // The folder must exist already, as opening a stream does not create directories.
  std::ofstream out(folder / host::SettingsStore::kFileName);
  out << file.dump(2) << "\n";
}

glm::vec2 ReplayHeader::ViewSize(const nlohmann::json& header) {
  // Each side falls back separately: a view holding only width 800 gives 800 by 720.
  const nlohmann::json view = header.value("view", nlohmann::json::object());
  return {view.value("width", 1280.0f), view.value("height", 720.0f)};
}

bool ReplayHeader::RecordedInWindow(const nlohmann::json& header) { return header.value("mode", "") == "window"; }

}  // namespace app
