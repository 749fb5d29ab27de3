#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ReplayFormat.h"

namespace app {

// Writes one replay file as the session goes: the header at once, then the frames in blocks of about a
// second, then the end record. Past `sizeCap` bytes it writes the end record with the ending "size cap"
// and records nothing more (a replay always plays from the start, so the first part is the part kept).
// FinishAfterCrash writes what is pending and an end record from a signal handler.
class ReplayWriter {
 public:
  static constexpr std::size_t kDefaultSizeCap = 32u << 20;
  // Frames per block: a crash loses none of them (the handler writes the pending block), a killed
  // process at most this many.
  static constexpr std::size_t kFramesPerBlock = 60;

  // Creates (or truncates) `path`; throws std::runtime_error naming it when it cannot be written.
  ReplayWriter(std::filesystem::path path, const nlohmann::json& header, std::size_t sizeCap = kDefaultSizeCap);
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;
  // Ends an unfinished file as a quit with no reason.
  ~ReplayWriter();

  // Adds the next frame; `digest` is the whole event-stream digest after it. Ignored once finished.
  void AddFrame(const replay::Frame& frame, std::uint64_t digest);
  // Writes the pending frames and the end record with the final event-stream digest.
  void Finish(std::string quitReason, std::uint64_t digest);
  // Async-signal-safe: writes the pending frames and an end record with the ending "crash".
  void FinishAfterCrash() noexcept;

  const std::filesystem::path& Path() const { return path_; }
  bool Finished() const { return finished_; }
  bool Capped() const { return capped_; }
  std::uint64_t Frames() const { return frames_; }
  // Why writing stopped early (a write failed); empty when it did not.
  const std::string& Problem() const { return problem_; }

 private:
  static constexpr std::size_t kBlockCapacity = 64u << 10;
  bool WriteAll(const void* data, std::size_t size) noexcept;
  bool FlushBlock() noexcept;
  void WriteEnd(replay::Ending ending, const char* reason, std::size_t reasonSize) noexcept;
  void Fail(const std::string& what);

  std::filesystem::path path_;
  std::size_t sizeCap_;
  int fd_ = -1;
  std::unique_ptr<std::uint8_t[]> block_;
  // Read by the crash handler: each is written only once the bytes it covers are in place.
  volatile std::size_t blockSize_ = 0;
  volatile std::uint64_t blockFrames_ = 0;
  volatile std::uint64_t frames_ = 0;  // frames written or pending
  volatile std::uint64_t lastDigest_ = 0;
  volatile bool finished_ = false;
  std::uint64_t bytesWritten_ = 0;
  bool capped_ = false;
  std::string problem_;
};

}  // namespace app
