// The whole game played by the autoplay bot, headless: the pigfarm program run from the main menu to
// an ending and back, as the test command and the soak runs do. Wall time is the budget's figure
// (at most 10 s); counter "gameSeconds" is the game time the run covered.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Played {
  bool ok = false;
  std::string problem;
  double gameSeconds = 0.0;
};

// Runs the game with the bot and reads its closing report from standard error.
Played PlayWholeGame(int ending, unsigned seed) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pigfarm-autoplay-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string errors = (dir / "stderr.txt").string();
  std::vector<std::string> arguments = {
      PIGFARM_EXECUTABLE, "--headless",         "--autoplay", "ending" + std::to_string(ending),
      "--seed",           std::to_string(seed), "--data-dir", (dir / "settings").string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Played played;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    played.problem = std::string("cannot start ") + argv[0];
    return played;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream file(errors);
  std::string line;
  while (std::getline(file, line)) {
    const std::string done = "autoplay: done:";
    const size_t game = line.find("| game ");
    if (line.rfind(done, 0) == 0 && game != std::string::npos) played.gameSeconds = std::atof(line.c_str() + game + 7);
  }
  played.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!played.ok)
    played.problem = "the bot did not finish (exit status " + std::to_string(status) + "); see " + errors;
  else
    std::filesystem::remove_all(dir);
  return played;
}

void BM_AutoplayWholeGame(benchmark::State& state) {
  const int ending = static_cast<int>(state.range(0));
  double gameSeconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Played played = PlayWholeGame(ending, 7);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!played.ok) {
      state.SkipWithError(played.problem.c_str());
      return;
    }
    gameSeconds = played.gameSeconds;
  }
  state.counters["gameSeconds"] = gameSeconds;
}
BENCHMARK(BM_AutoplayWholeGame)
    ->ArgName("ending")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
