#include "app/autoplay/AutoplayRun.h"

namespace autoplay_testing {

AutoplayRun AutoplayRun::Play(int ending, unsigned seed, const std::filesystem::path& content) {
  std::vector<std::string> options = {"--autoplay", "ending" + std::to_string(ending)};
  if (!content.empty()) options.insert(options.end(), {"--content", content.string()});
  // A whole game takes about 280 s of game time; the bot gives up long before this limit.
  AutoplayRun run;
  static_cast<testing_support::ScenarioRun&>(run) = testing_support::ScenarioRun::Play("", 1000, "", seed, options);
  return run;
}

std::vector<std::string> AutoplayRun::Steps() const {
  std::vector<std::string> steps;
  for (const auto& event : Of("autoplay")) {
    std::string step = event["step"];
    if (step == "goal") step += ":" + event["goal"].get<std::string>();
    steps.push_back(step);
  }
  return steps;
}

}  // namespace autoplay_testing
