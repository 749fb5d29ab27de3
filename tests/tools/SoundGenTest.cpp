#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/AssetStore.h"
#include "host/audio/AudioClip.h"
#include "support/NameList.h"
#include "support/TempDir.h"
#include "tools/clipreport/ClipReport.h"
#include "tools/soundgen/ClipCatalog.h"
#include "tools/soundgen/Loudness.h"

namespace {

using testing_support::ReadFile;

TEST(SoundGen, CatalogueMatchesTheBuildsListOfClips) {
  const std::set<std::string> listed = testing_support::ReadNameList(PIGFARM_CLIP_NAMES_FILE);
  std::set<std::string> made;
  for (const soundgen::ClipRecipe& clip : soundgen::Catalog()) {
    EXPECT_TRUE(made.insert(clip.name).second) << "twice: " << clip.name;
    EXPECT_TRUE(host::AssetStore::IsPlainName(clip.name)) << clip.name;
    EXPECT_FALSE(clip.description.empty()) << clip.name;
  }
  EXPECT_EQ(listed, made) << "run pigfarm_soundgen --list > tools/soundgen/ClipNames.txt";
}

// One run of the generator's library: every clip is written, loads through the game's clip loader
// from a second content folder, and sounds as meant; the bytes equal those of the build's run.
TEST(SoundGen, WritesEveryClipAsAPlayableReproducibleWav) {
  testing_support::TempDir out;
  std::size_t written = 0;
  soundgen::WriteAll(out.Path(), [&written](const soundgen::ClipRecipe&) { ++written; });
  ASSERT_EQ(written, soundgen::Catalog().size());

  host::AssetStore store;
  store.SetContentDir(PIGFARM_SOURCE_CONTENT_DIR);
  store.AddContentDir(out.Path());
  for (const soundgen::ClipRecipe& recipe : soundgen::Catalog()) {
    SCOPED_TRACE(recipe.name);
    const std::filesystem::path file = out.Path() / (recipe.name + ".wav");
    const std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes[34], 16) << "16-bit samples";
    EXPECT_TRUE(bytes == ReadFile(std::filesystem::path(PIGFARM_GENERATED_CONTENT_DIR) / (recipe.name + ".wav")))
        << "differs from the build's run";

    const host::AudioClip& clip = store.Get<host::AudioClip>(recipe.name);
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_EQ(clip.Frequency(), 44100);
    EXPECT_EQ(clip.FrameCount(), static_cast<std::size_t>(std::lround(recipe.seconds * 44100)));
    const std::vector<std::int16_t> samples = clip.ReadSamples();
    // At its kind's loudness (or an effect at its own true peak), never clipped, a loop without a click.
    const soundgen::ClipKind kind = soundgen::KindOf(recipe.name);
    const clipreport::ClipMeasures measures = clipreport::Measure(file, recipe.name, kind, recipe.loop);
    EXPECT_TRUE(measures.problems.empty()) << (measures.problems.empty() ? "" : measures.problems.front());
    if (!soundgen::TargetFor(kind).byLoudness) {
      EXPECT_NEAR(measures.truePeakDb, std::min(soundgen::Decibels(recipe.peak), -1.0), 0.1);
    }
    if (!recipe.loop) {
      EXPECT_LT(std::abs(int(samples.back())), 64) << "a one-shot ends in silence";
    }
  }
  store.Clear();
}

// The meter against the standard's own reference: a 1 kHz tone at full scale reads -3.01 LUFS, and
// every 6 dB down reads 6 dB less; the gates drop silence.
TEST(Loudness, ReadsTheReferenceToneAndGatesSilence) {
  const auto tone = [](double seconds, double level) {
    return soundgen::Synthesize(seconds, [=](double t) { return level * std::sin(2 * M_PI * 1000 * t); });
  };
  EXPECT_NEAR(soundgen::IntegratedLoudness(tone(3.0, 1.0), false), -3.01, 0.05);
  EXPECT_NEAR(soundgen::IntegratedLoudness(tone(3.0, 0.5), true), -9.03, 0.05);
  soundgen::Signal gap = tone(2.0, 0.5);
  gap.resize(gap.size() * 3, 0.0f);                                   // four seconds of silence after it
  EXPECT_NEAR(soundgen::IntegratedLoudness(gap, false), -9.03, 0.5);  // the blocks across its end count in part
  EXPECT_EQ(soundgen::IntegratedLoudness(soundgen::Silence(1.0), false), -70.0);
}

// A tone at a quarter of the sample rate sampled 45 degrees off its crests never shows its peak in
// a sample; the true peak finds it. The seam of a loop is compared with its own steps.
TEST(Loudness, TruePeakFindsWhatFallsBetweenSamplesAndSeamsAreMeasured) {
  const soundgen::Signal quarter = soundgen::Synthesize(
      1.0, [](double t) { return 0.5 * std::sin(2 * M_PI * soundgen::kSampleRate / 4.0 * t + M_PI / 4); });
  EXPECT_NEAR(soundgen::Peak(quarter), 0.5 * std::sqrt(0.5), 1e-3);
  EXPECT_NEAR(soundgen::TruePeak(quarter, true), 0.5, 0.01);

  const soundgen::Signal loop = soundgen::Synthesize(1.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 100 * t); });
  const soundgen::LoopSeam smooth = soundgen::MeasureSeam(loop);
  EXPECT_LE(smooth.seam, smooth.typical + soundgen::kSeamTolerance);
  soundgen::Signal cut = loop;
  cut.resize(cut.size() - 100);  // ends mid-cycle: a click at the loop point
  const soundgen::LoopSeam clicking = soundgen::MeasureSeam(cut);
  EXPECT_GT(clicking.seam, 5 * clicking.typical);
}

// Normalising by kind: ambience to its loudness, an effect to its own peak, and a quiet clip with
// a spike is held under the ceiling rather than pushed into clipping.
TEST(Loudness, ClipsAreSetToTheirKindsTargetWithoutClipping) {
  soundgen::Signal bed = soundgen::Synthesize(4.0, [](double t) { return 0.01 * std::sin(2 * M_PI * 440 * t); });
  soundgen::NormalizeLoudness(bed, soundgen::ClipKind::Ambience, true, 0.8);
  EXPECT_NEAR(soundgen::IntegratedLoudness(bed, true), -23.0, 0.05);

  soundgen::Signal knock =
      soundgen::Synthesize(0.5, [](double t) { return 0.1 * std::exp(-t * 30) * std::sin(2 * M_PI * 200 * t); });
  soundgen::NormalizeLoudness(knock, soundgen::ClipKind::Effect, false, 0.5);
  EXPECT_NEAR(soundgen::TruePeak(knock, false), 0.5, 0.005);

  soundgen::Signal spike = soundgen::Silence(3.0);
  spike[1000] = 0.01f;
  soundgen::NormalizeLoudness(spike, soundgen::ClipKind::Voice, false, 0.8);
  EXPECT_LE(soundgen::Decibels(soundgen::TruePeak(spike, false)), -1.0);
}

}  // namespace
