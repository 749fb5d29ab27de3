/*
 * Loads WAV and Ogg Vorbis sounds and delivers them as interleaved 16-bit samples. Clips loaded
 * from a file keep its path and properties but not its audio, so ReadSamples opens the file again
 * and refuses it if its shape has changed. Clips built from samples or from WAV bytes hold their
 * samples in memory and have an empty file_, which is how the read methods tell the two apart.
 * WavParser checks the structure in Parse and converts in Decode, while VorbisReader does the same
 * work through stb_vorbis.
 */
#include "host/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "host/AssetStore.h"
#include "host/platform/FileReader.h"
#include "host/registry/TypeBuilder.h"

namespace host {

namespace {

constexpr std::uint32_t kMaxFrequency = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// This tag says that the real format tag sits further on, in the sub-format field.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Bytes 2..15 of the KSDATAFORMAT_SUBTYPE GUIDs of WAVE_FORMAT_EXTENSIBLE (the first two are the tag).
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The fmt chunk fields that decoding needs; blockAlign is the size in bytes of one frame, that is,
// one sample for every channel.
struct WavFormat {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t frequency = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// Serves the error text only: none of the tags named here can be decoded.
const char* FormatTagName(std::uint16_t tag) {
  switch (tag) {
    case 0x0002: return "Microsoft ADPCM";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0031: return "GSM 6.10";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG Layer 3";
    default: return "compressed or unknown";
  }
}

// Where a WAV file's samples are: the first sample's byte and the number of frames.
struct WavLayout {
  WavFormat format;
  std::size_t first = 0;
  std::size_t frames = 0;
};

// Reads a WAV file held in memory; every offset is checked against the bytes before it is read.
class WavParser {
 public:
  // Keeps views, not copies, so the text behind both arguments must outlive the parser.
  WavParser(std::string_view bytes, std::string_view label) : bytes_(bytes), label_(label) {}

