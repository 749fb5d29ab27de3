#pragma once

#include <AL/al.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace host {

class AudioClip;
struct LifeToken;

// A long clip played on an OpenAL source from a few short buffers, each refilled from the clip (its
// file) when the source has played it, instead of one buffer holding the whole clip. The stream
// loops by itself (the source's own looping stays off). Needs the source's context to be current.
class OpenAlStream {
 public:
  static constexpr int kBuffers = 4;
  static constexpr double kChunkSeconds = 0.25;

  // Queues the first chunks on `source` from `startSeconds` into the clip. Throws std::runtime_error
  // (naming the file) when the clip cannot be read, or when OpenAL has no room for the buffers.
  OpenAlStream(const AudioClip& clip, ALuint source, double startSeconds, bool loop);
  OpenAlStream(const OpenAlStream&) = delete;
  OpenAlStream& operator=(const OpenAlStream&) = delete;
  // Deletes the buffers: the source must be gone or emptied first.
  ~OpenAlStream();

  // Refills and requeues the buffers the source has finished, and restarts it after an underrun
  // unless `paused`. A problem (the clip gone, its file unreadable) ends the stream: it returns the
  // message once (naming the clip), and the voice plays out what is queued.
  std::string Update(bool loop, bool paused);
  // Bytes the buffers hold.
  std::size_t Bytes() const { return bytes_; }

 private:
  // Fills `buffer` with the next chunk; false at the end of a clip that does not loop.
  bool Fill(ALuint buffer, bool loop);

  std::shared_ptr<LifeToken> clip_;
  std::string name_;
  ALuint source_ = 0;
  std::array<ALuint, kBuffers> buffers_{};
  std::size_t next_ = 0;  // the next frame to read
  std::size_t chunkFrames_ = 0;
  std::size_t bytes_ = 0;
  bool ended_ = false;
};

}  // namespace host
