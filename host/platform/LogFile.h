#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace host {

class Logger;

// A log file that receives every line of a logger while it lives: opened (and emptied) on creation,
// its folder made first; detached and closed on destruction. A file that cannot be opened leaves the
// logger as it was; Problem() says why.
class LogFile {
 public:
  LogFile(Logger& log, const std::filesystem::path& file);
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  bool IsOpen() const { return file_ != nullptr; }
  // Why the file could not be opened (empty when it is open).
  const std::string& Problem() const { return problem_; }

 private:
  Logger& log_;
  std::FILE* file_ = nullptr;
  std::string problem_;
};

}  // namespace host
