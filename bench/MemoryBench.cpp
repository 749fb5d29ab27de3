// Peak memory of the game itself: the pigfarm program run on the shipped farm, headless and in a
// window on the benchmarks' Xvfb with a sound device (OpenAL Soft writing to /dev/null), measured as
// the child's peak resident set. Counter "peakMB" is the budget's figure.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchDisplay.h"

extern char** environ;

namespace {

struct ChildRun {
  bool ok = false;
  std::string problem;
  double peakMB = 0.0;
};

// Runs the game with `args` and `extraEnvironment` added to this process's, and waits for it.
ChildRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> argStorage{PIGFARM_EXECUTABLE};
  argStorage.insert(argStorage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStorage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStorage(extraEnvironment);
  for (char** e = environ; *e; ++e) envStorage.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& entry : envStorage) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  if (spawned != 0) {
    run.problem = std::string("cannot start ") + argv[0];
    return run;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.problem = "the game did not exit cleanly";
    return run;
  }
  run.ok = true;
  run.peakMB = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  return run;
}

void Report(benchmark::State& state, const ChildRun& run) {
  if (!run.ok) {
    state.SkipWithError(run.problem.c_str());
    return;
  }
  state.counters["peakMB"] = run.peakMB;
}

// Twenty seconds of the farm's first day, as fast as it runs.
void BM_PeakMemoryHeadlessFarm(benchmark::State& state) {
  ChildRun run;
  for (auto _ : state) run = RunGame({"--headless", "--scene", "Game", "--seconds", "20"}, {});
  Report(state, run);
}
BENCHMARK(BM_PeakMemoryHeadlessFarm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eight seconds of the farm in a 1280 x 720 window, drawn and heard.
void BM_PeakMemoryWindowFarm(benchmark::State& state) {
  if (!BenchDisplay()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("pigfarm-bench-alsoft-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(config) << "[general]\ndrivers=wave\nchannels=stereo\n[wave]\nfile=/dev/null\n";
  ChildRun run;
  for (auto _ : state) run = RunGame({"--scene", "Game", "--seconds", "8"}, {"ALSOFT_CONF=" + config.string()});
  std::filesystem::remove(config);
  Report(state, run);
}
BENCHMARK(BM_PeakMemoryWindowFarm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
