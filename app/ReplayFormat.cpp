/*
 * Turns a replay's header, frames and end into bytes and back. Writing goes through ByteSink over
 * small stack buffers, which Append copies into a growing vector; EncodeRecord then wraps a
 * payload in its tag, length and checksum. Parse checks the magic and the version, takes the
 * records one at a time, verifies each checksum before decoding the payload through ByteSource,
 * and throws ReplayError at the first fault it finds. The payloads carry no field names, so an
 * encoder and its decoder must handle the same fields in the same order.
 */
#include "app/ReplayFormat.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "host/platform/Fnv1a.h"

namespace app::replay {

namespace {

// The bits of a float as an integer and back (std::bit_cast, which the web build's C++ library lacks).
template <class To, class From>
To BitCopy(const From& from) {
  // The sizes must match, as memcpy fills the whole of `to`. Copying the bytes is defined
  // behaviour, where reading a float through an integer pointer is not.
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Longest replay read back: far above the recording cap, low enough to refuse a wrong file quickly.
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;

std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
  host::Fnv1a hash;
  hash.Add(data, size);
  return hash.Value();
}

// `data` must be the buffer the sink was built on; the bytes the sink accepted are copied, not the
// buffer's full capacity.
void Append(std::vector<std::uint8_t>& out, const ByteSink& sink, const std::uint8_t* data) {
  out.insert(out.end(), data, data + sink.Size());
}

// Reads the bytes of one record's payload; every failure names the byte where it happened.
class ByteSource {
 public:
  // `base` is the position of `data` within the file, which lets Offset give file positions while
  // at_ counts from the start of the payload. The name is held by reference and must outlive the
  // source.
  ByteSource(const std::uint8_t* data, std::size_t size, std::size_t base, const std::string& name)
      : data_(data), size_(size), base_(base), name_(name) {}

