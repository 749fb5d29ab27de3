/*
 * Checks that AudioClip turns WAV and Ogg Vorbis files into 16-bit samples and refuses damaged
 * ones with a useful message. Most inputs are built in memory: a WavSpec goes through MakeWav to
 * become the bytes of a file, which FromWavBytes then reads. Two parameterised tests run over
 * tables, one of formats with their expected samples and one of malformed files with part of the
 * expected error. The remaining tests read files from the test data folder or a temporary one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/AssetStore.h"
#include "host/audio/AudioClip.h"

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 0xFFFE
// becomes FE FF.
void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Overwrites four bytes in place, so the length and later offsets stay as they were. The caller
// must keep at + 4 within the string.
void Set32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The defaults describe 16-bit mono PCM at 8000 Hz. MakeWav writes the fields without checking
// them, which lets the malformed cases ask for unsupported values.
struct WavSpec {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  bool extensible = false;
  std::string data;  // raw sample bytes
};

// A RIFF/WAVE file: "RIFF" size "WAVE", "fmt " chunk at byte 12, "data" chunk after it.
std::string MakeWav(const WavSpec& s) {
  std::string fmt;
  // Bytes per frame, one sample for each channel: 16-bit stereo gives 2 * 2 = 4. The byte rate
  // below is this times the sample rate.
  const std::uint16_t align = static_cast<std::uint16_t>(s.channels * (s.bits / 8));
  // In the extensible form this tag only marks the form; the real one follows in the extension.
  Put16(fmt, s.extensible ? 0xFFFE : s.tag);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * align);
  Put16(fmt, align);
  Put16(fmt, s.bits);
  if (s.extensible) {
    // Counts the extension bytes after this field: 2 + 4 + 2 + 14. With it the fmt chunk grows
    // from 16 to 40 bytes.
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    Put32(fmt, 0);
    Put16(fmt, s.tag);
    // The length is given because the literal contains zero bytes, and a plain C string would end
    // at the first.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt;
  body += "data";
  Put32(body, static_cast<std::uint32_t>(s.data.size()));
  body += s.data;
  std::string file = "RIFF";
  // The RIFF size leaves out its own 8-byte header, so it is the file size minus 8.
  Put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

std::string Samples16(std::initializer_list<std::int16_t> values) {
  std::string out;
  // The cast keeps the two's complement bits: -100 becomes 0xFF9C and is stored as 9C FF.
  for (std::int16_t v : values) Put16(out, static_cast<std::uint16_t>(v));
  return out;
}

std::string Floats(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    std::uint32_t raw;
    // Copies the bit pattern; a cast would convert the value instead, and reading through a
    // uint32_t pointer would be undefined behaviour.
    std::memcpy(&raw, &v, sizeof raw);
    Put32(out, raw);
  }
  return out;
}

TEST(AudioClip, LoadsAWavFromTheContentFolderByAssetName) {
  host::AssetStore store;
  store.SetContentDir(PIGFARM_TEST_DATA_DIR);
  // The asset name has no extension; the store looks for the .wav, as the error for a missing clip
  // shows.
  auto& clip = store.Get<host::AudioClip>("audio/tone");
  EXPECT_EQ(clip.Name(), "tone");
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.Frequency(), 8000);
  EXPECT_EQ(clip.FrameCount(), 2000u);
  // 2000 frames at 8000 Hz are 0.25 s.
  EXPECT_FLOAT_EQ(clip.Length(), 0.25f);
  std::int16_t peak = 0;
  for (std::int16_t s : clip.ReadSamples()) peak = std::max<std::int16_t>(peak, s);
  EXPECT_NEAR(peak, 16000, 200);  // the file's 440 Hz tone at about half scale

  try {
    store.Get<host::AudioClip>("audio/missing");
    FAIL() << "a missing clip loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("audio/missing.wav"), std::string::npos) << error.what();
  }
}

TEST(AudioClip, LoadsAnOggVorbisFileWhenThereIsNoWav) {
  host::AssetStore store;
  store.SetContentDir(PIGFARM_TEST_DATA_DIR);
  // tone.wav encoded with oggenc: the same length, the tone within the codec's loss.
  auto& clip = store.Get<host::AudioClip>("audio/tone-vorbis");
  EXPECT_EQ(clip.Name(), "tone-vorbis");
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.Frequency(), 8000);
  EXPECT_EQ(clip.FrameCount(), 2000u);
  const std::vector<std::int16_t> samples = clip.ReadSamples();
  // The frame count could come from the file's header alone; this checks that as many samples are
  // really decoded.
  EXPECT_EQ(samples.size(), 2000u);
  std::int16_t peak = 0;
  for (std::int16_t s : samples) peak = std::max<std::int16_t>(peak, s);
  // Ten times the tolerance of the WAV test, because the codec is lossy.
  EXPECT_NEAR(peak, 16000, 2000);
}

TEST(AudioClip, AFileThatIsNotOggVorbisIsRefusedNamingIt) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pigfarm-not-vorbis.ogg";
  {
    // The inner scope closes the stream, so the bytes are on disk before LoadOgg opens the file.
    std::ofstream out(file, std::ios::binary);
    // Starts with the Ogg signature, so the first four bytes alone don't give it away.
    out << "OggS but not really a Vorbis stream";
  }
  try {
    host::AudioClip::LoadOgg(file, "broken");
    FAIL() << "a broken Ogg file loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
  std::filesystem::remove(file);
}

// One format to decode. GoogleTest finds PrintTo through the argument's type and prints the case's
// name in place of its raw bytes.
struct FormatCase {
  const char* name;
  std::function<WavSpec()> spec;
  int channels;
  std::vector<std::int16_t> expected;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class AudioClipFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AudioClipFormats, DecodeToSixteenBitSamples) {
  const FormatCase& c = GetParam();
  const WavSpec spec = c.spec();
  auto clip = host::AudioClip::FromWavBytes(MakeWav(spec), "clip", "clip.wav");
  EXPECT_EQ(clip->Channels(), c.channels);
  EXPECT_EQ(clip->Frequency(), static_cast<int>(spec.rate));
  EXPECT_EQ(clip->ReadSamples(), c.expected);
  // Samples are interleaved, so frames are samples divided by channels: the stereo case has 4 / 2
  // = 2 frames, lasting 2 / 44100 s.
  EXPECT_DOUBLE_EQ(clip->LengthExact(), double(c.expected.size() / c.channels) / spec.rate);
}

WavSpec Spec(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, bool extensible,
             std::string data) {
  WavSpec spec;
  spec.tag = tag;
  spec.channels = channels;
  spec.rate = rate;
  spec.bits = bits;
  spec.extensible = extensible;
  spec.data = std::move(data);
  return spec;
}

// Expected values follow from scaling to 16 bits. 8-bit samples are unsigned around 128, so 255
// gives 127 * 256 = 32512. 24 and 32 bits keep the top two bytes: 0x123400 becomes 0x1234. Floats
// are clamped to -1..1 and multiplied by 32767, so 0.5 gives 16383.5, rounded to 16384, and -1
// gives -32767. Byte strings with zeros in them are built with an explicit length.
INSTANTIATE_TEST_SUITE_P(
    Wav, AudioClipFormats,
    ::testing::Values(
        FormatCase{"Pcm8Mono",
                   [] { return Spec(1, 1, 11025, 8, false, std::string("\x00\x80\xFF", 3)); },
                   1,
                   {-32768, 0, 32512}},
        FormatCase{"Pcm16Stereo",
                   [] {
                     return Spec(1, 2, 44100, 16, false, Samples16({100, -100, 32767, -32768}));
                   },
                   2,
                   {100, -100, 32767, -32768}},
        FormatCase{"Pcm24Mono",
                   [] { return Spec(1, 1, 48000, 24, false, std::string("\x00\x34\x12\x00\x00\x80", 6)); },
                   1,
                   {0x1234, -32768}},
        FormatCase{"Pcm32Mono",
                   [] { return Spec(1, 1, 8000, 32, false, std::string("\x00\x00\x34\x12\x00\x00\x00\x80", 8)); },
                   1,
                   {0x1234, -32768}},
        FormatCase{"Float32ClampsToFullScale",
                   [] {
                     return Spec(3, 1, 22050, 32, false, Floats({0.5f, -1.0f, 2.0f}));
                   },
                   1,
                   {16384, -32767, 32767}},
        FormatCase{"Float64Mono",
                   [] { return Spec(3, 1, 8000, 64, false, std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F", 8)); },
                   1,
                   {16384}},
        FormatCase{"ExtensiblePcm16",
                   [] {
                     return Spec(1, 2, 96000, 16, true, Samples16({1, 2, 3, 4}));
                   },
                   2,
                   {1, 2, 3, 4}}));

// One damaged file and a part of the message it must cause. As above, PrintTo keeps the bytes out
// of the test output.
struct MalformedCase {
  const char* name;
  std::function<std::string()> bytes;
  const char* error;  // part of the message
  friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

// 52 bytes long: 44 of headers, then four 2-byte samples. The malformed cases mostly change one
// field of it, so that nothing else is there to refuse.
std::string GoodWav() { return MakeWav(Spec(1, 1, 8000, 16, false, Samples16({1, 2, 3, 4}))); }
// Offsets in GoodWav: RIFF size at 4, fmt chunk at 12 (size at 16, body 20..35), data chunk at 36 (size at 40).
std::string Patched(std::size_t at, std::uint32_t value) {
  std::string bytes = GoodWav();
  Set32(bytes, at, value);
  return bytes;
}

class AudioClipMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(AudioClipMalformed, IsRefusedWithTheFileAndThePlaceNamed) {
  const MalformedCase& c = GetParam();
  try {
    host::AudioClip::FromWavBytes(c.bytes(), "bad", "content/audio/bad.wav");
    FAIL() << "accepted";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    // rfind from position 0 is a prefix test: the message has to begin with the path passed in.
    EXPECT_EQ(message.rfind("content/audio/bad.wav: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
    EXPECT_NE(message.find("(at byte "), std::string::npos) << message;
  }
}

// Two cases depend on the numbers. Cutting the file at 46 leaves 2 of the 8 data bytes that start
// at 44. The size 0xFFFFFFF0 added to 44 in 32 bits would wrap round to 28 and seem to fit, so the
// size check must not overflow.
INSTANTIATE_TEST_SUITE_P(
    Wav, AudioClipMalformed,
    ::testing::Values(
        MalformedCase{"Empty", [] { return std::string(); }, "too short"},
        MalformedCase{"NotRiff", [] { return std::string("OggS") + GoodWav().substr(4); }, "not a RIFF file"},
        MalformedCase{"NotWave",
                      [] {
                        std::string b = GoodWav();
                        b.replace(8, 4, "AVI ");
                        return b;
                      },
                      "not WAVE"},
        MalformedCase{"TruncatedInData", [] { return GoodWav().substr(0, 46); }, "truncated"},
        MalformedCase{"DataChunkLongerThanTheFile", [] { return Patched(40, 1000); }, "chunk 'data' claims 1000 bytes"},
        MalformedCase{"DataSizeNearFourGigabytes", [] { return Patched(40, 0xFFFFFFF0u); }, "claims"},
        MalformedCase{"FmtChunkTooShort",
                      [] {
                        std::string b = GoodWav();
                        Set32(b, 16, 12);
                        return b;
                      },
                      "fmt chunk of 12 bytes"},
        MalformedCase{"ChunkHeaderCutShort",
                      [] {
                        std::string b = GoodWav() + "LIST";
                        // The RIFF size is raised to cover the extra four bytes, which leaves the
                        // half-written chunk header as the only thing wrong.
                        Set32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
                        return b;
                      },
                      "truncated chunk header"},
        MalformedCase{"Adpcm",
                      [] {
                        return MakeWav(Spec(2, 1, 8000, 16, false, Samples16({1, 2})));
                      },
                      "unsupported format tag 2"},
        MalformedCase{"SurroundChannels",
                      [] {
                        return MakeWav(Spec(1, 6, 8000, 16, false, Samples16({1, 2, 3, 4, 5, 6})));
                      },
                      "6 channels"},
        MalformedCase{"TwelveBitPcm",
                      [] {
                        std::string b = GoodWav();
                        // Byte 34 is the low byte of the bits per sample; the high byte is already
                        // 0.
                        b[34] = 12;
                        return b;
                      },
                      "12-bit PCM"},
        MalformedCase{"BlockAlignMismatch",
                      [] {
                        std::string b = GoodWav();
                        // Byte 32 is the low byte of the block align, which is 2 for 16-bit mono.
                        b[32] = 4;
                        return b;
                      },
                      "block align 4"},
        MalformedCase{"ZeroRate", [] { return Patched(24, 0); }, "sample rate 0"},
        MalformedCase{"PartialFrame",
                      [] {
                        // Three 16-bit samples are 6 bytes, one and a half stereo frames.
                        return MakeWav(Spec(1, 2, 8000, 16, false, Samples16({1, 2, 3})));
                      },
                      "whole number of 4-byte frames"},
        MalformedCase{"NoSamples", [] { return MakeWav(Spec(1, 1, 8000, 16, false, "")); }, "no samples"},
        MalformedCase{"NoDataChunk",
                      [] {
                        std::string b = GoodWav();
                        // Only the chunk's name changes, so its size still leads to the end of the
                        // file and the search runs out of chunks.
                        b.replace(36, 4, "junk");
                        return b;
                      },
                      "no data chunk"},
        MalformedCase{"NoFmtChunk",
                      [] {
                        std::string b = GoodWav();
                        b.replace(12, 4, "junk");
                        return b;
                      },
                      "no fmt chunk"}));

}  // namespace
