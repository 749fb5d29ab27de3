#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioReverbZone.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/audio/ReverbPreset.h"
#include "host/audio/SignalMeasures.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"

namespace {

constexpr int kRate = host::AudioService::kLoopbackFrequency;

// A short knock (a raised-cosine pulse of half a millisecond: its energy lies below about 4 kHz,
// where rooms are measured): what a clap or a dropped board is to a room.
std::unique_ptr<host::AudioClip> Click() {
  // A source starts where its voice has got to by the frame it sounds in: the knock comes after
  // the first frame's worth of silence.
  std::vector<std::int16_t> samples(kRate / 5, 0);
  constexpr int kWidth = 22;
  for (int i = 0; i < kWidth; ++i)
    samples[static_cast<std::size_t>(kRate / 10 + i)] =
        static_cast<std::int16_t>(24000 * (0.5 - 0.5 * std::cos(2 * M_PI * (i + 0.5) / kWidth)));
  return host::AudioClip::FromSamples("click", 1, kRate, std::move(samples));
}

// Two seconds of white noise, looped by the tests.
std::unique_ptr<host::AudioClip> Noise() {
  host::Random random;
  random.Seed(7);
  std::vector<std::int16_t> samples(2 * kRate);
  for (auto& sample : samples) sample = static_cast<std::int16_t>(random.Range(-8000.0f, 8000.0f));
  return host::AudioClip::FromSamples("noise", 1, kRate, std::move(samples));
}

// A listener at the origin facing +z, a collision world and a loopback device: the room as heard.
class AudioAcoustics : public ::testing::Test {
 protected:
  explicit AudioAcoustics(host::AudioServiceOptions options = {}) : audio(host::AudioOutput::Loopback, options) {}

  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    physics.Attach(engine);
    audio.Attach(engine);
    master.Expose("Volume", 0.0f);
    audio.SetMasterMixer(&master);
    ears = &engine.CreateObject("Camera").GetTransform();
    ears->GetOwner().AddComponent<host::AudioListener>();
  }

  host::AudioSource& Source(const glm::vec3& at, const host::AudioClip& clip, float spatialBlend = 1.0f) {
    auto& object = engine.CreateObject("Speaker");
    object.GetTransform().SetPosition(at);
    auto& source = object.AddComponent<host::AudioSource>();
    source.playOnAwake = false;
    source.clip = const_cast<host::AudioClip*>(&clip);
    source.spatialBlend = spatialBlend;
    source.minDistance = 10.0f;
    return source;
  }

  host::AudioReverbZone& Zone(const std::string& preset, const glm::vec3& center, const glm::vec3& size) {
    auto& object = engine.CreateObject("Zone " + preset);
    object.GetTransform().SetPosition(center);
    auto& zone = object.AddComponent<host::AudioReverbZone>();
    zone.preset = preset;
    zone.size = size;
    return zone;
  }

  // A box collider (sized before the collision world takes it in).
  host::SceneObject& Box(host::SceneObject& object, const glm::vec3& size) {
    object.SetActive(false);
    object.AddComponent<host::BoxCollider>().size = size;
    object.SetActive(true);
    return object;
  }
  host::SceneObject& Wall(const glm::vec3& center, const glm::vec3& size) {
    auto& object = engine.CreateObject("Wall");
    object.GetTransform().SetPosition(center);
    return Box(object, size);
  }