  std::uint8_t Byte() {
    Need(1);
    return data_[at_++];
  }
  // Takes seven bits from each byte, lowest group first, until a byte has its top bit clear: 172,
  // 2 gives 44 + (2 << 7) = 300. Ten bytes cover 64 bits; if the tenth still asks for more, the
  // number is refused.
  std::uint64_t Varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t byte = Byte();
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return value;
    }
    Fail("a number is too long");
  }
  // Undoes the zig-zag: the lowest bit is the sign. 4 gives 2, and 3 gives 1 ^ -1 = -2.
  std::int64_t Signed() {
    const std::uint64_t raw = Varint();
    return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
  }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(data_[at_++]) << (8 * i);
    return value;
  }
  std::uint64_t U64() {
    // The low half is read in a statement of its own, because the operands of | may be evaluated
    // in either order.
    const std::uint64_t low = U32();
    return low | (static_cast<std::uint64_t>(U32()) << 32);
  }
  float F32() { return BitCopy<float>(U32()); }
  std::string Text() {
    const std::uint64_t length = Varint();
    // The length is compared at its full 64 bits, before the cast to size_t could shorten it, and
    // against the bytes left, so no sum can wrap.
    if (length > size_ - at_) Fail("a text runs past the end of its record");
    std::string text(reinterpret_cast<const char*>(data_ + at_), static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return text;
  }
  bool AtEnd() const { return at_ == size_; }
  std::size_t Offset() const { return base_ + at_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw ReplayError(name_ + ": byte " + std::to_string(Offset()) + ": " + what + context_);
  }
  void SetContext(std::string context) { context_ = std::move(context); }

 private:
  // Each read is checked before at_ moves, so at_ stays at or below size_ and the subtraction
  // cannot wrap.
  void Need(std::size_t count) {
    if (size_ - at_ < count) Fail("the record ends too soon");
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t base_;
  std::size_t at_ = 0;
  const std::string& name_;
  std::string context_;
};

host::DeviceInput DecodeInput(ByteSource& in) {
  using Kind = host::DeviceInput::Kind;
  host::DeviceInput input;
  const std::uint8_t kind = in.Byte();
  // The range is checked before the cast, so the switch below sees only declared kinds. Fields
  // that a kind does not store keep their defaults.
  if (kind >= static_cast<std::uint8_t>(Kind::Count)) in.Fail("unknown input kind " + std::to_string(kind));
  input.kind = static_cast<Kind>(kind);
  auto vec = [&] {
    // Two statements: the order of a call's arguments is not fixed.
    const float x = in.F32();
    return glm::vec2(x, in.F32());
  };
  switch (input.kind) {
    case Kind::Key:
    case Kind::MouseButton:
    case Kind::GamepadButton:
      input.code = static_cast<int>(in.Varint());
      input.down = in.Byte() != 0;
      break;
    case Kind::MouseMove:
      input.a = vec();
      input.b = vec();
      break;
    case Kind::GamepadAxis:
      input.code = static_cast<int>(in.Varint());
      input.a.x = in.F32();
      break;
    case Kind::Scroll:
    case Kind::JoystickStick:
    case Kind::JoystickHat:
    case Kind::ViewSize: input.a = vec(); break;
    case Kind::JoystickTrigger:
    case Kind::Focus: input.down = in.Byte() != 0; break;
    case Kind::TouchDown:
    case Kind::TouchMove:
      input.id = in.Signed();
      input.a = vec();
      break;
    case Kind::TouchUp:
    case Kind::TouchCancel: input.id = in.Signed(); break;
    case Kind::Quit: input.text = in.Text(); break;
    case Kind::Count: break;
  }
  return input;
}

void EncodeInput(const host::DeviceInput& input, std::vector<std::uint8_t>& out) {
  using Kind = host::DeviceInput::Kind;
  // Room for the longest fixed part: a touch takes 1 byte of kind, up to 10 of id and 8 of
  // position, 19 in all.
  std::uint8_t buffer[64];
  ByteSink sink(buffer, sizeof buffer);
  sink.Byte(static_cast<std::uint8_t>(input.kind));
  auto vec = [&](glm::vec2 v) {
    sink.F32(v.x);
    sink.F32(v.y);
  };
  switch (input.kind) {
    case Kind::Key:
    case Kind::MouseButton:
    case Kind::GamepadButton:
      // A negative code is sign-extended to 64 bits, so -1 takes ten bytes; the decoder's cast
      // back to int restores it.
      sink.Varint(static_cast<std::uint64_t>(input.code));
      sink.Byte(input.down ? 1 : 0);
      break;
    case Kind::MouseMove:
      vec(input.a);
      vec(input.b);
      break;
    case Kind::GamepadAxis:
      sink.Varint(static_cast<std::uint64_t>(input.code));
      sink.F32(input.a.x);
      break;
    case Kind::Scroll:
    case Kind::JoystickStick:
    case Kind::JoystickHat:
    case Kind::ViewSize: vec(input.a); break;
    case Kind::JoystickTrigger:
    case Kind::Focus: sink.Byte(input.down ? 1 : 0); break;
    case Kind::TouchDown:
    case Kind::TouchMove:
      sink.Signed(input.id);
      vec(input.a);
      break;
    case Kind::TouchUp:
    case Kind::TouchCancel: sink.Signed(input.id); break;
    // Only the length goes through the sink. The text can be longer than the buffer, so it is
    // appended straight to `out` after the sink's bytes.
    case Kind::Quit: sink.Varint(input.text.size()); break;
    case Kind::Count: break;
  }
  Append(out, sink, buffer);
  if (input.kind == Kind::Quit) out.insert(out.end(), input.text.begin(), input.text.end());
}

}  // namespace

std::string_view EndingName(Ending ending) {
  switch (ending) {
    case Ending::Quit: return "quit";
    case Ending::Crash: return "crash";
    case Ending::SizeCap: return "size cap";
  }
  // Reached only by a value outside the enum.
  return "quit";
}

// A full buffer drops the byte and sets a flag that stays set; nothing is thrown or allocated. The
// caller learns of the loss from Overflowed, since Size just stops at the capacity.
void ByteSink::Byte(std::uint8_t value) {
  if (size_ >= capacity_) {
    overflowed_ = true;
    return;
  }
  data_[size_++] = value;
}

