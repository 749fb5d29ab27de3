#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "host/AssetStore.h"
#include "host/audio/AudioClip.h"
#include "tools/soundgen/ClipCatalog.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// A fresh folder for one test's output, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() : path_(std::filesystem::temp_directory_path() / ("pigfarm_soundgen_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(SoundGen, CatalogueMatchesTheBuildsListOfClips) {
  std::set<std::string> listed;
  std::ifstream names(PIGFARM_CLIP_NAMES_FILE);
  for (std::string line; std::getline(names, line);)
    if (!line.empty() && line[0] != '#') listed.insert(line);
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
  ScratchDir out;
  std::size_t written = 0;
  soundgen::WriteAll(out.Path(), [&written](const soundgen::ClipRecipe&) { ++written; });
  ASSERT_EQ(written, soundgen::Catalog().size());

  host::AssetStore& store = host::AssetStore::Global();
  store.Clear();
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
    int peak = 0;
    double steps = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      peak = std::max(peak, std::abs(int(samples[i])));
      const double step = i > 0 ? double(samples[i]) - samples[i - 1] : 0.0;
      steps += step * step;
    }
    // Levelled to its peak, below full scale: not silent, never clipped.
    EXPECT_NEAR(peak, recipe.peak * 32767.0, 2.0);
    EXPECT_LT(peak, 32767);
    if (recipe.loop) {
      // Running from the last sample into the first is no bigger a step than the clip takes anywhere.
      const double typicalStep = std::sqrt(steps / double(samples.size() - 1));
      EXPECT_LE(std::abs(double(samples.back()) - samples.front()), 4.0 * typicalStep);
    } else {
      EXPECT_LT(std::abs(int(samples.back())), 64) << "a one-shot ends in silence";
    }
  }
  store.Clear();
}

}  // namespace
