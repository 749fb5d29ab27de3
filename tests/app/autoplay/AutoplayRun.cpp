#include "app/autoplay/AutoplayRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/platform/TempDir.h"

namespace autoplay_testing {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

AutoplayRun AutoplayRun::Play(int ending, unsigned seed, const std::filesystem::path& content) {
  host::testing::TempDir dir;
  std::vector<std::string> arguments = {PIGFARM_EXECUTABLE, "--headless", "--autoplay", "ending" + std::to_string(ending),
                                        "--seed", std::to_string(seed), "--data-dir", (dir / "settings").string(),
                                        "--events", (dir / "events.jsonl").string()};
  if (!content.empty()) arguments.insert(arguments.end(), {"--content", content.string()});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errors = (dir / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error(std::string("cannot start ") + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  AutoplayRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.eventText = ReadAll(dir / "events.jsonl");
  run.errorText = ReadAll(dir / "stderr.txt");
  std::istringstream lines(run.eventText);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
  return run;
}

std::vector<nlohmann::json> AutoplayRun::Of(const std::string& type) const {
  std::vector<nlohmann::json> found;
  for (const auto& event : events)
    if (event.value("type", "") == type) found.push_back(event);
  return found;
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
