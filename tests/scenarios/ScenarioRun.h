#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

// Runs the real game headless, in this process, on the real content, and reads back its event stream.
namespace testing_support {

struct ScenarioRun {
  // Plays `scene` (empty: the first of the build order) for `seconds` with the input `script` (the
  // script's text, may be empty), and further command-line `options`.
  static ScenarioRun Play(const std::string& scene, double seconds, const std::string& script = "", unsigned seed = 7,
                          const std::vector<std::string>& options = {});

  int exitCode = 0;
  std::string eventText;  // the stream as written
  std::string terminal;   // what the game wrote to standard error
  std::vector<nlohmann::json> events;

  // Events of `type`, in order.
  std::vector<nlohmann::json> Of(const std::string& type) const;
  // The `text` fields of the `message` events.
  std::vector<std::string> Messages() const;
};

}  // namespace testing_support
