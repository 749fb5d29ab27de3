/*
 * Checks a web address and, once it passes, hands it to a launcher process or, in the web build,
 * to a new browser tab. Open asks Problem first, which looks at the bytes, then the scheme, then
 * passes the host and port to AuthorityProblem. Both answer with an empty string for success or
 * with a reason, which Open puts in its warning. Record-only mode stops after the check, so
 * SetRecordOnly must come before the first Open that should start nothing. A started launcher is
 * left to a detached thread.
 */
#include "host/platform/AddressOpener.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves it to the program to declare this; through it the launcher inherits the game's
// environment.
extern char** environ;
#endif

#include "host/platform/Logger.h"
#include "host/platform/TextExcerpt.h"

#if defined(__EMSCRIPTEN__)
// In the browser, a new tab that cannot reach back into the game's page.
// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(int, pigfarm_open_address, (const char* url), {
  const opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return opened === null ? 0 : 1;
});
// clang-format on
#endif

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

// Shows an address safely in a log line.
std::string Printable(std::string_view text) { return Excerpt(text, 200); }

// The ranges are spelled out so that the locale has no say, as it would with isalnum.
bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Why the part between "//" and the path is not a plain host with an optional port, or empty.
std::string AuthorityProblem(std::string_view authority) {
  if (authority.find('@') != std::string_view::npos) return "the address names a user before its host ('@')";
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return "the address's host has '[' without ']'";
    // For "[::1]:80" the bracket closes at index 4, so `inside` is "::1", `after` is ":80" and the
    // port becomes "80".
    const std::string_view inside = host.substr(1, close - 1);
    // This tests the characters only, not how they are grouped; the dot admits forms that end in
    // an IPv4 address.
    if (inside.empty() || inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
      return "the address's host is not an IPv6 address";
    const std::string_view after = host.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "the address has text after its host";
    if (!after.empty()) port = after.substr(1);
    host = inside;
  } else {
    // The cut is at the first colon, so "a:1:2" gives the port "1:2", which then fails the digit
    // test.
    if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
    }
    if (host.empty()) return "the address has no host";
    if (host.front() == '-' || host.front() == '.')
      return "the address's host starts with '" + std::string(1, host.front()) + "'";
    for (const char c : host)
      if (!IsHostCharacter(c)) return "the address's host holds '" + std::string(1, c) + "'";
  }
  if (authority.find(':') != std::string_view::npos && authority.back() != ']') {
    // The length and digit tests must come before std::stoi, which throws on text without digits
    // and on overflow. Five digits give at most 99999, which fits an int, so 65535 passes and
    // 65536 is refused.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(port)) > 65535)
      return "the address's port is not a number from 0 to 65535";
  }
  return {};
}

}  // namespace

AddressOpener::AddressOpener(std::string launcher, Logger& log) : launcher_(std::move(launcher)), log_(log) {}

std::string AddressOpener::Problem(std::string_view url) {
  if (url.empty()) return "the address is empty";
  // The scheme test would refuse this too, but a leading '-' could be taken for an option by a
  // launcher, so it gets a reason of its own.
  if (url.front() == '-') return "the address starts with '-'";
  for (const char c : url) {
    // Where char is signed, a byte such as 0xC3 would be negative and be reported as a control
    // character; the cast keeps the two cases apart.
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
  const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (authority.empty()) return "the address has no host";
  return AuthorityProblem(authority);
}

bool AddressOpener::Open(std::string_view url) {
  if (const std::string problem = Problem(url); !problem.empty()) {
    log_.Warning("not opening address \"" + Printable(url) + "\": " + problem);
    return false;
  }
  // This comes after the check and before the platform split, so Recorded holds accepted addresses
  // only, in either build.
  if (recordOnly_) {
    recorded_.emplace_back(url);
    log_.Info("address \"" + Printable(url) + "\" requested; not opened (runs without a window open no browser)");
    return true;
  }

#if defined(__EMSCRIPTEN__)
  // window.open returns null with "noopener" even when the tab opened; only a throw is a failure.
  pigfarm_open_address(std::string(url).c_str());
  return true;
#else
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
  // The two signal sets have no effect unless these flags ask for them.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // A string_view need not end in a null character and argv wants writable pointers, so both
  // strings are copied; the copies must live until posix_spawnp returns.
  std::string address(url);
  std::string program = launcher_;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t child = 0;
  // The error number is the return value, not errno, hence strerror(result) below.
  const int result = posix_spawnp(&child, launcher_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    log_.Warning("cannot open address \"" + Printable(address) + "\": cannot start '" + launcher_ +
                 "': " + std::strerror(result));
    return false;
  }

  // Reap the launcher whenever it ends; the game does not wait for the browser.
  std::thread([child] {
    // The thread outlives this call, so `child` is captured by value. Waiting for that one pid
    // leaves the exit status of other children alone.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace host