  // Checks the RIFF header, walks the chunks and returns where the samples lie. The fmt and data
  // chunks may come in either order and unknown chunks are skipped, so the checks that need both
  // wait until the walk is over.
  WavLayout Parse() const {
    const std::size_t size = bytes_.size();
    if (size < 12) Fail(0, "too short for a RIFF/WAVE header (" + std::to_string(size) + " bytes)");
    const std::string_view magic = bytes_.substr(0, 4);
    if (magic == "RIFX") Fail(0, "big-endian RIFX files are not supported");
    if (magic == "RF64") Fail(0, "RF64 files are not supported");
    if (magic != "RIFF") Fail(0, "not a RIFF file (starts with '" + Printable(magic) + "')");
    if (bytes_.substr(8, 4) != "WAVE")
      Fail(8, "a RIFF file of type '" + Printable(bytes_.substr(8, 4)) + "', not WAVE");
    const std::uint32_t riffSize = U32(4);
    // The RIFF size counts what follows its own 8-byte header, and that includes the 4 bytes of
    // "WAVE".
    if (riffSize < 4) Fail(4, "RIFF size " + std::to_string(riffSize) + " is too small");
    // Widened to 64 bits because adding 8 to a size near the 32-bit limit would wrap and pass the
    // test.
    if (std::uint64_t(riffSize) + 8 > size)
      Fail(4, "truncated: the RIFF header promises " + std::to_string(std::uint64_t(riffSize) + 8) +
                  " bytes, the file has " + std::to_string(size));
    // Bytes after the declared RIFF end are ignored.
    const std::size_t end = std::size_t(riffSize) + 8;

    std::optional<WavFormat> format;
    std::optional<std::size_t> dataAt;  // offset of the data chunk's header
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Each pass moves on by at least the 8-byte chunk header, so empty chunks cannot stall the
    // loop. A 5-byte body at offset 20 puts the next chunk at 26, after one pad byte.
    while (pos < end) {
      if (end - pos < 8) Fail(pos, "truncated chunk header (" + std::to_string(end - pos) + " bytes left)");
      const std::string_view id = bytes_.substr(pos, 4);
      const std::uint32_t chunkSize = U32(pos + 4);
      const std::size_t body = pos + 8;
      // Compared with the space left rather than by adding to body, so a huge claimed size cannot
      // overflow. The header check above guarantees that body is not past end.
      if (chunkSize > end - body)
        Fail(pos, "chunk '" + Printable(id) + "' claims " + std::to_string(chunkSize) + " bytes but only " +
                      std::to_string(end - body) + " remain");
      if (id == "fmt ") {
        if (format) Fail(pos, "a second fmt chunk");
        format = ReadFormat(pos, body, chunkSize);
      } else if (id == "data") {
        if (dataAt) Fail(pos, "a second data chunk");
        dataAt = pos;
        dataSize = chunkSize;
      }
      // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
      pos = std::min(end, body + chunkSize + (chunkSize & 1u));
    }
    if (!format) Fail(12, "no fmt chunk");
    if (!dataAt) Fail(12, "no data chunk");
    // blockAlign cannot be zero here: ReadFormat requires at least one channel and at least 8
    // bits, and a matching block size.
    if (dataSize % format->blockAlign != 0)
      Fail(*dataAt, "data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                        std::to_string(format->blockAlign) + "-byte frames");
    if (dataSize == 0) Fail(*dataAt, "data chunk holds no samples");
    // Adding 8 skips the data chunk's header. With that header at 36, samples start at byte 44;
    // 176400 bytes in 4-byte frames make 44100 frames.
    return WavLayout{*format, *dataAt + 8, dataSize / format->blockAlign};
  }

  // Converts the frames to interleaved 16-bit samples. The layout is not checked against the bytes
  // again, so it must come from Parse or, as in ReadFrames, describe a buffer sized to fit it.
  std::vector<std::int16_t> Decode(const WavLayout& layout) const {
    const WavFormat& f = layout.format;
    const std::size_t bytesPerSample = f.bits / 8;
    std::vector<std::int16_t> samples(layout.frames * f.channels);
    // 16-bit PCM in a WAV file is little-endian, so on such a machine the bytes already are the
    // result and one copy replaces the loop.
    if constexpr (std::endian::native == std::endian::little) {
      if (f.tag == kFormatPcm && f.bits == 16) {
        std::memcpy(samples.data(), bytes_.data() + layout.first, samples.size() * sizeof(std::int16_t));
        return samples;
      }
    }
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = SampleAt(f, layout.first + i * bytesPerSample);
    return samples;
  }

  // Never returns, so the checks in Parse and ReadFormat can go on without an else branch. The
  // offset in the message is where the offending field or chunk starts.
  [[noreturn]] void Fail(std::size_t at, const std::string& what) const {
    throw std::runtime_error(std::string(label_) + ": " + what + " (at byte " + std::to_string(at) + ")");
  }

 private:
  // Builds the value byte by byte, so it depends on neither the machine's byte order nor
  // alignment. The caller must have checked that the bytes exist.
  std::uint16_t U16(std::size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
    // Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
  }

  static std::string Printable(std::string_view text) {
    std::string out;
    // Taken as unsigned so that bytes from 0x80 up give digit indexes within 0 to 15; a newline
    // byte comes out as \x0a.
    for (unsigned char c : text) {
      if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
      } else {
        static const char* digits = "0123456789abcdef";
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
      }
    }
    return out;
  }

