#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

class Logger;

// Opens web addresses in the system browser by starting a launcher program ("xdg-open" unless another
// is given) with the address as its only argument, through posix_spawnp and an argument vector, never a
// shell. Only http:// and https:// addresses of printable ASCII without spaces whose host is a plain
// name, an IPv4 or a bracketed IPv6 address (nothing before it with '@', not starting with '-' or '.'),
// with an optional numeric port, are accepted. The launcher
// is not waited for; a background thread reaps it when it ends. In the web build the address opens in a new
// browser tab (window.open) instead. Its standard input is /dev/null and its
// standard output goes to standard error, so it cannot disturb an event stream on standard output.
class AddressOpener {
 public:
  // `launcher` is looked up in PATH when it has no '/'. `log` must outlive the opener.
  AddressOpener(std::string launcher, Logger& log);

  // Starts the launcher for `url`. A refused address or a failed start logs a warning and returns false.
  bool Open(std::string_view url);

  // Why `url` would be refused, or empty when it is acceptable.
  static std::string Problem(std::string_view url);

  // When on (runs without a window), Open checks and records the address and logs the request, but
  // starts nothing.
  void SetRecordOnly(bool recordOnly) { recordOnly_ = recordOnly; }
  // The addresses Open accepted while recording only, oldest first.
  const std::vector<std::string>& Recorded() const { return recorded_; }

 private:
  std::string launcher_;
  Logger& log_;
  bool recordOnly_ = false;
  std::vector<std::string> recorded_;
};

}  // namespace host
