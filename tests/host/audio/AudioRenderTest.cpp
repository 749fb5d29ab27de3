/*
 * Plays sources through the audio service and measures the sound that comes out, instead of
 * trusting the sources' own state. The fixture joins an engine, a loopback service, a master
 * mixer, a listener and a two-second tone. Two clocks are at work: engine steps advance the
 * sources and pass changes on to the device, while rendering pulls samples from it, so a test has
 * to do both to hear a change. Clips made in memory, clips from files and streamed clips are
 * covered. A last test, outside the fixture, opens the default device and must pass with or
 * without sound hardware.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <memory>
#include <vector>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/audio/OpenAlStream.h"
#include "host/platform/Logger.h"
#include "tools/soundgen/Signal.h"
#include "tools/soundgen/WavFile.h"

namespace {

// Sound rendered through OpenAL Soft's loopback device: what a player would hear.
class AudioRender : public ::testing::Test {
 protected:
  struct Levels {
    double left = 0.0;
    double right = 0.0;
  };

  // The master mixer is set explicitly here, so the tests can change the volume without a mixer
  // asset or a content folder.
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    audio.Attach(engine);
    master.Expose("Volume", 0.0f);
    audio.SetMasterMixer(&master);
    // Two seconds of mono sound at the device's own rate. 440 Hz fits 880 whole cycles into it, so
    // a looping source has no jump at the seam; 16384 is half of the 16-bit range.
    std::vector<std::int16_t> samples(2 * host::AudioService::kLoopbackFrequency);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(
          16384 * std::sin(2 * M_PI * 440 * double(i) / host::AudioService::kLoopbackFrequency));
    tone = host::AudioClip::FromSamples("tone", 1, host::AudioService::kLoopbackFrequency, std::move(samples));
    ears = &engine.CreateObject("Camera").GetTransform();
    ears->GetOwner().AddComponent<host::AudioListener>();
  }

  // Makes a source that stays quiet until a test starts it. The clip is a plain pointer into the
  // fixture, which keeps ownership.
  host::AudioSource& Source(const glm::vec3& at) {
    auto& object = engine.CreateObject("Speaker");
    object.GetTransform().SetPosition(at);
    auto& source = object.AddComponent<host::AudioSource>();
    source.playOnAwake = false;
    source.clip = tone.get();
    return source;
  }

  // Root mean square of each channel over the next `frames` frames (a tenth of a second by default).
  Levels Render(int frames = host::AudioService::kLoopbackFrequency / 10) {
    // The output is interleaved stereo: frame i has its left sample at 2 * i and its right one at
    // 2 * i + 1.
    const std::vector<float> out = audio.RenderLoopback(frames);
    Levels levels;
    for (int i = 0; i < frames; ++i) {
      levels.left += double(out[2 * i]) * out[2 * i];
      levels.right += double(out[2 * i + 1]) * out[2 * i + 1];
    }
    levels.left = std::sqrt(levels.left / frames);
    levels.right = std::sqrt(levels.right / frames);
    return levels;
  }
  // Applies changes (one frame), lets OpenAL's gain ramps settle, then measures.
  Levels Settled() {
    engine.Step(1.0f / 60);
    // This first tenth of a second is thrown away, as it may still hold the change from the old
    // gain to the new one.
    Render();
    return Render();
  }

  // Members are destroyed in reverse order, so the engine goes first, while the tone, mixer,
  // service and log it was used with still exist. Keep the engine below them.
  host::Logger log;
  host::AudioService audio{host::AudioOutput::Loopback};
  host::AudioMixer master;
  std::unique_ptr<host::AudioClip> tone;
  host::Engine engine{log};
  host::Transform* ears = nullptr;
};

// A half-scale sine has a root mean square of 0.5 / sqrt(2) = 0.354, and centre panning takes off
// another factor of sqrt(2).
constexpr double kAudible = 0.05;  // a half-scale tone panned to the middle gives about 0.25
constexpr double kSilent = 1e-4;

TEST_F(AudioRender, APlayedToneIsAudibleAndTheMasterAtMinusEightyDecibelsSilencesIt) {
  // Stops the test at once without a device, since there would be nothing to measure.
  ASSERT_TRUE(audio.HasDevice());
  auto& source = Source({0.0f, 0.0f, 3.0f});
  source.loop = true;
  source.Play();
  Levels playing = Settled();
  EXPECT_GT(playing.left, kAudible);
  EXPECT_GT(playing.right, kAudible);
  EXPECT_NEAR(playing.left, playing.right, 1e-3);  // 2D: in the middle

  master.SetFloat("Volume", -80.0f);
  Levels muted = Settled();
  EXPECT_LT(muted.left, kSilent);
  EXPECT_LT(muted.right, kSilent);

  // -6.0206 dB is a gain of 0.5, so the level is compared with half of the one measured at 0 dB,
  // within 2% of that first level.
  master.SetFloat("Volume", -6.0206f);
  Levels half = Settled();
  EXPECT_NEAR(half.left, playing.left / 2, playing.left * 0.02);

  source.Stop();
  Levels stopped = Settled();
  EXPECT_LT(stopped.left, kSilent);
}

TEST_F(AudioRender, AThreeDimensionalSourceIsHeardFromItsSide) {
  auto& source = Source({5.0f, 0.0f, 0.0f});  // to the right of a listener facing +z
  source.spatialBlend = 1.0f;
  // At 5 units the source is inside its minimum distance of 10, so distance takes nothing off and
  // the left-right difference comes from direction.
  source.minDistance = 10.0f;
  source.loop = true;
  source.Play();
  Levels right = Settled();
  EXPECT_GT(right.right, kAudible);
  EXPECT_GT(right.right, 2 * right.left);

  ears->SetRotation(host::EulerToQuat({0.0f, 180.0f, 0.0f}));  // turn round: now on the left
  Levels turned = Settled();
  EXPECT_GT(turned.left, 2 * turned.right);
}

TEST_F(AudioRender, AOneShotFallsSilentWhenItsClipEnds) {
  auto& source = Source({0.0f, 0.0f, 0.0f});
  source.PlayOneShot(tone.get());
  EXPECT_GT(Settled().left, kAudible);
  // Steps alone move the source on; nothing is rendered here. The device has played only about 0.2
  // seconds of the tone, so the silence checked below comes from the voice being stopped, not from
  // the device running out of samples.
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);  // two seconds: the clip's length
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(Settled().left, kSilent);
}

// Clips from files are read when they first sound; a long one streams (the device holds a few short
// buffers of it, and only while it plays), a short one's samples stay for its next play; a file gone
// since loading leaves its clip silent.
TEST_F(AudioRender, FileClipsAreReadWhenTheySoundAndLongOnesStreamWhileTheyPlay) {
  // The process id keeps runs that share the temporary folder from overwriting each other's files.
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("audio-render-" + std::to_string(::getpid()));
  const auto tone = [](double seconds) {
    return soundgen::Synthesize(seconds, [](double t) { return 0.5 * std::sin(2 * M_PI * 440 * t); });
  };
  soundgen::WriteWav(dir / "long.wav", tone(8.0));
  soundgen::WriteWav(dir / "short.wav", tone(0.5));
  soundgen::WriteWav(dir / "gone.wav", tone(0.5));
  auto longClip = host::AudioClip::LoadWav(dir / "long.wav", "long");
  auto shortClip = host::AudioClip::LoadWav(dir / "short.wav", "short");
  auto goneClip = host::AudioClip::LoadWav(dir / "gone.wav", "gone");
  // Removed after loading but before the first play, so the failure can only show up when the clip
  // should sound.
  std::filesystem::remove(dir / "gone.wav");
  EXPECT_EQ(longClip->FrameCount(), 8u * soundgen::kSampleRate);
  // Loading has put nothing on the device yet, even though the frame counts are already known.
  EXPECT_EQ(audio.DeviceBufferBytes(), 0u);

  auto& source = Source({0.0f, 0.0f, 0.0f});
  source.clip = longClip.get();
  source.loop = true;
  source.Play();
  EXPECT_GT(Settled().left, kAudible);
  // Buffers times frames per chunk times two bytes for a 16-bit mono sample: the size of the
  // stream's window, whatever the clip's length.
  const std::size_t streamBytes = host::OpenAlStream::kBuffers *
                                  static_cast<std::size_t>(host::OpenAlStream::kChunkSeconds * soundgen::kSampleRate) *
                                  2;
  EXPECT_EQ(audio.DeviceBufferBytes(), streamBytes);
  source.Stop();
  source.PlayOneShot(shortClip.get());
  EXPECT_GT(Settled().left, kAudible);
  // The stream's buffers are gone and the short clip is held whole, at two bytes a frame.
  EXPECT_EQ(audio.DeviceBufferBytes(), shortClip->FrameCount() * 2);
  // One second is past the end of the half-second clip, yet its buffer must stay for the next
  // play.
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(audio.DeviceBufferBytes(), shortClip->FrameCount() * 2);

  source.PlayOneShot(goneClip.get());
  EXPECT_LT(Settled().left, kSilent);
  const auto lines = log.Captured();
  // One line for the whole test: the other clips log nothing, and the missing file warns once
  // although two renders follow it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, host::LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("gone.wav"), std::string::npos) << lines[0].text;
  std::filesystem::remove_all(dir);
}

// A streamed clip plays its parts in order and, looping, starts again after its end: an 8-second clip
// of a tone, then silence, measured as it plays.
TEST_F(AudioRender, AStreamedClipPlaysInOrderAndLoops) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("audio-stream-" + std::to_string(::getpid()));
  soundgen::WriteWav(dir / "half.wav", soundgen::Synthesize(8.0, [](double t) {
                       return t < 4.0 ? 0.5 * std::sin(2 * M_PI * 440 * t) : 0.0;
                     }));
  auto clip = host::AudioClip::LoadWav(dir / "half.wav", "half");
  auto& source = Source({0.0f, 0.0f, 0.0f});
  source.clip = clip.get();
  source.loop = true;
  source.Play();
  std::vector<double> heard;  // each second's loudness, measured half-way through it
  // Each step renders the sixtieth of a second it advances, which keeps the device and the
  // source's clock together.
  constexpr int kFramesPerStep = host::AudioService::kLoopbackFrequency / 60;
  // Eleven seconds run three past the clip's end, enough to hear the tone come back after the
  // wrap.
  for (int step = 0; step < 60 * 11; ++step) {
    engine.Step(1.0f / 60);
    const Levels levels = Render(kFramesPerStep);
    // Steps 30, 90 and so on up to 630 give eleven readings, each well away from the edges between
    // tone and silence.
    if (step % 60 == 30) heard.push_back(levels.left);
  }
  ASSERT_EQ(heard.size(), 11u);
  for (int second = 0; second < 11; ++second) {
    // Seconds 0 to 3 are tone, 4 to 7 silence, and 8 to 10 are tone again because 8 % 8 = 0.
    const bool tone = second % 8 < 4;
    if (tone)
      EXPECT_GT(heard[second], kAudible) << "second " << second;
    else
      EXPECT_LT(heard[second], kSilent) << "second " << second;
  }
  EXPECT_TRUE(log.Captured().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(AudioDevice, TheDefaultDeviceOrItsAbsenceKeepsTheSameSourceState) {
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  host::AudioService audio(host::AudioOutput::DefaultDevice);
  host::Engine engine(log);
  audio.Attach(engine);
  // A machine without sound hardware is a normal case: one plain log line rather than a warning,
  // an empty device name, and an exception from rendering, which needs a loopback device.
  if (!audio.HasDevice()) {
    EXPECT_EQ(
        log.Captured(),
        (std::vector<host::LogLine>{{host::LogLevel::Plain, "audio: no sound device found; sounds play silently"}}));
    EXPECT_EQ(audio.DeviceName(), "");
    EXPECT_THROW(audio.RenderLoopback(10), std::logic_error);
  }
  // 4000 samples at 8000 a second last 0.5 seconds, or 30 steps. The one-shot must still play
  // after 29 and end on the 30th, with or without a device.
  auto clip = host::AudioClip::FromSamples("beep", 1, 8000, std::vector<std::int16_t>(4000, 500));
  auto& source = engine.CreateObject("Speaker").AddComponent<host::AudioSource>();
  source.PlayOneShot(clip.get());
  for (int i = 0; i < 29; ++i) engine.Step(1.0f / 60);
  EXPECT_TRUE(source.IsPlaying());
  engine.Step(1.0f / 60);
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