  // Reads the fmt chunk and rejects what SampleAt cannot convert, so later code needs no default
  // for odd formats. `header` is used for errors about the chunk as a whole, `body` to locate
  // single fields.
  WavFormat ReadFormat(std::size_t header, std::size_t body, std::uint32_t size) const {
    if (size < 16) Fail(header, "fmt chunk of " + std::to_string(size) + " bytes; at least 16 expected");
    WavFormat f;
    f.tag = U16(body);
    f.channels = U16(body + 2);
    f.frequency = U32(body + 4);
    f.blockAlign = U16(body + 12);
    f.bits = U16(body + 14);
    if (f.tag == kFormatExtensible) {
      // The sub-format occupies bytes 24 to 39 of the chunk, so anything shorter than 40 would be
      // read past its end.
      if (size < 40) Fail(header, "extensible fmt chunk of " + std::to_string(size) + " bytes; 40 expected");
      if (U16(body + 16) < 22)
        Fail(body + 16,
             "extensible fmt chunk with an extension of " + std::to_string(U16(body + 16)) + " bytes; 22 expected");
      // Replacing the tag with the one in the sub-format lets the checks below, and SampleAt,
      // treat plain and extensible files alike.
      f.tag = U16(body + 24);
      if (std::memcmp(bytes_.data() + body + 26, kSubFormatTail, sizeof kSubFormatTail) != 0)
        Fail(body + 24, "extensible fmt chunk with an unknown sub-format");
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
      Fail(body, "unsupported format tag " + std::to_string(f.tag) + " (" + FormatTagName(f.tag) +
                     "); only PCM and IEEE float are read");
    if (f.channels == 0) Fail(body + 2, "no channels");
    if (f.channels > 2) Fail(body + 2, std::to_string(f.channels) + " channels; only mono and stereo are read");
    if (f.frequency == 0 || f.frequency > kMaxFrequency)
      Fail(body + 4, "sample rate " + std::to_string(f.frequency) + " is out of range (1 to " +
                         std::to_string(kMaxFrequency) + ")");
    const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    const bool floatBits = f.bits == 32 || f.bits == 64;
    if (f.tag == kFormatPcm && !pcmBits)
      Fail(body + 14, std::to_string(f.bits) + "-bit PCM is not supported (8, 16, 24 or 32)");
    if (f.tag == kFormatFloat && !floatBits)
      Fail(body + 14, std::to_string(f.bits) + "-bit float is not supported (32 or 64)");
    // Stereo 16-bit must give 4 bytes. Decode steps by sample size and Parse divides by
    // blockAlign, so the two have to agree.
    if (f.blockAlign != f.channels * (f.bits / 8))
      Fail(body + 12, "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                          " channel(s) of " + std::to_string(f.bits) + " bits");
    return f;
  }

  // Converts the one sample that starts at byte `at`. ReadFormat has limited the formats, so the
  // last case of the switch stands for 32-bit PCM.
  std::int16_t SampleAt(const WavFormat& f, std::size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
    if (f.tag == kFormatFloat) {
      double value;
      if (f.bits == 32) {
        float single;
        std::uint32_t raw = U32(at);
        // Copies the bit pattern into the float; a cast would convert the integer's value instead.
        std::memcpy(&single, &raw, sizeof single);
        value = single;
      } else {
        std::uint64_t raw = std::uint64_t(U32(at)) | (std::uint64_t(U32(at + 4)) << 32);
        std::memcpy(&value, &raw, sizeof value);
      }
      // NaN passes through clamp unchanged and has no defined rounding result, so it becomes
      // silence, and so do infinities.
      if (!std::isfinite(value)) value = 0.0;
      // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5
      // rounds to 16384. Louder values are clipped.
      return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    switch (f.bits) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      case 8: return static_cast<std::int16_t>((int(p[0]) - 128) * 256);
      case 16: return static_cast<std::int16_t>(U16(at));
      // Keeps the upper two of the three bytes and drops the lowest, without rounding.
      case 24: return static_cast<std::int16_t>(p[1] | (p[2] << 8));
      default: return static_cast<std::int16_t>(U32(at) >> 16);
    }
  }

  std::string_view bytes_;
  std::string_view label_;
};

// The last part of an asset name: "audio/door" gives "door".
std::string BaseName(std::string_view assetName) {
  const std::size_t slash = assetName.rfind('/');
  return std::string(slash == std::string_view::npos ? assetName : assetName.substr(slash + 1));
}

// The WAV file wins when both exist. When neither does, the WAV path is tried anyway, so the error
// names that file.
std::unique_ptr<Object> LoadClipAsset(const std::filesystem::path& contentDir, std::string_view name) {
  const std::filesystem::path wav = contentDir / (std::string(name) + ".wav");
  const std::filesystem::path ogg = contentDir / (std::string(name) + ".ogg");
  // Passing an error code keeps exists from throwing; a failed lookup counts as a missing file.
  std::error_code ignored;
  if (!std::filesystem::exists(wav, ignored) && std::filesystem::exists(ogg, ignored))
    return AudioClip::LoadOgg(ogg, BaseName(name));
  return AudioClip::LoadWav(wav, BaseName(name));
}

}  // namespace

namespace {

// Turns FileReader's problem text into an exception that names the file; kMaxSoundFileBytes is
// handed over as the size limit.
std::string ReadFile(const std::filesystem::path& file) {
  std::string bytes, problem;
  if (!FileReader::Read(file, bytes, problem, kMaxSoundFileBytes))
    throw std::runtime_error(file.string() + ": the sound file " + problem);
  return bytes;
}

}  // namespace

// Parses the whole structure, so a malformed file fails at load time, but decodes nothing. The
// first sample's offset, the format and the file size are kept so that ReadFrames can seek
// straight to a range.
std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
  const std::string bytes = ReadFile(file);
  const WavLayout layout = WavParser(bytes, file.string()).Parse();
  auto clip = std::make_unique<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = layout.format.channels;
  clip->frequency_ = static_cast<int>(layout.format.frequency);
  clip->frameCount_ = layout.frames;
  clip->file_ = file;
  clip->fileBytes_ = bytes.size();
  clip->firstByte_ = layout.first;
  clip->formatTag_ = layout.format.tag;
  clip->bitsPerSample_ = layout.format.bits;
  return clip;
}

namespace {

// An Ogg Vorbis stream read by stb_vorbis; closed with the object.
class VorbisReader {
 public:
  // stb_vorbis reads from the caller's memory without copying it, so `bytes` must outlive the
  // reader.
  VorbisReader(const std::string& bytes, const std::string& label) {
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis_)
      throw std::runtime_error(label + ": not an Ogg Vorbis stream stb_vorbis can read (error " +
                               std::to_string(error) + ")");
    info_ = stb_vorbis_get_info(vorbis_);
    if (info_.channels != 1 && info_.channels != 2)
      throw std::runtime_error(label + ": " + std::to_string(info_.channels) + " channels (1 or 2 expected)");
    // This length counts samples per channel, which is the number of frames.
    frames_ = stb_vorbis_stream_length_in_samples(vorbis_);
  }
  // A copy would close the same decoder twice.
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;
  ~VorbisReader() { stb_vorbis_close(vorbis_); }

