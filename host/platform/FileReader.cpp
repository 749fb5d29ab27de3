/*
 * Reads a whole regular file into a string, up to a byte limit, and describes any failure in a
 * phrase. Read opens the file first and then examines the open descriptor, so the kind and size it
 * checks belong to the very file it reads. The limit is applied to the reported size and again as
 * bytes arrive.
 */
#include "host/platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "host/platform/FileDescriptor.h"

namespace host {

namespace {

// Symbolic links need no case, since opening the file has already followed them.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

std::string FileReader::SizeText(std::size_t bytes) {
  char text[32];
  // MiB is used for exact multiples only: 16777216 gives "16 MiB", while 1572864 gives "1536.0
  // KiB".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
    std::snprintf(text, sizeof text, "%zu MiB", bytes >> 20);
  else if (bytes >= 1024)
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%zu bytes", bytes);
  return text;
}

bool FileReader::Read(const std::filesystem::path& file, std::string& bytes, std::string& problem, std::size_t limit) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) {
    problem = std::string("cannot be examined (") + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = std::string("is not a regular file (") + KindOf(status.st_mode) + ")";
    return false;
  }
  // It returns false so that callers can report and leave in one statement; clearing drops what
  // was read so far.
  const auto tooLarge = [&](std::size_t size) {
    problem = "is larger than " + SizeText(limit) + " (" + std::to_string(size) + " bytes)";
    bytes.clear();
    return false;
  };
  // A size equal to the limit passes. A file that reports size 0 yet has content, as many under
  // /proc do, gets through here and is held to the limit in the loop.
  if (status.st_size > 0 && static_cast<std::uintmax_t>(status.st_size) > limit)
    return tooLarge(static_cast<std::size_t>(status.st_size));
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      problem = std::string("cannot be read (") + std::strerror(errno) + ")";
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    // The file may have grown since it was examined.
    if (bytes.size() + static_cast<std::size_t>(got) > limit)
      return tooLarge(bytes.size() + static_cast<std::size_t>(got));
    // The total was checked just before, so `bytes` never grows past the limit.
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  problem.clear();
  return true;
}

}  // namespace host
