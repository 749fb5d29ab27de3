#include "host/platform/AddressOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "host/platform/Logger.h"

extern char** environ;

namespace host {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Shows a refused address safely in a log line.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  if (text.size() > 200) out += "...";
  return out;
}

}  // namespace

AddressOpener::AddressOpener(std::string launcher, Logger& log) : launcher_(std::move(launcher)), log_(log) {}

AddressOpener::AddressOpener(std::string launcher) : AddressOpener(std::move(launcher), Logger::Global()) {}

std::string AddressOpener::Problem(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.front() == '-') return "the address starts with '-'";
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "the address contains a space or control character";
    if (byte > 0x7f) return "the address contains a byte outside ASCII (percent-encode it)";
  }
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else {
    return "only http:// and https:// addresses are opened";
  }
  if (rest == url.size() || url[rest] == '/') return "the address has no host";
  return {};
}

bool AddressOpener::Open(std::string_view url) {
  if (const std::string problem = Problem(url); !problem.empty()) {
    log_.Warning("not opening address \"" + Printable(url) + "\": " + problem);
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // The launcher starts with default signal handling and nothing blocked, whatever the game changed.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string address(url);
  std::string program = launcher_;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, launcher_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    log_.Warning("cannot open address \"" + address + "\": cannot start '" + launcher_ +
                 "': " + std::strerror(result));
    return false;
  }

  // Reap the launcher whenever it ends; the game does not wait for the browser.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace host