  // Steps `seconds` of frames, rendering the device as it goes; returns the last frame's sound.
  std::vector<float> Run(double seconds) {
    std::vector<float> last;
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      engine.Step(1.0f / 60);
      last = audio.RenderLoopback(kRate / 60);
    }
    return last;
  }

  // Plays a click from `source` and records `seconds` of what follows (the source's voice lives on
  // in the device while it is recorded, so the tail is the room's alone).
  std::vector<float> RecordClick(host::AudioSource& source, double seconds = 3.0) {
    Run(1.0);  // any crossfade between zones is over
    source.Play();
    engine.Step(1.0f / 60);
    return audio_test::Mono(audio.RenderLoopback(static_cast<int>(seconds * kRate)));
  }

  double MeasuredDecay(const std::vector<float>& recording) {
    const std::size_t onset = audio_test::Onset(recording);
    return audio_test::DecayTime(recording, onset + kRate / 100, kRate);  // after the click itself
  }

  host::Logger log;
  host::PhysicsWorld physics;
  host::AudioService audio;
  host::AudioMixer master;
  host::Engine engine{log};
  host::Transform* ears = nullptr;
};

// Every place's reverb, heard from inside it: the tail of a click decays in the preset's time.
class AudioZoneTail : public AudioAcoustics, public ::testing::WithParamInterface<std::string> {};

TEST_P(AudioZoneTail, AClickInTheZoneRingsForThePresetsDecayTime) {
  ASSERT_TRUE(audio.EffectsActive());
  const host::ReverbPreset* preset = host::ReverbPreset::Find(GetParam());
  ASSERT_NE(preset, nullptr);
  Zone(preset->name, {0, 0, 0}, {20, 10, 20});
  auto click = Click();
  auto& source = Source({0, 0, 2}, *click);
  EXPECT_EQ(audio.SourcePreset(source), preset);
  const double decay = MeasuredDecay(RecordClick(source));
  EXPECT_GE(decay, preset->MinMeasuredDecay()) << preset->name;
  EXPECT_LE(decay, preset->MaxMeasuredDecay()) << preset->name;
}

INSTANTIATE_TEST_SUITE_P(Presets, AudioZoneTail,
                         ::testing::Values("FarmhouseRoom", "FarmhandHouse", "Barn", "YardDay", "YardNight",
                                           "Graveyard"));

TEST_F(AudioAcoustics, TheYardByDayHasNoTailAsLongAsAnyRoomsAndNoZoneIsDry) {
  auto click = Click();
  auto& source = Source({0, 0, 2}, *click);
  auto& zone = Zone("YardDay", {0, 0, 0}, {20, 10, 20});
  const double yard = MeasuredDecay(RecordClick(source));
  double shortestRoom = 1e9;
  for (const char* room : {"FarmhouseRoom", "FarmhandHouse", "Barn"}) {
    zone.preset = room;
    shortestRoom = std::min(shortestRoom, MeasuredDecay(RecordClick(source)));
  }
  EXPECT_LT(yard, 0.75 * shortestRoom);

  // Outside every zone the click is only itself: nothing follows it 50 ms on.
  zone.GetOwner().SetActive(false);
  Run(3.0);  // the last room's tail dies away
  const auto dry = RecordClick(source, 1.0);
  EXPECT_LT(audio_test::TailToHeadDecibels(dry, audio_test::Onset(dry) + kRate / 20), -60.0);
}

TEST_F(AudioAcoustics, AZoneNamingNoKnownPresetIsLoggedAndPlaysDry) {
  auto& zone = Zone("Cathedral", {0, 0, 0}, {20, 10, 20});
  auto click = Click();
  auto& source = Source({0, 0, 2}, *click);
  EXPECT_EQ(audio.ZoneAt({0, 0, 2}), &zone);
  EXPECT_EQ(audio.SourcePreset(source), nullptr);
  source.Play();
  Run(0.5);
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u) << "once";
  EXPECT_EQ(lines.back().level, host::LogLevel::Warning);
  EXPECT_NE(lines.back().text.find("'Zone Cathedral' names no known preset 'Cathedral'"), std::string::npos)
      << lines.back().text;
  EXPECT_NE(lines.back().text.find("FarmhouseRoom"), std::string::npos);
}

