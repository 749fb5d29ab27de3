#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

class ReplayWriter;

// Turns a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception into a
// short report in the state folder, crash-STAMP.txt beside last-run.log: version, build, the signal or
// the exception, and a backtrace. The handler itself only does what is safe in a signal handler: it
// writes the raw frames, finishes the session's replay, then starts the program again as a helper
// (`--symbolise-crash`) that names each frame's function and source line from the program's own
// symbols (libdw), and says on the terminal where the files are. Nothing is sent anywhere. The next
// start says once that the report is there.
class CrashReport {
 public:
  // Installs the handlers; `stateDir` holds the log and gets the report, named after `stamp`.
  static void Install(const std::filesystem::path& stateDir, const std::filesystem::path& logFile,
                      const std::string& stamp);
  // The replay finished and named by a crash (null: none).
  static void SetReplay(ReplayWriter* writer);
  // The message for a report that the last run left and no start has told of yet (once: the note is
  // removed), or nothing.
  static std::optional<std::string> TakeNotice(const std::filesystem::path& stateDir);

  // The helper run by the handler: `pigfarm --symbolise-crash REPORT OFFSET...` appends the named
  // frames to REPORT. Returns the exit code.
  static int Symbolise(int argc, char** argv);

  // A test-only fault, from the environment variable PIGFARM_TEST_FAULT = segv|exception[@FRAME]
  // (frame 10 by default): the frame at which it strikes and its kind, when set.
  struct TestFault {
    long long frame = 10;
    bool exception = false;
  };
  static std::optional<TestFault> TestFaultFromEnvironment();
  // Makes the fault (a null write or an uncaught exception); never returns.
  [[noreturn]] static void Strike(const TestFault& fault);
};

}  // namespace app
