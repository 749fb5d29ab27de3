#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Runs the game program headless with the bot playing, and reads back what it wrote.
namespace autoplay_testing {

struct AutoplayRun {
  // Plays to `ending` (1 or 2) with `seed`; `content` replaces the shipped content folder when given.
  static AutoplayRun Play(int ending, unsigned seed, const std::filesystem::path& content = {});

  int exitCode = -1;
  std::string eventText;  // the event stream as written
  std::vector<nlohmann::json> events;
  std::string errorText;  // standard error: the bot's progress, the log, the reason it gave up

  // Events of `type`, in order.
  std::vector<nlohmann::json> Of(const std::string& type) const;
  // The `step` fields of the autoplay events, with the goal for "goal" steps ("goal:take the bread").
  std::vector<std::string> Steps() const;
};

}  // namespace autoplay_testing
