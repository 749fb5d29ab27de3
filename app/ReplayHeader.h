#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ContentLocator.h"

namespace host {
class SettingsStore;
}

namespace app {

// What a replay's header holds and how a playback is set up from it (docs/replays.md).
struct ReplayHeader {
  // The header of a session starting now: game version and build, content digest, seed, scene, touch,
  // settings in force, view size, run mode, the command line.
  static nlohmann::json Make(const Options& options, const ContentLocation& content,
                             const host::SettingsStore& settings, glm::vec2 viewSize);
  // Refuses (replay::ReplayError naming `name`) a replay of another game version or other content.
  static void Check(const nlohmann::json& header, const ContentLocation& content, const std::string& name);
  // Sets the options a playback runs with from the header (scene, seed, touch, window size).
  static void ApplyTo(const nlohmann::json& header, Options& options);
  // Writes the recorded settings as the settings file of `folder`.
  static void WriteSettings(const nlohmann::json& header, const std::filesystem::path& folder);
  // The recorded view size.
  static glm::vec2 ViewSize(const nlohmann::json& header);
  static bool RecordedInWindow(const nlohmann::json& header);
};

}  // namespace app
