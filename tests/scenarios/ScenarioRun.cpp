/*
 * Runs the game executable as a child process with a scratch folder of its own, waits for it to
 * end, then turns the files it left there into strings and parsed JSON events. Play does all the
 * process work; Of filters the parsed events and Messages builds on Of. The results are copies, so
 * they outlive the folder.
 */
#include "scenarios/ScenarioRun.h"

#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace testing_support {

ScenarioRun ScenarioRun::Play(const std::string& scene, double seconds, const std::string& script, unsigned seed,
                              const std::vector<std::string>& options) {
  // Removed when Play returns or throws, so the output files have to be read into the result
  // before that.
  testing_support::TempDir dir;
  std::vector<std::string> arguments = {PIGFARM_EXECUTABLE, "--headless",
                                        "--seconds",        std::to_string(seconds),
                                        "--seed",           std::to_string(seed),
                                        "--data-dir",       (dir / "settings").string(),
                                        "--events",         (dir / "events.jsonl").string()};
  if (!scene.empty()) arguments.insert(arguments.end(), {"--scene", scene});
  arguments.insert(arguments.end(), options.begin(), options.end());
  if (!script.empty()) {
    testing_support::WriteFile(dir / "input.script", script);
    arguments.insert(arguments.end(), {"--script", (dir / "input.script").string()});
  }
  // These pointers lead into the strings of arguments, so that vector must not change from here
  // until the spawn; the closing null ends the list.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The game's own log goes to a file of the run, not into the test's output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string logPath = (dir / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error(std::string("cannot start ") + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ScenarioRun run;
  // An exit with 3 gives 3; a game ended by a signal has no exit code and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream file(dir / "events.jsonl", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  run.eventText = text.str();
  std::ifstream terminal(logPath, std::ios::binary);
  std::stringstream terminalText;
  terminalText << terminal.rdbuf();
  run.terminal = terminalText.str();
  std::istringstream lines(run.eventText);
  // parse throws on incomplete JSON, so a stream cut off in mid-line makes Play throw rather than
  // return a shortened run.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
  return run;
}

std::vector<nlohmann::json> ScenarioRun::Of(const std::string& type) const {
  std::vector<nlohmann::json> found;
  for (const auto& event : events)
    if (event.value("type", "") == type) found.push_back(event);
  return found;
}

std::vector<std::string> ScenarioRun::Messages() const {
  std::vector<std::string> texts;
  for (const auto& event : Of("message")) texts.push_back(event["text"]);
  return texts;
}

}  // namespace testing_support
