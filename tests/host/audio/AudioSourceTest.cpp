/*
 * Tests the state of audio sources without a sound device: which voices play, how far they have
 * got, what gain applies and which events and warnings come out. The fixture connects an engine,
 * an event stream and an audio service with no output, and time moves only when a test steps the
 * engine by sixtieths of a second. Clip lengths are chosen so that ends fall on a known frame: 0.5
 * seconds is 30 frames. Parameterised tests cover pitch, looping and gain, and the last test loads
 * a scene to check sources set up from data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"

namespace {

using json = nlohmann::ordered_json;

// A world with the audio service attached and no device, as in headless runs.
class AudioSourceWorld : public ::testing::Test {
 protected:
  // Log lines and events are captured instead of echoed, because the tests count and compare them.
  // The service has to be attached before sources are created and played.
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    events.SetCapture(true);
    audio.Attach(engine);
    engine.Assets().SetContentDir(PIGFARM_TEST_DATA_DIR);
  }

  // Builds a mono clip at 8000 samples a second, so 0.5 seconds is 4000 frames. Its constant
  // samples are never heard; just the length matters. The vector holds pointers, so references
  // returned earlier stay valid as it grows.
  host::AudioClip& Clip(const std::string& name, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * 8000);
    clips.push_back(host::AudioClip::FromSamples(name, 1, 8000, std::vector<std::int16_t>(frames, 1000)));
    return *clips.back();
  }
  // The object's name is what the sound events report as their source. Play-on-awake is turned off
  // so that a test decides when the first sound starts.
  host::AudioSource& Source(const std::string& name, host::AudioClip* clip) {
    auto& source = engine.CreateObject(name).AddComponent<host::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    return source;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(1.0f / 60);
  }
  // The "sound" events so far, without their t/frame/type keys.
  std::vector<json> Sounds() const {
    std::vector<json> out;
    // Each event is copied, so removing keys leaves the captured stream as it was and the method
    // can be called again.
    for (json event : events.Captured())
      if (event["type"] == "sound") {
        event.erase("t");
        event.erase("frame");
        event.erase("type");
        out.push_back(event);
      }
    return out;
  }
  int Warnings() const {
    int count = 0;
    for (const auto& line : log.Captured()) count += line.level == host::LogLevel::Warning;
    return count;
  }

  host::Logger log;
  host::EventStream events;
  host::AudioService audio{host::AudioOutput::None};
  host::Engine engine{log, &events};
  std::vector<std::unique_ptr<host::AudioClip>> clips;
};

TEST_F(AudioSourceWorld, PlayLastsTheClipLengthInRealTimeEvenWhileTheGameIsPaused) {
  auto& source = Source("Radio", &Clip("tone", 0.5));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // The source must run on real time: with the time scale at 0 the game stands still, but 29 steps
  // still move playback to 29 / 60 = 0.483 seconds, and the 30th reaches the end.
  engine.Time().SetTimeScale(0.0f);
  Frames(29);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 29.0 / 60, 1e-4);
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  // With no main voice left, the playback time reads 0 rather than the clip's length.
  EXPECT_EQ(source.PlaybackTime(), 0.0f);
  EXPECT_TRUE(source.Voices().empty());
}

struct RateCase {
  const char* name;
  float pitch;
  bool loop;
  int frames;
  bool playing;
  double time;  // of the main voice after `frames`
  // GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
  friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

class AudioSourceRates : public AudioSourceWorld, public ::testing::WithParamInterface<RateCase> {};

// The position is frames / 60 * pitch, wrapped at the clip's 0.5 seconds when looping and 0 once a
// clip that does not loop has ended.
TEST_P(AudioSourceRates, PitchScalesPlayTimeAndLoopKeepsPlaying) {
  const RateCase& c = GetParam();
  auto& source = Source("Radio", &Clip("tone", 0.5));
  source.pitch = c.pitch;
  source.loop = c.loop;
  source.Play();
  Frames(c.frames);
  EXPECT_EQ(source.IsPlaying(), c.playing);
  EXPECT_NEAR(source.PlaybackTime(), c.time, 1e-4);
}

// Worked through: 14 frames at pitch 2 reach 28 / 60 = 0.467, and the 15th reaches 0.5 and ends
// it. At pitch 0.5, 59 frames reach only 0.492. The first loop has run 1.25 seconds, which wraps
// to 0.25; the second has run 250 * 2 / 60 = 8.333, which wraps to 0.333.
INSTANTIATE_TEST_SUITE_P(
    Voices, AudioSourceRates,
    ::testing::Values(RateCase{"DoublePitchPlaysOnAtFourteenFrames", 2.0f, false, 14, true, 28.0 / 60},
                      RateCase{"DoublePitchEndsAtFifteenFrames", 2.0f, false, 15, false, 0.0},
                      RateCase{"HalfPitchPlaysOnPastTheClipLength", 0.5f, false, 59, true, 59.0 / 120},
                      RateCase{"LoopWrapsAround", 1.0f, true, 75, true, 0.25},
                      RateCase{"LoopAtDoublePitch", 2.0f, true, 250, true, 1.0 / 3}));

TEST_F(AudioSourceWorld, OneShotsOverlapOnTheirOwnVoicesAndStopEndsThemAll) {
  auto& tone = Clip("tone", 0.5);
  auto& blip = Clip("blip", 1.0);
  auto& source = Source("Player", &tone);
  source.PlayOneShot(&blip);
  Frames(10);
  source.PlayOneShot(&blip, 0.5f);
  source.Play();
  // The main voice started last but is listed first; the one-shots follow in the order they were
  // played, so index 2 is the one at half volume.
  ASSERT_EQ(source.Voices().size(), 3u);
  EXPECT_FALSE(source.Voices()[0].oneShot);  // the main voice comes first
  EXPECT_EQ(source.Voices()[0].clip.Get(), &tone);
  EXPECT_FLOAT_EQ(source.Voices()[2].volumeScale, 0.5f);

  Frames(30);  // the main voice ends
  EXPECT_EQ(source.Voices().size(), 2u);
  Frames(20);  // the first one-shot ends after 60 frames
  ASSERT_EQ(source.Voices().size(), 1u);
  // The second one-shot started 10 frames in and has had 30 + 20 = 50 frames, so it is at 50 / 60
  // of its one second.
  EXPECT_NEAR(source.Voices()[0].position, 50.0 / 60, 1e-4);
  EXPECT_TRUE(source.IsPlaying());

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.Voices().empty());

  // Forty overlapping plays go past the limit, and the number of voices must stop exactly there.
  for (int i = 0; i < 40; ++i) source.PlayOneShot(&blip);
  EXPECT_EQ(source.Voices().size(), host::AudioSource::kMaxOneShots);
}

TEST_F(AudioSourceWorld, EveryPlayEmitsASoundEvent) {
  auto& source = Source("Player", &Clip("door", 0.5));
  source.volume = 0.8f;
  source.pitch = 0.9f;
  source.Play();
  source.PlayOneShot(&Clip("slop", 0.5), 0.5f);
  source.volume = 3.0f;  // counts as 1
  source.PlayOneShot(&Clip("dig", 0.5));
  // The event's volume is the source's volume, limited to 1, times the one-shot's scale: 0.8 * 0.5
  // = 0.4. Numbers are compared exactly, and 0.8f widened to double is not 0.8, so events must
  // carry rounded values. Ordered JSON also compares the order of the keys.
  EXPECT_EQ(Sounds(),
            (std::vector<json>{
                json{{"clip", "door"}, {"volume", 0.8}, {"pitch", 0.9}, {"source", "Player"}, {"oneShot", false}},
                json{{"clip", "slop"}, {"volume", 0.4}, {"pitch", 0.9}, {"source", "Player"}, {"oneShot", true}},
                json{{"clip", "dig"}, {"volume", 1.0}, {"pitch", 0.9}, {"source", "Player"}, {"oneShot", true}}}));
}

TEST_F(AudioSourceWorld, DisabledSourcesAndMissingClipsWarnAndPlayNothing) {
  auto& tone = Clip("tone", 0.5);
  auto& source = Source("Fire", &tone);
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(&tone);
  source.SetEnabled(true);
  source.clip = nullptr;
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Sounds().empty());
  // One warning for each refused call: two while disabled, then two without a clip.
  EXPECT_EQ(Warnings(), 4);

  // Deactivating stops the source; a play-on-awake source starts again when it comes back.
  source.clip = &tone;
  source.loop = true;
  source.playOnAwake = true;
  source.Play();
  source.GetOwner().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.GetOwner().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  // One event from the explicit play and one from the restart on reactivation; the refused calls
  // above added none.
  EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(AudioSourceWorld, PauseHoldsEveryVoiceWhereItIs) {
  auto& source = Source("Radio", &Clip("tone", 0.5));
  source.Play();
  Frames(10);
  source.Pause();
  // Sixty frames would be twice the clip's length, but the position has to stay at 10 / 60. A
  // paused source reports that it is not playing, though its voice is kept.
  Frames(60);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 10.0 / 60, 1e-4);
  source.UnPause();
  // 10 frames before the pause and 19 after make 29, so the voice has one frame left.
  Frames(19);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceWorld, ANewClipEndsTheMainVoiceButNotOneShots) {
  auto& source = Source("Ambience", &Clip("day", 2.0));
  source.Play();
  source.PlayOneShot(&Clip("sting", 2.0));
  source.clip = &Clip("night", 2.0);
  // Both old clips last 2 seconds, so after one frame neither can have ended by itself; the main
  // voice is gone because its clip was replaced.
  Frames(1);
  ASSERT_EQ(source.Voices().size(), 1u);
  EXPECT_TRUE(source.Voices()[0].oneShot);
}

struct GainCase {
  const char* name;
  float volume;
  bool mute;
  float spatialBlend;
  host::AudioRolloff rolloff;
  float minDistance;
  float maxDistance;
  float distance;  // from the listener
  float outputDb;  // "Volume" of the source's own output mixer; NAN: none
  float gain;
  friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }
};

class AudioSourceGains : public AudioSourceWorld, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioSourceGains, FollowVolumeMuteOutputMixerAndDistanceFromTheListener) {
  const GainCase& c = GetParam();
  auto& ears = engine.CreateObject("Camera");
  // The listener is placed away from the origin, so a gain worked out from the source's position
  // alone would not match the expected one.
  ears.GetTransform().SetPosition({10.0f, 2.0f, -5.0f});
  ears.AddComponent<host::AudioListener>();
  auto& source = Source("Pig", &Clip("oink", 1.0));
  source.GetTransform().SetPosition({10.0f, 2.0f, -5.0f + c.distance});
  source.volume = c.volume;
  source.mute = c.mute;
  source.spatialBlend = c.spatialBlend;
  source.rolloffMode = c.rolloff;
  source.minDistance = c.minDistance;
  source.maxDistance = c.maxDistance;
  host::AudioMixer group;
  group.Expose("Volume", std::isnan(c.outputDb) ? 0.0f : c.outputDb);
  // NAN marks a case with no output mixer. It has to be tested with isnan, as NAN never compares
  // equal, even to itself.
  if (!std::isnan(c.outputDb)) source.output = &group;
  EXPECT_NEAR(audio.SourceGain(source), c.gain, 1e-5f);
}

constexpr auto Log = host::AudioRolloff::Logarithmic;
constexpr auto Lin = host::AudioRolloff::Linear;

// Logarithmic gain is min / distance, held at 1 inside the minimum and no longer falling past the
// maximum: 1 / 4 = 0.25, and at 20 with a maximum of 10 it stays 1 / 10. Linear gain is (max -
// distance) / (max - min), so (11 - 6) / 10 = 0.5. A half blend averages flat and distance gain:
// 0.5 * 1 + 0.5 * 0.25 = 0.625. An output at -6.0206 dB halves 0.8 to 0.4.
INSTANTIATE_TEST_SUITE_P(
    Levels, AudioSourceGains,
    ::testing::Values(GainCase{"TwoDimensionalIgnoresDistance", 0.5f, false, 0.0f, Log, 1, 500, 300, NAN, 0.5f},
                      GainCase{"MuteSilences", 1.0f, true, 0.0f, Log, 1, 500, 0, NAN, 0.0f},
                      GainCase{"VolumeAboveOneCountsAsOne", 2.0f, false, 0.0f, Log, 1, 500, 0, NAN, 1.0f},
                      GainCase{"LogarithmicInsideMinDistance", 1.0f, false, 1.0f, Log, 2, 500, 1.5f, NAN, 1.0f},
                      GainCase{"LogarithmicFallsAsMinOverDistance", 1.0f, false, 1.0f, Log, 1, 500, 4, NAN, 0.25f},
                      GainCase{"LogarithmicStopsFadingAtMaxDistance", 1.0f, false, 1.0f, Log, 1, 10, 20, NAN, 0.1f},
                      GainCase{"LinearHalfWay", 1.0f, false, 1.0f, Lin, 1, 11, 6, NAN, 0.5f},
                      GainCase{"LinearSilentBeyondMaxDistance", 1.0f, false, 1.0f, Lin, 1, 11, 12, NAN, 0.0f},
                      GainCase{"HalfBlendMixesTwoAndThreeDimensional", 1.0f, false, 0.5f, Log, 1, 500, 4, NAN, 0.625f},
                      GainCase{"OutputMixerScalesItsSources", 0.8f, false, 0.0f, Log, 1, 500, 0, -6.0206f, 0.4f},
                      GainCase{"SilentOutputMixer", 1.0f, false, 0.0f, Log, 1, 500, 0, -80.0f, 0.0f}));

TEST_F(AudioSourceWorld, MasterMixerVolumeIsTheMasterGain) {
  host::AudioMixer master;
  master.Expose("Volume", 0.0f);
  audio.SetMasterMixer(&master);
  EXPECT_FLOAT_EQ(audio.MasterGain(), 1.0f);
  master.SetFloat("Volume", -80.0f);
  EXPECT_FLOAT_EQ(audio.MasterGain(), 0.0f);
  // Unlike a source's volume, the master may amplify: 10 dB is a gain of about 3.16.
  master.SetFloat("Volume", 10.0f);
  EXPECT_NEAR(audio.MasterGain(), 3.1622777f, 1e-5f);

  audio.SetMasterMixer(nullptr);  // back to the asset
  auto& asset = engine.Assets().Get<host::AudioMixer>(host::AudioService::kMasterMixerName);
  // Addresses are compared, so the service must use the store's own mixer and not a copy with
  // equal values.
  EXPECT_EQ(&audio.MasterMixer(), &asset);
}

TEST_F(AudioSourceWorld, SceneSourcesPlayOnAwakeWithTheirFields) {
  engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
  engine.LoadSceneNow(PIGFARM_TEST_DATA_DIR "/audio/AudioScene.json");
  host::AudioSource* radio = nullptr;
  host::AudioSource* quiet = nullptr;
  for (host::SceneObject* object : engine.Objects()) {
    if (object->name == "Radio") radio = object->GetComponent<host::AudioSource>();
    if (object->name == "Quiet") quiet = object->GetComponent<host::AudioSource>();
  }
  // Both pointers are used below, so the test stops here if the scene lacks either object or its
  // source.
  ASSERT_TRUE(radio && quiet);
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_EQ(radio->rolloffMode, host::AudioRolloff::Linear);
  // Volume 0.5, linear fade half way to maxDistance; its output is the master, which is not applied twice.
  engine.Assets().Get<host::AudioMixer>("audio/mixers/Master").SetFloat("Volume", -6.0206f);
  // The master's 0.5 shows up in the master gain alone. Counted in the source's gain as well, it
  // would give 0.125 here instead of 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(audio.SourceGain(*radio), 0.25f, 1e-5f);
  EXPECT_NEAR(audio.MasterGain(), 0.5f, 1e-5f);
  Frames(60);
  EXPECT_TRUE(radio->IsPlaying());  // looped
  // A single event after a second of looping: starting again at the clip's end is not a new play,
  // and the quiet source never started.
  EXPECT_EQ(Sounds(),
            (std::vector<json>{
                json{{"clip", "tone"}, {"volume", 0.5}, {"pitch", 1.0}, {"source", "Radio"}, {"oneShot", false}}}));
}

}  // namespace
