#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace host {

// A display to open windows on, for tests and benchmarks: a private Xvfb server (software GL
// through Mesa) started on a free display number, set as DISPLAY for this process and stopped again
// on destruction, which puts the old DISPLAY back. Make it before opening a window.
class WindowDisplay {
 public:
  // Starts Xvfb with one `width` x `height` screen; Started() tells whether it worked and Problem()
  // why not (Xvfb not installed, it failed to start).
  explicit WindowDisplay(int width = 1280, int height = 720);
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;
  ~WindowDisplay();

  bool Started() const { return pid_ > 0; }
  const std::string& Problem() const { return problem_; }
  // ":N" while started.
  const std::string& Name() const { return name_; }
  // Whether an Xvfb program is on the PATH.
  static bool XvfbInstalled();

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string problem_;
  std::optional<std::string> oldDisplay_;
  std::optional<std::string> oldDriver_;
};

}  // namespace host