// The player's own sounds are 2D: they take the room the listener stands in, and a walk from the
// yard into the house moves them from the yard's reverb to the room's over a short crossfade.
TEST_F(AudioAcoustics, TwoDimensionalSoundsTakeTheListenersRoomAndCrossfadeIntoTheNext) {
  Zone("YardDay", {0, 0, 0}, {200, 20, 200});
  Zone("FarmhouseRoom", {0, 0, 30}, {12, 6, 10});
  auto click = Click();
  auto& steps = Source({0, 0, 0}, *click, 0.0f);
  const double outside = MeasuredDecay(RecordClick(steps));
  EXPECT_EQ(audio.SourcePreset(steps)->name, "YardDay");

  ears->SetPosition({0, 0, 30});
  steps.GetTransform().SetPosition({0, 0, 30});
  EXPECT_EQ(audio.SourcePreset(steps)->name, "FarmhouseRoom");
  Run(1.0);  // the crossfade is over
  const double inside = MeasuredDecay(RecordClick(steps));
  EXPECT_GT(inside, 1.5 * outside);
  EXPECT_GE(inside, host::ReverbPreset::Find("FarmhouseRoom")->MinMeasuredDecay());
}

// A source behind a wall is duller and quieter than the same source through an open doorway, and
// sounds clear again once the door is open.
TEST_F(AudioAcoustics, ASourceBehindAWallIsMuffledAndClearsWhenTheDoorOpens) {
  Wall({-2.0f, 1.0f, 3.0f}, {3.0f, 4.0f, 0.3f});
  Wall({2.0f, 1.0f, 3.0f}, {3.0f, 4.0f, 0.3f});
  host::SceneObject& door = Wall({0.0f, 1.0f, 3.0f}, {1.0f, 4.0f, 0.3f});
  auto noise = Noise();
  auto& source = Source({0, 0, 6}, *noise);
  source.loop = true;
  source.Play();

  const auto measure = [&] {
    Run(1.0);  // the rays see the change and the filter follows it
    const auto sound = audio_test::Mono(audio.RenderLoopback(kRate / 2));
    return std::pair{audio_test::Rms(sound), audio_test::SpectralCentroid(sound, kRate)};
  };
  const auto [closedLevel, closedCentroid] = measure();
  EXPECT_GT(audio.SourceOcclusion(source), 0.95f);

  door.SetActive(false);  // the door swings open
  const auto [openLevel, openCentroid] = measure();
  EXPECT_LT(audio.SourceOcclusion(source), 0.05f);
  EXPECT_LT(closedLevel, 0.6 * openLevel);
  EXPECT_LT(closedCentroid, 0.6 * openCentroid);

  door.SetActive(true);
  const auto [shutLevel, shutCentroid] = measure();
  EXPECT_NEAR(shutLevel, closedLevel, 0.1 * closedLevel);
  door.SetActive(false);
  const auto [reopenedLevel, reopenedCentroid] = measure();
  EXPECT_NEAR(reopenedLevel, openLevel, 0.05 * openLevel);
  EXPECT_NEAR(reopenedCentroid, openCentroid, 0.05 * openCentroid);
}

// The occlusion filter follows the rays smoothly: no jump in the frame the door opens.
TEST_F(AudioAcoustics, OcclusionFollowsSmoothlyAndIgnoresTheSourcesOwnCollider) {
  host::SceneObject& wall = Wall({0.0f, 1.0f, 3.0f}, {6.0f, 4.0f, 0.3f});
  auto noise = Noise();
  auto& source = Source({0, 0, 6}, *noise);
  Box(source.GetOwner(), glm::vec3(1.0f));  // a stove, a pot
  source.loop = true;
  source.Play();
  Run(1.0);
  EXPECT_GT(audio.SourceOcclusion(source), 0.95f);
  wall.SetActive(false);
  std::vector<float> seen;
  for (int frame = 0; frame < 40; ++frame) {
    Run(1.0 / 60);
    seen.push_back(audio.SourceOcclusion(source));
  }
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_LE(seen[i], seen[i - 1] + 1e-6f);
    EXPECT_LT(seen[i - 1] - seen[i], 0.2f) << "frame " << i;
  }
  EXPECT_LT(seen.back(), 0.05f);
}

