#pragma once

// Helpers shared by the loader fuzz targets.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>

#include "host/platform/Logger.h"

namespace fuzz {

// Stops the run: `what` let through an exception it must not.
[[noreturn]] inline void Fail(const char* target, const char* what, const std::exception& error) {
  std::fprintf(stderr, "%s fuzz: %s threw %s: %s\n", target, what, typeid(error).name(), error.what());
  std::abort();
}

// Stops the run: a property that must hold did not.
[[noreturn]] inline void Broken(const char* target, const std::string& what) {
  std::fprintf(stderr, "%s fuzz: %s\n", target, what.c_str());
  std::abort();
}

// With PIGFARM_FUZZ_VERBOSE set, tells why an input was refused (for writing seeds).
inline void Refused(const std::exception& error) {
  static const bool verbose = std::getenv("PIGFARM_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "refused: %s\n", error.what());
}

// A private folder for files a loader reads from disk, removed at exit. In memory (/dev/shm) where
// there is one: rewriting a small file on ext4 flushes it to disk on every close.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* target) : target_(target) {
    std::error_code error;
    const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path(error);
    std::string pattern = (base / ("pigfarm-fuzz-" + std::string(target) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      std::perror("fuzz: mkdtemp");
      std::abort();
    }
    folder_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }

  // Writes `bytes` to NAME in the folder (creating subfolders) and returns its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = folder_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "%s fuzz: cannot write %s\n", target_, file.c_str());
      std::abort();
    }
    return file;
  }

 private:
  const char* target_;
  std::filesystem::path folder_;
};

// Splits a fuzz input in two at the first "\n===\n" (all of it is the first part when absent).
inline std::pair<std::string_view, std::string_view> SplitInput(std::string_view input) {
  constexpr std::string_view kSeparator = "\n===\n";
  const std::size_t at = input.find(kSeparator);
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + kSeparator.size())};
}

}  // namespace fuzz