  int Channels() const { return info_.channels; }
  int Frequency() const { return static_cast<int>(info_.sample_rate); }
  std::size_t Frames() const { return frames_; }

  // Reads on from the decoder's current position, so a second call does not start over.
  std::vector<std::int16_t> Decode() {
    std::vector<std::int16_t> samples(frames_ * static_cast<std::size_t>(info_.channels));
    const int read = stb_vorbis_get_samples_short_interleaved(vorbis_, info_.channels, samples.data(),
                                                              static_cast<int>(samples.size()));
    // The call takes its capacity in single samples but returns frames per channel, hence the
    // multiplication. Shrinking drops the zeros left when fewer frames arrive than the stream
    // length promised.
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info_.channels));
    return samples;
  }

 private:
  stb_vorbis* vorbis_ = nullptr;
  stb_vorbis_info info_{};
  std::size_t frames_ = 0;
};

// The comparison is exact, so in ReadSamples a file with any other extension, ".OGG" included,
// goes to the WAV parser.
bool IsOgg(const std::filesystem::path& file) { return file.extension() == ".ogg"; }

}  // namespace

std::unique_ptr<AudioClip> AudioClip::LoadOgg(const std::filesystem::path& file, std::string name) {
  const std::string bytes = ReadFile(file);
  VorbisReader reader(bytes, file.string());
  auto clip = std::make_unique<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = reader.Channels();
  clip->frequency_ = reader.Frequency();
  clip->frameCount_ = reader.Frames();
  clip->file_ = file;
  return clip;
}

// Decodes at once, because there is no file to go back to later.
std::unique_ptr<AudioClip> AudioClip::FromWavBytes(std::string_view bytes, std::string name, std::string_view label) {
  WavParser parser(bytes, label);
  const WavLayout layout = parser.Parse();
  return FromSamples(std::move(name), layout.format.channels, static_cast<int>(layout.format.frequency),
                     parser.Decode(layout));
}

