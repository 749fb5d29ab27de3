#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/input/DeviceInput.h"

// The replay file (docs/replays.md): a magic line, the format version, then records, each
//   tag (1 byte) · payload length (varint) · payload · FNV-1a checksum of the payload (8 bytes LE)
// 'H' the header (JSON text), 'F' a block of frames, 'E' the end.
namespace app::replay {

inline constexpr std::string_view kMagic = "PIGFARM-REPLAY\n";
inline constexpr std::uint32_t kFormatVersion = 1;

// How a recording ended.
enum class Ending : std::uint8_t { Quit = 0, Crash = 1, SizeCap = 2 };
std::string_view EndingName(Ending ending);

struct Frame {
  float unscaledDelta = 0.0f;
  std::vector<host::DeviceInput> inputs;
  std::uint32_t digestAfter = 0;  // low 32 bits of the event-stream digest once the frame is done
};

struct End {
  std::uint64_t frames = 0;
  std::uint64_t digest = 0;  // the event-stream digest at the end
  Ending ending = Ending::Quit;
  std::string quitReason;  // the quit the run loop asked for after the last frame; empty: none
};

// A replay that cannot be played; the message names the file and the place.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Byte writing (little-endian, unsigned LEB128 varints). All of it works in a fixed buffer, so the crash
// handler can use it too.
class ByteSink {
 public:
  ByteSink(std::uint8_t* data, std::size_t capacity) : data_(data), capacity_(capacity) {}
  void Byte(std::uint8_t value);
  void Varint(std::uint64_t value);
  void Signed(std::int64_t value);  // zig-zag varint
  void U32(std::uint32_t value);
  void U64(std::uint64_t value);
  void F32(float value);
  void Bytes(const void* bytes, std::size_t size);
  std::size_t Size() const { return size_; }
  bool Overflowed() const { return overflowed_; }

 private:
  std::uint8_t* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

// Appends one frame's bytes.
void EncodeFrame(const Frame& frame, std::vector<std::uint8_t>& out);
// The bytes of a whole record around `payload`.
std::vector<std::uint8_t> EncodeRecord(char tag, const std::vector<std::uint8_t>& payload);
std::vector<std::uint8_t> EncodeEnd(const End& end);
std::vector<std::uint8_t> EncodeFileStart(const nlohmann::json& header);

// A whole replay read back.
struct ReplayFile {
  nlohmann::json header;
  std::vector<Frame> frames;
  End end;

  // Reads and checks `path`; throws ReplayError naming the file and the byte (and frame) at fault.
  static ReplayFile Read(const std::filesystem::path& path);
  // The same from bytes in memory; `name` stands for the file in messages.
  static ReplayFile Parse(const std::vector<std::uint8_t>& bytes, const std::string& name);
};

}  // namespace app::replay
