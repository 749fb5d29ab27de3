/*
 * Runs a private Xvfb server as a child process and points this process's environment at it. The
 * constructor finds the program, forks, and waits on a pipe for the display number. Only after
 * that does it set pid_, which marks success, and change DISPLAY and SDL_VIDEODRIVER. On failure
 * problem_ holds the reason and the environment is untouched, so the destructor has nothing to
 * undo.
 */
#include "host/platform/WindowDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host {

namespace {

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// An empty optional removes the variable, so one that was unset before ends up unset again and not
// set to "".
void PutEnv(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// The Xvfb program on the PATH, or empty.
std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // For "/a:/b" the slices are "/a" and "/b". The <= also lets an empty last entry be tried, which
  // means the current folder.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

}  // namespace

bool WindowDisplay::XvfbInstalled() { return !FindXvfb().empty(); }

WindowDisplay::WindowDisplay(int width, int height) {
  const std::string program = FindXvfb();
  if (program.empty()) {
    problem_ = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    problem_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // Xvfb picks a free display number and writes it to the descriptor it is given.
  fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
  // This end is left open across exec, so Xvfb inherits it under the same number.
  std::string fd = std::to_string(pipeEnds[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {program, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // It ends with the process that started it, even one that crashed, and keeps off its output
    // (its chatter on start-up says nothing useful to a test log).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before prctl took effect, and then no signal would come; a changed
    // parent id reveals that.
    if (getppid() != parent) _exit(1);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  // Saved at once, as close may overwrite errno.
  const int spawned = pid < 0 ? errno : 0;
  // With the parent's copy closed, a child that dies ends the pipe, and read returns 0 instead of
  // leaving the wait to time out.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    problem_ = std::string("cannot start Xvfb: ") + std::strerror(spawned);
    return;
  }
  std::string number;
  pollfd wait{pipeEnds[0], POLLIN, 0};
  // The number may arrive in pieces, so reading goes on to the line feed; each wait lasts at most
  // 10 seconds.
  while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
    char buffer[16];
    ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  if (number.empty() || number.find('\n') == std::string::npos) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    problem_ = "Xvfb did not report a display";
    return;
  }
  pid_ = pid;
  // "99\n" becomes ":99".
  name_ = ":" + number.substr(0, number.find('\n'));
  oldDisplay_ = GetEnv("DISPLAY");
  oldDriver_ = GetEnv("SDL_VIDEODRIVER");
  setenv("DISPLAY", name_.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

WindowDisplay::~WindowDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Waiting reaps the child, so no zombie stays behind.
  waitpid(pid_, nullptr, 0);
  PutEnv("DISPLAY", oldDisplay_);
  PutEnv("SDL_VIDEODRIVER", oldDriver_);
}

}  // namespace host