// In-memory clips return a copy of their samples; file clips are read and decoded anew on every
// call, which costs time but keeps no audio in memory.
std::vector<std::int16_t> AudioClip::ReadSamples() const {
  if (file_.empty()) return samples_;
  const std::string bytes = ReadFile(file_);
  if (IsOgg(file_)) {
    VorbisReader reader(bytes, file_.string());
    if (reader.Channels() != channels_ || reader.Frequency() != frequency_ || reader.Frames() != frameCount_)
      throw std::runtime_error(file_.string() + ": the sound file changed since it was loaded");
    return reader.Decode();
  }
  WavParser parser(bytes, file_.string());
  const WavLayout layout = parser.Parse();
  // Refuses a file whose shape no longer matches what this clip reports, so the samples never
  // disagree with its channels, frequency and frame count.
  if (layout.format.channels != channels_ || static_cast<int>(layout.format.frequency) != frequency_ ||
      layout.frames != frameCount_)
    throw std::runtime_error(file_.string() + ": the sound file changed since it was loaded");
  return parser.Decode(layout);
}

std::vector<std::int16_t> AudioClip::ReadFrames(std::size_t first, std::size_t count) const {
  // Out-of-range requests are cut, not refused: in a 100-frame clip, first 90 with count 20 gives
  // 10 frames, and first 200 gives none. Limiting first before the subtraction keeps that from
  // wrapping below zero.
  first = std::min(first, frameCount_);
  count = std::min(count, frameCount_ - first);
  const auto channels = static_cast<std::size_t>(channels_);
  if (file_.empty())
    return std::vector<std::int16_t>(samples_.begin() + static_cast<std::ptrdiff_t>(first * channels),
                                     samples_.begin() + static_cast<std::ptrdiff_t>((first + count) * channels));
  // Rebuilt from the fields saved at load time, so the header need not be parsed again.
  const WavFormat format{formatTag_, static_cast<std::uint16_t>(channels_), static_cast<std::uint32_t>(frequency_),
                         static_cast<std::uint16_t>(channels_ * (bitsPerSample_ / 8)), bitsPerSample_};
  std::error_code error;
  if (std::filesystem::file_size(file_, error) != fileBytes_ || error)
    throw std::runtime_error(file_.string() + ": the sound file changed since it was loaded");
  std::string bytes(count * format.blockAlign, '\0');
  std::ifstream in(file_, std::ios::binary);
  // With samples starting at byte 44 and 4-byte frames, frame 1000 is at byte 4044.
  in.seekg(static_cast<std::streamoff>(firstByte_ + first * format.blockAlign));
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error(file_.string() + ": cannot read the sound file");
  // The buffer holds just the requested frames, so its layout starts at byte 0.
  return WavParser(bytes, file_.string()).Decode(WavLayout{format, 0, count});
}

// Takes interleaved samples and moves them into the clip. An empty list is accepted and makes a
// clip of no frames.
std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> samples) {
  // Checked first because the whole-frames test below divides by the channel count.
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("clip '" + name + "': " + std::to_string(channels) + " channels (1 or 2 expected)");
  if (frequency <= 0) throw std::invalid_argument("clip '" + name + "': frequency " + std::to_string(frequency));
  if (samples.size() % channels != 0)
    throw std::invalid_argument("clip '" + name + "': " + std::to_string(samples.size()) +
                                " samples are not whole frames");
  auto clip = std::make_unique<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frameCount_ = samples.size() / channels;
  clip->samples_ = std::move(samples);
  return clip;
}

// 66150 frames at 44100 Hz last 1.5 seconds; a clip without a frequency has length 0 instead of a
// division by zero.
double AudioClip::LengthExact() const { return frequency_ > 0 ? double(FrameCount()) / frequency_ : 0.0; }

float AudioClip::Length() const { return static_cast<float>(LengthExact()); }

}  // namespace host

// Makes clips loadable by asset name through LoadClipAsset and exposes their properties by name.
HOST_REGISTER_NAMED(host::AudioClip, "AudioClip") {
  type.Base<host::Object>()
      .LoadsAssets(host::LoadClipAsset)
      .Property("name", &host::AudioClip::Name)
      .Property("length", &host::AudioClip::Length)
      .Property("channels", &host::AudioClip::Channels)
      .Property("frequency", &host::AudioClip::Frequency);
}