// With effects off (as on a device without EFX) everything plays dry, walls only lower the level,
// and the log says so once.
class AudioDryAcoustics : public AudioAcoustics {
 protected:
  AudioDryAcoustics() : AudioAcoustics({.effects = false}) {}
};

TEST_F(AudioDryAcoustics, EverythingPlaysDryAndTheLogSaysSoOnce) {
  EXPECT_FALSE(audio.EffectsActive());
  Zone("Barn", {0, 0, 0}, {20, 10, 20});
  auto click = Click();
  auto& source = Source({0, 0, 2}, *click);
  const auto recording = RecordClick(source, 1.0);
  EXPECT_LT(audio_test::TailToHeadDecibels(recording, audio_test::Onset(recording) + kRate / 20), -60.0);

  Wall({0.0f, 1.0f, 1.0f}, {6.0f, 4.0f, 0.3f});
  auto noise = Noise();
  auto& behind = Source({0, 0, 6}, *noise);
  behind.loop = true;
  behind.Play();
  Run(1.0);
  const double level = audio_test::Rms(audio_test::Mono(audio.RenderLoopback(kRate / 4)));
  EXPECT_GT(level, 0.01);

  int lines = 0;
  for (const auto& line : log.Captured())
    if (line.text.find("no EFX effects") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// Head-related rendering (for headphones): a source to one side reaches the far ear later and
// duller than the near one, which plain panning does not do; it can be switched at run time.
TEST(AudioHrtf, ASourceToOneSideReachesTheFarEarLaterWithHrtfOn) {
  host::Logger log;
  log.SetEcho(false);
  host::AudioService audio(host::AudioOutput::Loopback, {.hrtf = true});
  host::Engine engine(log);
  audio.Attach(engine);
  host::AudioMixer master;
  master.Expose("Volume", 0.0f);
  audio.SetMasterMixer(&master);
  engine.CreateObject("Camera").AddComponent<host::AudioListener>();
  if (!audio.HrtfActive()) GTEST_SKIP() << "this OpenAL Soft has no HRTF data set";
  auto noise = Noise();
  auto& object = engine.CreateObject("Speaker");
  object.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});  // to the right
  auto& source = object.AddComponent<host::AudioSource>();
  source.playOnAwake = false;
  source.clip = noise.get();
  source.spatialBlend = 1.0f;
  source.minDistance = 10.0f;
  source.loop = true;
  source.Play();
  const auto listen = [&] {
    for (int i = 0; i < 20; ++i) {
      engine.Step(1.0f / 60);
      audio.RenderLoopback(kRate / 60);
    }
    const auto sound = audio.RenderLoopback(kRate / 4);
    return std::pair{audio_test::Channel(sound, 0), audio_test::Channel(sound, 1)};
  };
  const auto [hrtfLeft, hrtfRight] = listen();
  const int hrtfLag = audio_test::BestLag(hrtfRight, hrtfLeft, 60);  // the left ear lags
  EXPECT_GE(hrtfLag, 10) << "about 0.6 ms between the ears";
  EXPECT_LT(audio_test::SpectralCentroid(hrtfLeft, kRate), audio_test::SpectralCentroid(hrtfRight, kRate));

  ASSERT_TRUE(audio.SetHrtf(false));
  EXPECT_FALSE(audio.HrtfActive());
  const auto [panLeft, panRight] = listen();
  EXPECT_GT(std::abs(audio_test::BestLag(panRight, panLeft, 60) - hrtfLag), 5) << "panning delays neither ear";
  EXPECT_GT(audio_test::Rms(panRight), audio_test::Rms(panLeft));
  ASSERT_TRUE(audio.SetHrtf(true));
  EXPECT_TRUE(audio.HrtfActive());
}

}  // namespace
