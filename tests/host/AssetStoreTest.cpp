#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "host/AssetStore.h"
#include "host/registry/TypeBuilder.h"

namespace {

// The smallest loadable asset: its one field keeps the path or folder its loader received, so a
// test can see which was chosen.
class TestTune : public host::Object {
 public:
  std::string source;
};

}  // namespace

// Stands outside the unnamed namespace, which is closed above and reopened below; TestTune stays
// visible because both blocks are the same namespace.
HOST_REGISTER(TestTune) { type.Base<host::Object>(); }

namespace {

TEST(AssetStore, LoadsOnceByTypeAndNameAndRefusesNamesThatLeaveTheFolder) {
  host::AssetStore store;
  store.SetContentDir("/content");
  int loads = 0;
  store.RegisterLoader(host::TypeOf<TestTune>(), [&loads](const std::filesystem::path& dir, std::string_view name) {
    // Counted before the throw, so failed attempts show up in the total too.
    ++loads;
    if (name == "audio/broken") throw std::runtime_error("bad header in " + std::string(name));
    auto tune = std::make_unique<TestTune>();
    tune->source = (dir / name).string();
    return tune;
  });
  TestTune& door = store.Get<TestTune>("audio/door");
  EXPECT_EQ(door.source, "/content/audio/door");
  // Compares addresses: the second request must return the same object, not an equal copy.
  EXPECT_EQ(&store.Get<TestTune>("audio/door"), &door);
  EXPECT_EQ(loads, 1);
  EXPECT_THROW(store.Get<TestTune>("audio/broken"), std::runtime_error);
  EXPECT_THROW(store.Get<TestTune>("audio/broken"), std::runtime_error);  // failures are not cached
  // One successful load plus two failed attempts makes three.
  EXPECT_EQ(loads, 3);
  for (const char* bad : {"../secret", "/etc/passwd", "audio//x", "audio/../x", "", "a\\b"})
    EXPECT_THROW(store.Get<TestTune>(bad), std::runtime_error) << bad;
  // Still three, so the bad names were refused before any loader ran.
  EXPECT_EQ(loads, 3);
}

// Each asset comes from the first content folder holding a file of its name; with none, from the
// first folder (whose loader then reports the missing file there).
TEST(AssetStore, LoadsEachAssetFromTheFirstContentFolderThatHasIt) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("pigfarm_assets_" + std::to_string(::getpid()));
  const std::filesystem::path hand = base / "content", made = base / "generated";
  // "both" exists in each folder to test precedence. "door_old" exists only in the second, while
  // the first has "door", so matching by mere prefix would pick the wrong folder.
  for (const auto& [dir, file] : {std::pair{hand, "audio/door.wav"},
                                  {hand, "audio/both.wav"},
                                  {made, "audio/both.wav"},
                                  {made, "audio/steps/stone_1.wav"},
                                  {made, "audio/door_old.wav"}}) {
    std::filesystem::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << "x";
  }
  host::AssetStore store;
  store.SetContentDir(hand);
  store.AddContentDir(made);
  store.AddContentDir(hand);  // listed already: no change
  EXPECT_EQ(store.ContentDirs(), (std::vector<std::filesystem::path>{hand, made}));
  EXPECT_EQ(store.ContentDir(), hand);
  // Records just the folder, and never opens the file, so a missing asset can still show where it
  // was looked for.
  store.RegisterLoader(host::TypeOf<TestTune>(), [](const std::filesystem::path& dir, std::string_view) {
    auto tune = std::make_unique<TestTune>();
    tune->source = dir.string();
    return tune;
  });
  const struct {
    const char* name;
    std::filesystem::path from;
  } cases[] = {{"audio/door", hand},     {"audio/both", hand},    {"audio/steps/stone_1", made},
               {"audio/door_old", made}, {"audio/missing", hand}, {"nowhere/at/all", hand}};
  for (const auto& c : cases) EXPECT_EQ(store.Get<TestTune>(c.name).source, c.from.string()) << c.name;
  // Reached even when a case fails, because EXPECT_EQ reports and carries on.
  std::filesystem::remove_all(base);
}

}  // namespace
