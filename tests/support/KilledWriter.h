#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

// Writes over and over in a child process: calls `finished()` after each write that completed and
// returns only when a write failed.
using RepeatedWriter = std::function<void(const std::function<void()>& finished)>;

// What became of a writer killed in the middle of its writing.
struct KilledWriter {
  int finished = 0;     // writes it reported finished, up to its death
  bool killed = false;  // it died of the SIGKILL (not of its own accord)
  int status = 0;       // its wait status
  std::string problem;  // why it could not be started (empty when it ran)
};

// Runs `writer` in a child process and kills it with SIGKILL once it has reported `before` finished
// writes and `delay` more has passed, so that the kill falls at a moment of the writing that the
// delay picks. The child never comes back into the test: it ends with _exit.
KilledWriter KillWhileWriting(const RepeatedWriter& writer, int before, std::chrono::microseconds delay);

}  // namespace testing_support
