/*
 * Appends frames to a file as checksummed records. AddFrame encodes each frame into a memory
 * block, FlushBlock writes that block as an 'F' record, and WriteEnd closes the file with an 'E'
 * record; both are a kind byte, a payload length, the payload and its FNV-1a checksum. Once
 * finished_ is set, by Finish, the size cap, a crash or a failed write, no more frames are taken.
 * The functions on the crash path work in stack buffers and the block allocated at construction.
 */
#include "app/ReplayWriter.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "host/platform/Fnv1a.h"

namespace app {

namespace {

// Room kept under the cap for the block's own framing and the end record.
constexpr std::size_t kReserve = 512;

}  // namespace

ReplayWriter::ReplayWriter(std::filesystem::path path, const nlohmann::json& header, std::size_t sizeCap)
    : path_(std::move(path)), sizeCap_(sizeCap), block_(new std::uint8_t[kBlockCapacity]) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
  // O_CLOEXEC keeps the descriptor from passing to programs started with exec.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot write the replay " + path_.string() + ": " + std::strerror(errno));
  const std::vector<std::uint8_t> start = replay::EncodeFileStart(header);
  if (!WriteAll(start.data(), start.size())) {
    // The text is taken before close, which can change errno. The descriptor is closed by hand
    // because a constructor that throws gets no destructor call.
    const std::string reason = std::strerror(errno);
    ::close(fd_);
    throw std::runtime_error("cannot write the replay " + path_.string() + ": " + reason);
  }
}

ReplayWriter::~ReplayWriter() {
  if (!finished_) Finish("", lastDigest_);
  if (fd_ >= 0) ::close(fd_);
}

bool ReplayWriter::WriteAll(const void* data, std::size_t size) noexcept {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    // write may take fewer bytes than asked: 60 of 100 leaves 40 for the next round. An
    // interrupted call is retried, and a result of zero counts as failure so the loop cannot spin.
    const ssize_t written = ::write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
    bytesWritten_ += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool ReplayWriter::FlushBlock() noexcept {
  const std::size_t size = blockSize_;
  const std::uint64_t count = blockFrames_;
  // Nothing pending means no record, so a Finish right after a full block adds no empty one.
  if (count == 0) return true;
  std::uint8_t numbers[24];
  replay::ByteSink numbersSink(numbers, sizeof numbers);
  // The payload starts with the index of its first frame and the frame count. frames_ already
  // includes the pending ones: 130 taken with 10 pending gives 120 and 10.
  numbersSink.Varint(frames_ - count);
  numbersSink.Varint(count);
  std::uint8_t head[16];
  replay::ByteSink headSink(head, sizeof head);
  headSink.Byte('F');
  headSink.Varint(numbersSink.Size() + size);
  host::Fnv1a checksum;
  checksum.Add(numbers, numbersSink.Size());
  checksum.Add(block_.get(), size);
  std::uint8_t tail[8];
  replay::ByteSink tailSink(tail, sizeof tail);
  tailSink.U64(checksum.Value());
  const bool ok = WriteAll(head, headSink.Size()) && WriteAll(numbers, numbersSink.Size()) &&
                  WriteAll(block_.get(), size) && WriteAll(tail, tailSink.Size());
  blockFrames_ = 0;
  blockSize_ = 0;
  return ok;
}

void ReplayWriter::WriteEnd(replay::Ending ending, const char* reason, std::size_t reasonSize) noexcept {
  std::uint8_t payload[128];
  replay::ByteSink sink(payload, sizeof payload);
  // The reason is cut to 64 bytes to keep the payload within its 128-byte buffer.
  if (reasonSize > 64) reasonSize = 64;
  sink.Varint(frames_);
  sink.U64(lastDigest_);
  sink.Byte(static_cast<std::uint8_t>(ending));
  sink.Varint(reasonSize);
  sink.Bytes(reason, reasonSize);
  std::uint8_t head[16];
  replay::ByteSink headSink(head, sizeof head);
  headSink.Byte('E');
  headSink.Varint(sink.Size());
  host::Fnv1a checksum;
  checksum.Add(payload, sink.Size());
  std::uint8_t tail[8];
  replay::ByteSink tailSink(tail, sizeof tail);
  tailSink.U64(checksum.Value());
  WriteAll(head, headSink.Size()) && WriteAll(payload, sink.Size()) && WriteAll(tail, tailSink.Size());
  ::fsync(fd_);
}

void ReplayWriter::Fail(const std::string& what) {
  // Reads errno, so it must be called straight after the failed write, before another call can
  // change it.
  problem_ = "replay " + path_.string() + ": " + what + ": " + std::strerror(errno) + "; recording stopped";
  finished_ = true;
}

void ReplayWriter::AddFrame(const replay::Frame& frame, std::uint64_t digest) {
  if (finished_) return;
  std::vector<std::uint8_t> bytes;
  replay::EncodeFrame(frame, bytes);
  // Written, pending and new bytes plus the reserve must fit. With a cap of 10000, 9000 written,
  // 400 pending and a 100-byte frame make 10012, so this frame is dropped and the recording ends.
  if (bytesWritten_ + blockSize_ + bytes.size() + kReserve > sizeCap_) {
    capped_ = true;
    if (!FlushBlock()) return Fail("cannot write");
    WriteEnd(replay::Ending::SizeCap, "", 0);
    finished_ = true;
    return;
  }
  // The pending frames go out first, which makes room and keeps the file in frame order even when
  // the new frame gets its own record below.
  if (blockSize_ + bytes.size() > kBlockCapacity && !FlushBlock()) return Fail("cannot write");
  if (bytes.size() > kBlockCapacity) {
    // One frame larger than a block (it would take thousands of inputs) goes out as a block of its own.
    std::vector<std::uint8_t> payload;
    std::uint8_t numbers[24];
    replay::ByteSink sink(numbers, sizeof numbers);
    sink.Varint(frames_);
    sink.Varint(1);
    payload.assign(numbers, numbers + sink.Size());
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    const std::vector<std::uint8_t> record = replay::EncodeRecord('F', payload);
    frames_ = frames_ + 1;
    lastDigest_ = digest;
    if (!WriteAll(record.data(), record.size())) Fail("cannot write");
    return;
  }
  std::memcpy(block_.get() + blockSize_, bytes.data(), bytes.size());
  // The crash handler reads these: the bytes first, then the counts that cover them.
  lastDigest_ = digest;
  blockSize_ = blockSize_ + bytes.size();
  blockFrames_ = blockFrames_ + 1;
  frames_ = frames_ + 1;
  if (blockFrames_ >= kFramesPerBlock && !FlushBlock()) Fail("cannot write");
}

void ReplayWriter::Finish(std::string quitReason, std::uint64_t digest) {
  if (finished_) return;
  // Takes the digest as it stands now, since events may have come after the last frame's.
  lastDigest_ = digest;
  if (!FlushBlock()) return Fail("cannot write");
  WriteEnd(replay::Ending::Quit, quitReason.data(), quitReason.size());
  finished_ = true;
}

void ReplayWriter::FinishAfterCrash() noexcept {
  if (finished_ || fd_ < 0) return;
  // Set before writing, so the destructor or a later Finish adds no second end record.
  finished_ = true;
  FlushBlock();
  WriteEnd(replay::Ending::Crash, "", 0);
}

}  // namespace app
