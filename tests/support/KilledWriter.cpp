/*
 * Forks a child that sends one byte down a pipe for each finished write, while the parent counts
 * the bytes, kills the child and reads its wait status. Bytes left in the pipe are counted after
 * the death, so writes reported during the delay are included.
 */
#include "support/KilledWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace testing_support {

namespace {

// The child's exit codes when it ends of its own accord.
constexpr int kWriteFailed = 2;
constexpr int kReportFailed = 3;
constexpr int kThrew = 4;

[[noreturn]] void RunChild(const RepeatedWriter& writer, int reportFd) {
  try {
    writer([reportFd] {
      const char done = 1;
      if (::write(reportFd, &done, 1) != 1) ::_exit(kReportFailed);
    });
  } catch (...) {
    ::_exit(kThrew);
  }
  ::_exit(kWriteFailed);
}

}  // namespace

KilledWriter KillWhileWriting(const RepeatedWriter& writer, int before, std::chrono::microseconds delay) {
  KilledWriter result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.problem = std::string("pipe2: ") + std::strerror(errno);
    return result;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    result.problem = std::string("fork: ") + std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return result;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    RunChild(writer, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  // The parent's copy of the write end is closed by now, so read returns 0 if the child ends
  // early, and the loop stops instead of blocking forever.
  char done = 0;
  while (result.finished < before && ::read(pipeFds[0], &done, 1) == 1) ++result.finished;
  if (result.finished == before) std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  while (::waitpid(child, &result.status, 0) < 0) {
    if (errno == EINTR) continue;
    result.problem = std::string("waitpid: ") + std::strerror(errno);
    break;
  }
  // A child that ended by itself first keeps its own exit status until waitpid collects it, so
  // killed stays false.
  result.killed = WIFSIGNALED(result.status) && WTERMSIG(result.status) == SIGKILL;
  while (::read(pipeFds[0], &done, 1) == 1) ++result.finished;
  ::close(pipeFds[0]);
  return result;
}

}  // namespace testing_support
