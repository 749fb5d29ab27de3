/*
 * Replaces a file in one step, and moves a file aside under a free numbered name. Write fills and
 * flushes a temporary file, renames it over the target and then flushes the folder; that order
 * keeps a crash from exposing partly stored text under the final name. SetAside counts upwards
 * until a name is free. Both report failure as text, so errno has to be read before another call
 * can change it.
 */
#include "host/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "host/platform/FileDescriptor.h"

namespace host {

namespace {

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

int CreateTemporary(int dirFd, const char* name) {
  // O_EXCL refuses an existing entry of any kind, a symbolic link included, so a returned
  // descriptor belongs to a file made by this call.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(dirFd, name, kFlags, 0644);
  // A leftover from an interrupted write is removed and creation tried once more; if the name is
  // taken again, the caller gets the failure.
  if (fd < 0 && errno == EEXIST && ::unlinkat(dirFd, name, 0) == 0) fd = ::openat(dirFd, name, kFlags, 0644);
  return fd;
}

// write may accept only part: if 4 of 10 bytes go out, the next round starts at offset 4 with 6
// left. Empty data succeeds without a write.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// rename() that fails with EEXIST rather than replace `to`; ENOSYS where the C library cannot (the
// web build's), and the caller checks first instead.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
  // The kernel checks and renames in one step, so no other file can take the name in between.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

// In the browser the data folder lives in IndexedDB: hand what was just written over to it.
void StoreUserFiles() {
#if defined(__EMSCRIPTEN__)
  // JavaScript, which the C++ formatter would break:
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(error) {
      if (error) console.warn("pigfarm: the data folder could not be stored: " + error);
      else window.pigfarmStored = (window.pigfarmStored || 0) + 1;
    });
  });
  // clang-format on
#endif
}

}  // namespace

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& directory, const char* fileName,
                                             const char* temporaryName, const std::string& text) {
  std::error_code dirError;
  std::filesystem::create_directories(directory, dirError);
  if (dirError) return "cannot create folder " + Quote(directory) + ": " + dirError.message();

  const std::filesystem::path temp = directory / temporaryName;
  const std::filesystem::path file = directory / fileName;
  // The later calls name their files relative to this descriptor, so they stay in the same folder
  // even if its path changes; the last fsync needs it too.
  FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return "cannot open folder " + Quote(directory) + ": " + std::strerror(errno);
  FileDescriptor out(CreateTemporary(folder.Get(), temporaryName));
  if (out.Get() < 0) return "cannot create " + Quote(temp) + ": " + std::strerror(errno);
  // The flush has to precede the rename, or the new name could reach the disk before the data
  // does.
  const bool written = WriteAll(out.Get(), text) && ::fsync(out.Get()) == 0;
  // Close may overwrite errno, so the error of the write or flush is saved first; `reason` uses
  // the later value only when closing alone failed.
  const int writeErrno = errno;
  const bool closed = out.Close();
  if (!written || !closed) {
    const std::string reason = std::strerror(written ? errno : writeErrno);
    ::unlinkat(folder.Get(), temporaryName, 0);
    return "cannot write " + Quote(temp) + ": " + reason;
  }
  if (::renameat(folder.Get(), temporaryName, folder.Get(), fileName) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlinkat(folder.Get(), temporaryName, 0);
    return "cannot rename " + Quote(temp) + " to " + Quote(file) + ": " + reason;
  }
  // The rename is a change to the folder, which flushing the file does not cover.
  if (::fsync(folder.Get()) != 0) return "cannot flush folder " + Quote(directory) + ": " + std::strerror(errno);
  // In the web build syncfs ends later, in its callback, so Write returns before the browser has
  // stored the data and a failure there shows only in the console.
  StoreUserFiles();
  return std::nullopt;
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file, const std::string& suffix,
                                                          std::string& problem) {
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file;
    // += appends without a path separator: "a.json" with the suffix ".bad" becomes "a.json.bad-1",
    // then "a.json.bad-2".
    aside += suffix + "-" + std::to_string(n);
    if (RenameNoReplace(file, aside) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // The file system cannot refuse to replace: check first instead.
      std::error_code ignored;
      if (std::filesystem::exists(aside, ignored)) continue;
      if (std::rename(file.c_str(), aside.c_str()) == 0) return aside;
    }
    // Errors other than a taken name end the search at once, so a missing `file` is reported at
    // its first number instead of looping.
    problem = "cannot move it to " + Quote(aside) + ": " + std::strerror(errno);
    return std::nullopt;
  }
}

}  // namespace host
