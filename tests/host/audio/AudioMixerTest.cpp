/*
 * Tests how mixer volumes turn into gain, from one decibel value up to chains of linked groups.
 * The early tests use a mixer alone, setting, reading and clearing its parameters by name. Loading
 * is then tested through the asset store and straight from JSON files, where the error text
 * matters as much as the refusal. The last test writes linked mixers to a temporary folder and
 * asks the audio service for a source's gain through them; they share the engine's store, so
 * changing one affects the groups that feed it.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/platform/Logger.h"

namespace {

// Gain follows 10^(dB/20), so -40 gives 10^-2 = 0.01 and 10 gives 10^0.5 = 3.1623. Both ends are
// cut: -80 and below must give 0, where the formula alone would give 0.0001, ten times the
// tolerance used here. Above 20 the gain stays at 10, so 60 does not give 1000.
TEST(AudioMixer, DecibelsMapToGainWithMinusEightySilent) {
  struct Case {
    float decibels;
    float gain;
  };
  for (const Case& c : {Case{-80.0f, 0.0f}, Case{-120.0f, 0.0f}, Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f},
                        Case{-40.0f, 0.01f}, Case{10.0f, 3.1622777f}, Case{20.0f, 10.0f}, Case{60.0f, 10.0f}})
    EXPECT_NEAR(host::AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-5f) << c.decibels << " dB";
  // Just above the cut the formula still applies: -79.9 dB is about 0.0001, small but not zero.
  EXPECT_GT(host::AudioMixer::DecibelsToGain(-79.9f), 0.0f);
}

TEST(AudioMixer, ExposedParametersAreSetReadAndClearedByName) {
  host::AudioMixer mixer;
  mixer.Expose("Volume", -3.0f);
  float value = 99.0f;
  EXPECT_TRUE(mixer.GetFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, -3.0f);
  EXPECT_TRUE(mixer.SetFloat("Volume", -80.0f));
  EXPECT_FLOAT_EQ(mixer.VolumeGain(), 0.0f);

  EXPECT_FALSE(mixer.SetFloat("volume", 0.0f));  // names are exact
  EXPECT_FALSE(mixer.SetFloat("Volume", std::nanf("")));
  // 99 is put back as a marker, so the check after the failed read proves that the output argument
  // was left alone.
  value = 99.0f;
  EXPECT_FALSE(mixer.GetFloat("Music", value));
  EXPECT_FLOAT_EQ(value, 99.0f);
  EXPECT_TRUE(mixer.GetFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, -80.0f);  // the refused calls changed nothing

  // Clearing drops the -80 set above and brings back the -3 the parameter was exposed with; the
  // parameter itself remains readable.
  EXPECT_TRUE(mixer.ClearFloat("Volume"));
  EXPECT_TRUE(mixer.GetFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, -3.0f);
  EXPECT_FLOAT_EQ(host::AudioMixer().VolumeGain(), 1.0f);  // no "Volume": unity
}

TEST(AudioMixer, LoadsFromTheContentFolderAndRefusesBadFilesNamingThem) {
  host::AssetStore store;
  store.SetContentDir(PIGFARM_TEST_DATA_DIR);
  auto& master = store.Get<host::AudioMixer>("audio/mixers/Master");
  EXPECT_EQ(master.name, "Master");
  float value = 99.0f;
  EXPECT_TRUE(master.GetFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, 0.0f);

  const testing_support::TempDir folder;  // this run's own (other builds may run the same test)
  const auto dir = folder.Path();
  struct Case {
    const char* text;
    const char* error;
  };
  // Syntax, wrong types, unknown keys and out-of-range numbers each have their own message.
  // Columns count from 1: in the 1e999 case the number's first character is the 27th of the line.
  // 1e300 fits a double, so it gets past that check and fails the -1000 to 1000 range instead.
  for (const Case& c : {Case{"{\"parameters\": {\"Volume\": 0", "not valid JSON"},
                        Case{"{\"parameters\": {\"Volume\": \"loud\"}}", "parameter 'Volume' must be a number"},
                        Case{"{\"params\": {}}", "unknown key 'params'"}, Case{"[1]", "expected an object"},
                        Case{"{\"parameters\": [0]}", "\"parameters\" must be an object"},
                        Case{"{\"output\": 3}", "\"output\" must name a mixer asset"},
                        Case{"{\"output\": \"\"}", "\"output\" must name a mixer asset"},
                        Case{"{\"parameters\": {\"Volume\": 1e999}}",
                             "the number 1e999 at line 1, column 27 is beyond the range of double"},
                        Case{"{\"parameters\": {\"Volume\": 1e300}}", "from -1000 to 1000, got 1e+300"}}) {
    const auto file = dir / "Bad.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. Each case overwrites the previous one.
    std::ofstream(file) << c.text;
    try {
      host::AudioMixer::LoadJson(file, "Bad");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the file's path.
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
  }
  EXPECT_THROW(host::AudioMixer::LoadJson(dir / "Missing.json", "Missing"), std::runtime_error);
}

// Groups feed groups: every "Volume" on the way to the master applies to a source; a loop in the
// files is cut with one warning, a group that cannot be found feeds the master.
TEST(AudioMixerGroups, EveryGroupOnTheWayToTheMasterApplies) {
  const testing_support::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "audio/mixers");
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(folder.Path() / "audio/mixers" / name) << text;
  };
  write("Master.json", "{\"parameters\": {\"Volume\": 0}}");
  write("Music.json", "{\"parameters\": {\"Volume\": -6.0206}}");
  write("Tension.json", "{\"parameters\": {\"Volume\": -6.0206}, \"output\": \"audio/mixers/Music\"}");
  write("Ping.json", "{\"parameters\": {\"Volume\": 0}, \"output\": \"audio/mixers/Pong\"}");
  write("Pong.json", "{\"parameters\": {\"Volume\": 0}, \"output\": \"audio/mixers/Ping\"}");
  write("Lost.json", "{\"parameters\": {\"Volume\": -6.0206}, \"output\": \"audio/mixers/Nowhere\"}");
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  host::AudioService audio(host::AudioOutput::None);
  host::Engine engine(log);
  host::AssetStore& store = engine.Assets();
  store.SetContentDir(folder.Path());
  audio.Attach(engine);
  auto& source = engine.CreateObject("Speaker").AddComponent<host::AudioSource>();
  // Points the one source at another mixer and returns its new gain, so the checks below differ
  // only in the route taken.
  const auto gainThrough = [&](const char* mixer) {
    source.output = &store.Get<host::AudioMixer>(std::string("audio/mixers/") + mixer);
    return audio.SourceGain(source);
  };
  EXPECT_NEAR(gainThrough("Music"), 0.5f, 1e-4f);
  // Tension and Music both halve the sound: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(gainThrough("Tension"), 0.25f, 1e-4f);
  store.Get<host::AudioMixer>("audio/mixers/Music").SetFloat("Volume", -80.0f);
  EXPECT_EQ(gainThrough("Tension"), 0.0f);

  EXPECT_NEAR(gainThrough("Ping"), 1.0f, 1e-4f);
  // The loop is walked a second time so that the count below can show its warning is not repeated.
  EXPECT_NEAR(gainThrough("Ping"), 1.0f, 1e-4f);
  EXPECT_NEAR(gainThrough("Lost"), 0.5f, 1e-4f);
  int loops = 0, lost = 0;
  for (const auto& line : log.Captured()) {
    // Each comparison adds 0 or 1, which makes these counts of matching lines.
    loops += line.text.find("feeds a loop of mixer groups") != std::string::npos;
    lost += line.text.find("'Lost' feeds no group") != std::string::npos;
  }
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(lost, 1);
}

}  // namespace
