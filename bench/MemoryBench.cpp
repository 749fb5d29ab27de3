// Peak memory of the game itself: the pigfarm program run on the shipped farm, headless and in a
// window on the benchmarks' Xvfb with a sound device (OpenAL Soft writing to /dev/null), measured as
// the child's peak resident set. Counter "peakMB" is the budget's figure.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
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

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteStrings(int fd, const std::vector<std::string>& strings) {
  const std::uint32_t count = static_cast<std::uint32_t>(strings.size());
  if (!WriteAll(fd, &count, sizeof count)) return false;
  for (const std::string& text : strings) {
    const std::uint32_t size = static_cast<std::uint32_t>(text.size());
    if (!WriteAll(fd, &size, sizeof size) || !WriteAll(fd, text.data(), size)) return false;
  }
  return true;
}

bool ReadStrings(int fd, std::vector<std::string>& strings) {
  std::uint32_t count = 0;
  if (!ReadAll(fd, &count, sizeof count)) return false;
  strings.assign(count, {});
  for (std::string& text : strings) {
    std::uint32_t size = 0;
    if (!ReadAll(fd, &size, sizeof size)) return false;
    text.resize(size);
    if (!ReadAll(fd, text.data(), size)) return false;
  }
  return true;
}

// Starts the game from a small process forked while this one is still small: on Linux a child's
// peak resident set starts at its parent's (exec keeps the larger), so children of this process,
// grown by the drawing benchmarks, would all read as large as it.
class Launcher {
 public:
  Launcher() {
    int requests[2], replies[2];
    if (pipe(requests) != 0) return;
    if (pipe(replies) != 0) {
      close(requests[0]);
      close(requests[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(requests[1]);
      close(replies[0]);
      Serve(requests[0], replies[1]);
      _exit(0);
    }
    close(requests[0]);
    close(replies[1]);
    if (pid_ < 0) {
      close(requests[1]);
      close(replies[0]);
      return;
    }
    toLauncher_ = requests[1];
    fromLauncher_ = replies[0];
  }
  ~Launcher() {
    if (pid_ <= 0) return;
    close(toLauncher_);
    close(fromLauncher_);
    waitpid(pid_, nullptr, 0);
  }

  // Runs `argv` with the environment `env` and waits for it; its standard error goes to `log`.
  ChildRun Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::filesystem::path& log) {
    ChildRun run;
    Reply reply{};
    if (pid_ <= 0 || !WriteStrings(toLauncher_, argv) || !WriteStrings(toLauncher_, env) ||
        !WriteStrings(toLauncher_, {log.string()}) || !ReadAll(fromLauncher_, &reply, sizeof reply)) {
      run.problem = "the launcher process is not running";
      return run;
    }
    if (!reply.started) {
      run.problem = "cannot start " + argv[0];
    } else if (!WIFEXITED(reply.status) || WEXITSTATUS(reply.status) != 0) {
      run.problem = "the game did not exit cleanly (" +
                    (WIFEXITED(reply.status) ? "exit code " + std::to_string(WEXITSTATUS(reply.status))
                                             : "signal " + std::to_string(WTERMSIG(reply.status))) +
                    "); its log: " + log.string();
    } else {
      run.ok = true;
      run.peakMB = static_cast<double>(reply.maxResidentKb) / 1024.0;
    }
    return run;
  }

 private:
  struct Reply {
    int started;
    int status;
    long maxResidentKb;
  };

  [[noreturn]] static void Serve(int requests, int replies) {
    std::vector<std::string> args, env, log;
    while (ReadStrings(requests, args) && ReadStrings(requests, env) && ReadStrings(requests, log) && log.size() == 1) {
      std::vector<char*> argv, envp;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      for (std::string& entry : env) envp.push_back(entry.data());
      envp.push_back(nullptr);
      Reply reply{0, 0, 0};
      const pid_t child = fork();
      if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        const int errors = open(log[0].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(quiet, STDOUT_FILENO);
        dup2(errors >= 0 ? errors : quiet, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      }
      rusage usage{};
      if (child > 0 && wait4(child, &reply.status, 0, &usage) == child) {
        reply.started = !(WIFEXITED(reply.status) && WEXITSTATUS(reply.status) == 127);
        reply.maxResidentKb = usage.ru_maxrss;  // kilobytes on Linux
      }
      if (!WriteAll(replies, &reply, sizeof reply)) break;
    }
    _exit(0);
  }

  pid_t pid_ = -1;
  int toLauncher_ = -1;
  int fromLauncher_ = -1;
};

// Made while the benchmarks load, before any of them runs.
Launcher launcher;

// Runs the game with `args` and `extraEnvironment` added to this process's, and waits for it.
ChildRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> argv{PIGFARM_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env(extraEnvironment);
  // A sanitizer build's leak check at exit can fail on its own with the rasteriser's threads about;
  // leaks are the tests' business. (The first entry of a name wins.)
  env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("pigfarm-bench-game-" + std::to_string(::getpid()) + ".log");
  ChildRun run = launcher.Run(argv, env, log);
  if (run.ok) std::filesystem::remove(log);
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

// Eight seconds of the farm in a 1280 x 720 window, drawn and heard, at the quality the renderer
// picks (low on a software renderer) or at `quality`.
void PeakMemoryWindowFarm(benchmark::State& state, const char* quality) {
  if (!BenchDisplay()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("pigfarm-bench-alsoft-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(config) << "[general]\ndrivers=wave\nchannels=stereo\n[wave]\nfile=/dev/null\n";
  ChildRun run;
  std::vector<std::string> arguments = {"--scene", "Game", "--seconds", "8"};
  if (quality) arguments.insert(arguments.end(), {"--quality", quality});
  for (auto _ : state) run = RunGame(arguments, {"ALSOFT_CONF=" + config.string()});
  std::filesystem::remove(config);
  Report(state, run);
}

void BM_PeakMemoryWindowFarm(benchmark::State& state) { PeakMemoryWindowFarm(state, nullptr); }
BENCHMARK(BM_PeakMemoryWindowFarm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same at high quality: the shadow maps, the post-processing target and the occlusion grid.
void BM_PeakMemoryWindowFarmHigh(benchmark::State& state) { PeakMemoryWindowFarm(state, "high"); }
BENCHMARK(BM_PeakMemoryWindowFarmHigh)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
