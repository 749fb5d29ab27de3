// Every setting key has a type, a default and a range; a bad stored value goes back to its default
// with one warning naming the key, and keys the game does not know stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "game/flow/GameSettings.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "support/TempDir.h"

namespace {

using Value = host::SettingsStore::Value;

// One row stores a single value under one key; a row counts as bad when Validate is expected to
// throw the stored value away.
struct Case {
  const char* key;
  // The variant keeps the type as well as the number, so 100 and 100.0f are different stored
  // values, and a wrong type can be tested like a wrong range.
  Value stored;
  bool replaced;
};

// gtest builds a new fixture for each test, so the folder and the captured log start afresh.
// Capture has to be on before a store is validated, because the warnings are counted from the
// captured lines.
class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
  }

  // Counts only lines at warning level that contain "setting <key> ". The space after the key
  // keeps a longer key with the same beginning from being counted too.
  int WarningsNaming(const std::string& key) const {
    int count = 0;
    for (const host::LogLine& line : log.Captured())
      if (line.level == host::LogLevel::Warning && line.text.find("setting " + key + " ") != std::string::npos) ++count;
    return count;
  }

  testing_support::TempDir dir;
  host::Logger log;
};

// Picks the setter by the type the variant holds, so the value is stored with exactly that type.
// Whatever is neither int nor float is taken as a string; std::get would throw for any further
// alternative.
void Store(host::SettingsStore& store, const std::string& key, const Value& value) {
  if (const int* number = std::get_if<int>(&value))
    store.SetInt(key, *number);
  else if (const float* real = std::get_if<float>(&value))
    store.SetFloat(key, *real);
  else
    store.SetString(key, std::get<std::string>(value));
}

// Each key has a good row and at least one bad row, wrong either in type or in range. The type
// rule is not symmetric: MasterVolume, read as a float elsewhere, accepts the int 100, while
// LargeText takes the int 0 but refuses 1.0f.
TEST_F(GameSettingsTest, EveryKeyKeepsAGoodValueAndPutsABadOneBackToItsDefaultWithOneWarning) {
  const Case cases[] = {
      {"Language", std::string("en"), false},
      {"Language", std::string("fr"), true},
      {"Language", 1, true},
      {"Fullscreen", 1, false},
      {"Fullscreen", 2, true},
      {"Fullscreen", std::string("yes"), true},
      {"WindowWidth", 1600, false},
      {"WindowWidth", 100, true},
      {"WindowHeight", 900, false},
      {"WindowHeight", 99999, true},
      {"VSync", 0, false},
      {"VSync", 0.5f, true},
      {"MaxFps", 144, false},
      {"MaxFps", -1, true},
      {"Quality", std::string("medium"), false},
      {"Quality", std::string("ultra"), true},
      {"Brightness", 1.5f, false},
      {"Brightness", 5.0f, true},
      {"FieldOfView", 90.0f, false},
      {"FieldOfView", 30.0f, true},
      {"MasterVolume", 100, false},
      {"MasterVolume", 101.0f, true},
      {"MusicVolume", 0.0f, false},
      {"MusicVolume", -5.0f, true},
      {"AmbienceVolume", 50.0f, false},
      {"AmbienceVolume", std::string("loud"), true},
      {"EffectsVolume", 75.0f, false},
      {"EffectsVolume", 200.0f, true},
      {"MouseSensitivity", 35.0f, false},
      {"MouseSensitivity", 1000.0f, true},
      {"InvertY", 1, false},
      {"InvertY", 3, true},
      {"Bindings", std::string("[]"), false},
      {"Bindings", 7, true},
      {"Captions", 1, false},
      {"Captions", -1, true},
      {"LargeText", 0, false},
      {"LargeText", 1.0f, true},
      {"ReducedMotion", 1, false},
      {"ReducedMotion", 9, true},
      {"Hrtf", 1, false},
      {"Hrtf", 2, true},
      {"HasKnowledge", 1, false},
      {"HasKnowledge", std::string("1"), true},
      {"FontFile", std::string("/a/font.ttf"), false},
      {"FontFile", 3, true},
      {"FontFace", 2, false},
      {"FontFace", 1000, true},
  };
  for (const Case& c : cases) {
    // All rows share the assertions below, so a failure needs this trace to say which key and
    // which kind of row it came from.
    SCOPED_TRACE(std::string(c.key) + (c.replaced ? " bad" : " good"));
    // Language has two bad rows. Without clearing, the second would find the first one's warning
    // as well and count 2 instead of 1.
    log.ClearCaptured();
    host::SettingsStore store(dir.Path() / c.key, log);
    Store(store, c.key, c.stored);
    const GameSettings::Key* key = GameSettings::Find(c.key);
    // The key is dereferenced further down for its default, so a missing one has to end the test
    // here; the remaining rows are then not run.
    ASSERT_NE(key, nullptr);
    const auto replaced = GameSettings::Validate(store, log);
    // Validate returns one entry for each value it replaced, and with a single key stored that is
    // 0 or 1.
    EXPECT_EQ(replaced.size(), c.replaced ? 1u : 0u);
    EXPECT_EQ(WarningsNaming(c.key), c.replaced ? 1 : 0);
    const Value* now = store.Find(c.key);
    if (!c.replaced) {
      ASSERT_NE(now, nullptr);
      // Comparing variants compares the held type too: the int 100 under MasterVolume must still
      // be an int afterwards, not 100.0f.
      EXPECT_EQ(*now, c.stored);
      continue;
    }
    // A key with a computed default has no fixed value to write back, so its bad value is removed
    // and Find gives null.
    if (key->defaultIsComputed) {
      EXPECT_EQ(now, nullptr);  // the game works the value out again
    } else if (key->type == GameSettings::Type::Int) {
      // One numeric field holds the default for both Int and Float keys, hence the cast to the
      // type being read.
      EXPECT_EQ(store.GetInt(c.key), static_cast<int>(key->defaultNumber));
    } else if (key->type == GameSettings::Type::Float) {
      EXPECT_EQ(store.GetFloat(c.key), static_cast<float>(key->defaultNumber));
    } else {
      EXPECT_EQ(store.GetString(c.key), key->defaultText);
    }
  }
}