// The cast keeps the low seven bits plus the mark that more follow. 300 is written as 172 (44 with
// the top bit set), then 2; a value below 128 takes one byte.
void ByteSink::Varint(std::uint64_t value) {
  while (value >= 0x80) {
    Byte(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  Byte(static_cast<std::uint8_t>(value));
}

void ByteSink::Signed(std::int64_t value) {
  // Zig-zag keeps small negative numbers short: the shift by 63 gives all ones for a negative
  // value, so -2 becomes 3 and 2 becomes 4. The left shift is done unsigned, so large values
  // cannot overflow a signed type.
  Varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void ByteSink::U32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteSink::U64(std::uint64_t value) {
  U32(static_cast<std::uint32_t>(value));
  U32(static_cast<std::uint32_t>(value >> 32));
}

// The bit pattern is stored rather than a rounded text, so a frame's delta reads back exactly as
// it was recorded.
void ByteSink::F32(float value) { U32(BitCopy<std::uint32_t>(value)); }

void ByteSink::Bytes(const void* bytes, std::size_t size) {
  const auto* data = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) Byte(data[i]);
}

void EncodeFrame(const Frame& frame, std::vector<std::uint8_t>& out) {
  // The head needs at most 4 + 10 bytes. The tail reuses this buffer, which is possible because
  // Append has already copied the head out.
  std::uint8_t buffer[16];
  ByteSink head(buffer, sizeof buffer);
  head.F32(frame.unscaledDelta);
  head.Varint(frame.inputs.size());
  Append(out, head, buffer);
  for (const host::DeviceInput& input : frame.inputs) EncodeInput(input, out);
  ByteSink tail(buffer, sizeof buffer);
  tail.U32(frame.digestAfter);
  Append(out, tail, buffer);
}

// The checksum covers the payload alone, not the tag or the length. A payload of 300 bytes makes a
// record of 1 + 2 + 300 + 8 = 311 bytes.
std::vector<std::uint8_t> EncodeRecord(char tag, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[16];
  ByteSink head(buffer, sizeof buffer);
  head.Byte(static_cast<std::uint8_t>(tag));
  head.Varint(payload.size());
  Append(out, head, buffer);
  out.insert(out.end(), payload.begin(), payload.end());
  ByteSink tail(buffer, sizeof buffer);
  tail.U64(Checksum(payload.data(), payload.size()));
  Append(out, tail, buffer);
  return out;
}

std::vector<std::uint8_t> EncodeEnd(const End& end) {
  std::vector<std::uint8_t> payload;
  // The fixed fields take at most 10 + 8 + 1 + 10 = 29 bytes; the quit reason has no such bound
  // and is appended after them.
  std::uint8_t buffer[32];
  ByteSink sink(buffer, sizeof buffer);
  sink.Varint(end.frames);
  sink.U64(end.digest);
  sink.Byte(static_cast<std::uint8_t>(end.ending));
  sink.Varint(end.quitReason.size());
  Append(payload, sink, buffer);
  payload.insert(payload.end(), end.quitReason.begin(), end.quitReason.end());
  return EncodeRecord('E', payload);
}

std::vector<std::uint8_t> EncodeFileStart(const nlohmann::json& header) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  std::uint8_t buffer[4];
  ByteSink version(buffer, sizeof buffer);
  // The version stands outside the records, so a reader can refuse another format before it meets
  // any record.
  version.U32(kFormatVersion);
  Append(out, version, buffer);
  const std::string text = header.dump();
  std::vector<std::uint8_t> record = EncodeRecord('H', std::vector<std::uint8_t>(text.begin(), text.end()));
  out.insert(out.end(), record.begin(), record.end());
  return out;
}

ReplayFile ReplayFile::Read(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw ReplayError("cannot read the replay " + name + ": " + error.message());
  // The size is tested before the file is loaded, so an oversized file costs no memory.
  if (size > kMaxFileBytes) throw ReplayError(name + " is too large for a replay (" + std::to_string(size) + " bytes)");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ReplayError("cannot open the replay " + name);
  // The parentheses around the first argument keep this line from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Parse(bytes, name);
}

ReplayFile ReplayFile::Parse(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const std::size_t size = bytes.size();
  if (size < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
    throw ReplayError(name + " is not a replay (it does not start with \"PIGFARM-REPLAY\")");
  ByteSource start(bytes.data() + kMagic.size(), size - kMagic.size(), kMagic.size(), name);
  const std::uint32_t version = start.U32();
  if (version != kFormatVersion)
    throw ReplayError(name + " is a replay of format version " + std::to_string(version) +
                      "; this game plays version " + std::to_string(kFormatVersion));
  ReplayFile replay;
  bool haveHeader = false;
  bool ended = false;
  // The first record follows the 15 bytes of the magic and the 4 of the version, at byte 19. From
  // here on `at` stands at the start of a record on each pass.
  std::size_t at = kMagic.size() + 4;
  while (at < size) {
    const std::size_t recordStart = at;
    if (ended) throw ReplayError(name + ": byte " + std::to_string(at) + ": data after the end record");
    ByteSource head(bytes.data() + at, size - at, at, name);
    const char tag = static_cast<char>(head.Byte());
    const std::string what = tag == 'H'   ? "the header"
                             : tag == 'F' ? "the block of frames from frame " + std::to_string(replay.frames.size())
                             : tag == 'E' ? "the end record"
                                          : "";
    if (what.empty())
      throw ReplayError(name + ": byte " + std::to_string(at) + ": unknown record '" +
                        std::string(1, tag >= 32 && tag < 127 ? tag : '?') + "' (the file is corrupt)");
    // Set before the length is read, so that a file ending inside the length still names the
    // record concerned.
    head.SetContext(" (in " + what + ", cut short?)");
    const std::uint64_t length = head.Varint();
    const std::size_t payloadStart = head.Offset();
    // The first test must come first: it keeps the second's subtraction from wrapping. In a file
    // of 100 bytes with the payload at 40, a length of 52 leaves the 8 bytes of the checksum and
    // passes; 53 leaves 7 and is refused.
    if (length > size - payloadStart || size - payloadStart - length < 8)
      throw ReplayError(name + ": byte " + std::to_string(recordStart) + ": " + what +
                        " is cut short (the file ends at byte " + std::to_string(size) + ")");
    const std::uint8_t* payload = bytes.data() + payloadStart;
    ByteSource check(payload + length, 8, payloadStart + static_cast<std::size_t>(length), name);
    // Damage to the payload is caught here, before any of it is decoded.
    if (check.U64() != Checksum(payload, static_cast<std::size_t>(length)))
      throw ReplayError(name + ": byte " + std::to_string(recordStart) + ": " + what +
                        " is corrupt (its checksum does not match)");
    ByteSource in(payload, static_cast<std::size_t>(length), payloadStart, name);
    in.SetContext(" (in " + what + ")");
    if (!haveHeader && tag != 'H') in.Fail("the file has no header");
    if (tag == 'H') {
      if (haveHeader) in.Fail("a second header");
      // With exceptions turned off, malformed JSON gives a discarded value, which is not an
      // object, so it fails the next test with a ReplayError like other faults.
      replay.header = nlohmann::json::parse(payload, payload + length, nullptr, false);
      if (!replay.header.is_object()) in.Fail("the header is not a JSON object");
      haveHeader = true;
    } else if (tag == 'F') {
      // A block states the index of its first frame. After 60 frames the next block must start at
      // 60, so a lost or repeated block is noticed even when its own checksum is right.
      const std::uint64_t first = in.Varint();
      if (first != replay.frames.size())
        in.Fail("the block starts at frame " + std::to_string(first) + " where frame " +
                std::to_string(replay.frames.size()) + " was due");
      const std::uint64_t count = in.Varint();
      // The count needs no limit of its own: a frame takes at least 4 + 1 + 4 = 9 bytes, so too
      // high a count runs out of payload and throws.
      for (std::uint64_t i = 0; i < count; ++i) {
        in.SetContext(" (in frame " + std::to_string(replay.frames.size() + 1) + ")");
        Frame frame;
        frame.unscaledDelta = in.F32();
        const std::uint64_t inputs = in.Varint();
        // An input takes at least its kind byte, so a count above the payload's length cannot be
        // true and is refused before the loop.
        if (inputs > length) in.Fail("more inputs than the block has bytes");
        for (std::uint64_t k = 0; k < inputs; ++k) frame.inputs.push_back(DecodeInput(in));
        frame.digestAfter = in.U32();
        replay.frames.push_back(std::move(frame));
      }
      if (!in.AtEnd()) in.Fail("bytes left over after the block's frames");
    } else {
      replay.end.frames = in.Varint();
      replay.end.digest = in.U64();
      const std::uint8_t ending = in.Byte();
      // SizeCap is the highest ending, so this bound keeps the cast within the enum; a new ending
      // has to move it.
      if (ending > static_cast<std::uint8_t>(Ending::SizeCap)) in.Fail("unknown ending " + std::to_string(ending));
      replay.end.ending = static_cast<Ending>(ending);
      replay.end.quitReason = in.Text();
      // The writer's own count must agree with the frames read, which shows up blocks missing just
      // before the end record.
      if (replay.end.frames != replay.frames.size())
        in.Fail("the end record counts " + std::to_string(replay.end.frames) + " frames, the file holds " +
                std::to_string(replay.frames.size()));
      ended = true;
    }
    // Steps over the payload and its 8-byte checksum to the next record.
    at = payloadStart + static_cast<std::size_t>(length) + 8;
  }
  if (!haveHeader) throw ReplayError(name + ": byte " + std::to_string(size) + ": the file ends before its header");
  // A file whose records are all sound is still refused without its end record, and the message
  // tells how many frames were read.
  if (!ended)
    throw ReplayError(name + ": byte " + std::to_string(size) + ": the file ends after frame " +
                      std::to_string(replay.frames.size()) + " without its end record (the recording was cut short)");
  return replay;
}

}  // namespace app::replay
