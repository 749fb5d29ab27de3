#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenarios/ScenarioRun.h"

// Runs the game program headless with the bot playing, and reads back what it wrote (`terminal`
// holds the bot's progress, the log and the reason it gave up).
namespace autoplay_testing {

struct AutoplayRun : testing_support::ScenarioRun {
  // Plays to `ending` (1 or 2) with `seed`; `content` replaces the shipped content folder when given.
  static AutoplayRun Play(int ending, unsigned seed, const std::filesystem::path& content = {});

  // The `step` fields of the autoplay events, with the goal for "goal" steps ("goal:take the bread").
  std::vector<std::string> Steps() const;
};

}  // namespace autoplay_testing
