#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/platform/Logger.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrequency = 44100;

// Interleaved stereo samples of a WAV file written by OpenAL Soft's wave backend (16-bit or float).
struct WaveFile {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;
  std::string error;  // why the file could not be read; empty when it was
  std::string skip;   // why no file could be written here
};

std::uint32_t Le(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

WaveFile ReadWave(const fs::path& path) {
  WaveFile wave;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    wave.error = path.string() + ": not a RIFF WAVE file (" + std::to_string(bytes.size()) + " bytes)";
    return wave;
  }
  int format = 0;
  int bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    std::size_t size = Le(chunk + 4, 4);
    const std::size_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      format = static_cast<int>(Le(chunk + 8, 2));
      wave.channels = static_cast<int>(Le(chunk + 10, 2));
      wave.frequency = static_cast<int>(Le(chunk + 12, 4));
      bits = static_cast<int>(Le(chunk + 22, 2));
      if (format == 0xFFFE && body + 26 <= bytes.size()) format = static_cast<int>(Le(chunk + 32, 2));  // sub-format
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      size = std::min(size, bytes.size() - body);  // the size is written when the device closes
      if (format == 3 && bits == 32) {
        wave.samples.resize(size / 4);
        std::memcpy(wave.samples.data(), bytes.data() + body, wave.samples.size() * 4);
      } else if (format == 1 && bits == 16) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
          wave.samples.push_back(static_cast<std::int16_t>(Le(bytes.data() + body + i, 2)) / 32768.0f);
      } else {
        wave.error =
            path.string() + ": unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
      }
      return wave;
    }
    at = body + size + (size & 1);
  }
  wave.error = path.string() + ": no data chunk";
  return wave;
}

// Loudest level in decibels (full scale = 0) over blocks of 50 ms of the left channel.
double LoudestBlockDecibels(const WaveFile& wave) {
  const std::size_t block = static_cast<std::size_t>(wave.frequency / 20);
  const std::size_t frames = wave.samples.size() / static_cast<std::size_t>(wave.channels);
  double loudest = 0.0;
  for (std::size_t start = 0; start + block <= frames; start += block) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + block; ++i) {
      const double s = wave.samples[i * static_cast<std::size_t>(wave.channels)];
      sum += s * s;
    }
    loudest = std::max(loudest, std::sqrt(sum / double(block)));
  }
  return loudest > 0.0 ? 20.0 * std::log10(loudest) : -300.0;
}

// Sound through the default OpenAL device as a player hears it, with OpenAL Soft's wave backend
// writing the mix into a file. OpenAL Soft reads its configuration at its first call in the process,
// so this must run in a process of its own (ctest runs every test so); otherwise it skips.
class OpenAlFileOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::path(::testing::TempDir()) / ("openal-file-output-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "alsoft.conf") << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=float32\n"
                                        << "frequency=" << kFrequency
                                        << "\n[wave]\nfile=" << (dir_ / "out.wav").string() << "\n";
    setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").string().c_str(), 1);
  }
  static void TearDownTestSuite() {
    unsetenv("ALSOFT_CONF");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static std::unique_ptr<host::AudioClip> Tone() {
    std::vector<std::int16_t> samples(kFrequency);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(16384 * std::sin(2 * M_PI * 440 * double(i) / kFrequency));
    return host::AudioClip::FromSamples("tone", 1, kFrequency, std::move(samples));
  }

  // A listener, and a speaker playing `clip` in a loop.
  static void StartLoop(host::Engine& engine, host::AudioClip* clip) {
    engine.CreateObject("Camera").AddComponent<host::AudioListener>();
    auto& source = engine.CreateObject("Speaker").AddComponent<host::AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    source.clip = clip;
    source.Play();
  }

  // The level OpenAL Soft mixes the same tone at, rendered offline through its loopback device.
  static double MixedLevelDecibels() {
    auto tone = Tone();
    host::Logger log;
    log.SetEcho(false);
    log.SetCapture(true);
    host::AudioMixer master;
    master.Expose("Volume", 0.0f);
    host::AudioService audio(host::AudioOutput::Loopback);
    host::Engine engine(log);
    audio.Attach(engine);
    audio.SetMasterMixer(&master);
    StartLoop(engine, tone.get());
    engine.Step(1.0f / 60);
    audio.RenderLoopback(kFrequency / 10);  // past the gain ramps
    WaveFile mix{2, kFrequency, audio.RenderLoopback(kFrequency / 5), "", ""};
    return LoudestBlockDecibels(mix);
  }

  // Plays a looping half-scale 440 Hz tone at the listener for about half a second of real time with
  // the master mixer at `masterDecibels`, closes the device and reads what it wrote.
  WaveFile PlayTone(float masterDecibels) {
    fs::remove(dir_ / "out.wav");
    auto tone = Tone();
    host::Logger log;
    log.SetEcho(false);
    log.SetCapture(true);
    host::AudioMixer master;
    master.Expose("Volume", masterDecibels);
    {
      host::AudioService audio(host::AudioOutput::DefaultDevice);
      host::Engine engine(log);
      audio.Attach(engine);
      audio.SetMasterMixer(&master);
      if (!audio.HasDevice())
        return WaveFile{
            0,
            0,
            {},
            "",
            "OpenAL Soft's wave back-end did not open (it is configured at OpenAL's first call in a process, "
            "so this test needs a process of its own, as ctest gives it)"};
      StartLoop(engine, tone.get());
      // The wave backend mixes in real time.
      for (int frame = 0; frame < 30; ++frame) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
      }
    }
    if (!fs::exists(dir_ / "out.wav") || fs::file_size(dir_ / "out.wav") == 0)
      return WaveFile{0, 0, {}, "", "OpenAL Soft opened another device (its configuration was read before this test)"};
    return ReadWave(dir_ / "out.wav");
  }

  static inline fs::path dir_;
};

TEST_F(OpenAlFileOutput, APlayedClipIsHeardAtItsLevelAndTheMasterAtMinusEightyDecibelsSilencesIt) {
  const WaveFile loud = PlayTone(0.0f);
  if (!loud.skip.empty()) GTEST_SKIP() << loud.skip;
  ASSERT_EQ(loud.error, "");
  ASSERT_EQ(loud.channels, 2);
  ASSERT_EQ(loud.frequency, kFrequency);
  ASSERT_GE(loud.samples.size(), std::size_t(2 * kFrequency / 5)) << "less than 0.2 s written";
  // As loud as OpenAL mixes it: a half-scale sine is -9 dB, less the share of each of two speakers.
  const double level = LoudestBlockDecibels(loud);
  EXPECT_NEAR(level, MixedLevelDecibels(), 1.0);
  EXPECT_GT(level, -16.0);

  const WaveFile muted = PlayTone(-80.0f);
  ASSERT_EQ(muted.skip, "");
  ASSERT_EQ(muted.error, "");
  ASSERT_GE(muted.samples.size(), std::size_t(2 * kFrequency / 5));
  EXPECT_LT(LoudestBlockDecibels(muted), -100.0);
}

}  // namespace