// The names are written out by hand, so a key dropped or renamed in the table fails here. The
// second half checks that an unknown key survives both Validate and a round trip through the disk.
TEST_F(GameSettingsTest, EveryKnownKeyIsInTheTableAndUnknownKeysAreKept) {
  for (const char* key : {"Language",     "Fullscreen",     "WindowWidth",   "WindowHeight",     "VSync",
                          "MaxFps",       "Quality",        "Brightness",    "FieldOfView",      "MasterVolume",
                          "MusicVolume",  "AmbienceVolume", "EffectsVolume", "MouseSensitivity", "InvertY",
                          "Bindings",     "Captions",       "LargeText",     "ReducedMotion",    "Hrtf",
                          "HasKnowledge", "FontFile",       "FontFace"})
    EXPECT_NE(GameSettings::Find(key), nullptr) << key;
  host::SettingsStore store(dir.Path(), log);
  store.SetString("SomethingNewer", "kept");
  store.SetFloat("FieldOfView", 75.0f);
  // An empty result covers both keys: 75 lies within the range of FieldOfView, and the unknown key
  // is not reported as replaced.
  EXPECT_TRUE(GameSettings::Validate(store, log).empty());
  EXPECT_EQ(store.GetString("SomethingNewer"), "kept");
  // The second store reads from the same folder, so the values must be saved before it is
  // constructed.
  store.Save();
  host::SettingsStore reread(dir.Path(), log);
  // Validating the reread store shows that the unknown key is also kept when it comes from disk
  // and was not just set in memory.
  GameSettings::Validate(reread, log);
  EXPECT_EQ(reread.GetString("SomethingNewer"), "kept");
}

// Nothing is stored and Validate is not called, so the typed getters have to take these values
// from the key's own default. Changing a default in the table means changing it here as well.
TEST_F(GameSettingsTest, AbsentKeysReadAsTheirDefaults) {
  host::SettingsStore store(dir.Path(), log);
  EXPECT_EQ(GameSettings::GetString(store, GameSettings::Language), "zh");
  EXPECT_EQ(GameSettings::GetFloat(store, GameSettings::FieldOfView), 65.0f);
  EXPECT_EQ(GameSettings::GetFloat(store, GameSettings::MasterVolume), 60.0f);
  EXPECT_EQ(GameSettings::GetFloat(store, GameSettings::MouseSensitivity), 20.0f);
  EXPECT_EQ(GameSettings::GetInt(store, GameSettings::WindowWidth), 1280);
  EXPECT_TRUE(GameSettings::GetBool(store, GameSettings::VSync));
  EXPECT_FALSE(GameSettings::GetBool(store, GameSettings::Captions));
}

}  // namespace
