/*
 * Ties an open file to a logger for the lifetime of one object, attaching it only once both the
 * folder and the file are there.
 */
#include "host/platform/LogFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/platform/Logger.h"

namespace host {

LogFile::LogFile(Logger& log, const std::filesystem::path& file) : log_(log) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    problem_ = "cannot make the folder " + file.parent_path().string() + ": " + error.message();
    return;
  }
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    problem_ = "cannot write " + file.string() + ": " + std::strerror(errno);
    return;
  }
  log_.AttachFile(file_);
}

LogFile::~LogFile() {
  if (!file_) return;
  // Detach before closing, or the logger could still write to a closed stream.
  log_.AttachFile(nullptr);
  std::fclose(file_);
}

}  // namespace host
