/*
 * Plays a clip through four short OpenAL buffers, reused as the source finishes with them. The
 * constructor queues the first chunks but does not start the source; Update must then run before
 * the queued second or less runs out. Both read through Fill, which moves next_ along the clip.
 */
#include "host/audio/OpenAlStream.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "host/Object.h"
#include "host/audio/AudioClip.h"

namespace host {

OpenAlStream::OpenAlStream(const AudioClip& clip, ALuint source, double startSeconds, bool loop)
    : clip_(clip.Token()), name_(clip.Name()), source_(source) {
  chunkFrames_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kChunkSeconds * clip.Frequency())));
  const double start = std::max(0.0, startSeconds) * clip.Frequency();
  // A start past the end wraps, looping or not: 12 s into a 10 s clip begins at 2 s.
  next_ = clip.FrameCount() > 0 ? static_cast<std::size_t>(start) % clip.FrameCount() : 0;
  // Clears any earlier error, so the check below sees only alGenBuffers.
  alGetError();
  alGenBuffers(kBuffers, buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    buffers_ = {};
    throw std::runtime_error("OpenAL has no room for the buffers of '" + clip.Name() + "'");
  }
  try {
    for (ALuint buffer : buffers_) {
      if (!Fill(buffer, loop)) break;
      alSourceQueueBuffers(source_, 1, &buffer);
    }
  } catch (...) {
    alDeleteBuffers(kBuffers, buffers_.data());
    throw;
  }
}

OpenAlStream::~OpenAlStream() {
  if (buffers_[0]) alDeleteBuffers(kBuffers, buffers_.data());
}

bool OpenAlStream::Fill(ALuint buffer, bool loop) {
  const auto* clip = static_cast<const AudioClip*>(clip_->object);
  if (!clip) throw std::runtime_error("the clip '" + name_ + "' is gone");
  // The wrap waits for the call after the last chunk, so that chunk may be short.
  if (next_ >= clip->FrameCount()) {
    if (!loop || clip->FrameCount() == 0) return false;
    next_ = 0;
  }
  const std::vector<std::int16_t> samples = clip->ReadFrames(next_, chunkFrames_);
  if (samples.empty()) return false;
  next_ += samples.size() / static_cast<std::size_t>(clip->Channels());
  const std::size_t bytes = samples.size() * sizeof(samples[0]);
  alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(bytes), clip->Frequency());
  // Counts every buffer at the largest chunk so far: 11025 stereo frames take 44100 bytes, giving
  // 176400.
  bytes_ = std::max(bytes_, bytes * kBuffers);
  return true;
}

std::string OpenAlStream::Update(bool loop, bool paused) {
  if (ended_) return {};
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  std::string problem;
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    try {
      // At the clip's end the buffer stays off the queue, which drains to 0 and so rules out the
      // restart below.
      if (!Fill(buffer, loop)) continue;
    } catch (const std::exception& error) {
      ended_ = true;
      problem = std::string(error.what()) + "; the clip '" + name_ + "' stops";
      break;
    }
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  ALint queued = 0, state = AL_STOPPED;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A long frame (a scene loading) can outlast what was queued: the source stopped, go on.
  if (!paused && queued > 0 && state == AL_STOPPED) alSourcePlay(source_);
  return problem;
}

}  // namespace host
