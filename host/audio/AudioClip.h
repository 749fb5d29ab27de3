#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"

namespace host {

// A sound as signed 16-bit samples, interleaved by channel (mono or stereo). A clip loaded from a
// file keeps only its format and length and reads the samples again when an output asks for them
// (headless and silent runs never hold them); clips from bytes or samples keep them in memory.
// An asset: the asset store owns the clips it loads from content/NAME.wav (or NAME.ogg when there is no .wav); sources
// hold Refs.
class AudioClip : public Object {
 public:
  // An empty clip (no samples, length 0).
  AudioClip() = default;

  // Reads a RIFF/WAVE file: PCM with 8, 16, 24 or 32 bits, or IEEE float with 32 or 64 bits
  // (plain or WAVE_FORMAT_EXTENSIBLE), one or two channels, any rate. `name` becomes the clip's
  // name. Throws std::runtime_error naming the file and the byte where it is malformed or unsupported.
  static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name);
  // Reads an Ogg Vorbis file (one or two channels; the web build's sounds) through stb_vorbis; as
  // LoadWav, it keeps the format and length and decodes the samples when asked for them.
  static std::unique_ptr<AudioClip> LoadOgg(const std::filesystem::path& file, std::string name);
  // As LoadWav for bytes already in memory; `label` names them in errors (usually the file path).
  static std::unique_ptr<AudioClip> FromWavBytes(std::string_view bytes, std::string name, std::string_view label);
  // A clip made in code from interleaved samples. Throws std::invalid_argument for a channel count
  // other than 1 or 2, a non-positive frequency or a sample count that is not whole frames.
  static std::unique_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<std::int16_t> samples);

  // The clip's name: the file name without folder and extension ("door" for audio/door).
  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  // Sample frames per second.
  int Frequency() const { return frequency_; }
  // Number of sample frames (one sample per channel each).
  std::size_t FrameCount() const { return frameCount_; }
  // Duration in seconds at pitch 1.
  float Length() const;
  double LengthExact() const;
  // The samples, interleaved by channel: read from the clip's file again when it came from one.
  // Throws std::runtime_error naming the file when it can no longer be read or no longer holds the
  // sound that was loaded.
  std::vector<std::int16_t> ReadSamples() const;
  // `count` frames from frame `first` on (fewer at the clip's end), interleaved; from a file clip
  // only those bytes are read. Throws as ReadSamples does.
  std::vector<std::int16_t> ReadFrames(std::size_t first, std::size_t count) const;

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::size_t frameCount_ = 0;
  std::filesystem::path file_;  // where the samples are read from; empty for a clip held in memory
  // Where in that file: its size when loaded, the first sample's byte, the sample encoding.
  std::uintmax_t fileBytes_ = 0;
  std::size_t firstByte_ = 0;
  std::uint16_t formatTag_ = 0;
  std::uint16_t bitsPerSample_ = 0;
  std::vector<std::int16_t> samples_;
};

}  // namespace host
