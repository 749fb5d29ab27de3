#include <gtest/gtest.h>

#include "host/AssetStore.h"
#include "host/registry/TypeBuilder.h"

namespace {

class TestTune : public host::Object {
 public:
  std::string source;
};

}  // namespace

HOST_REGISTER(TestTune) { type.Base<host::Object>(); }

namespace {

TEST(AssetStore, LoadsOnceByTypeAndNameAndRefusesNamesThatLeaveTheFolder) {
  host::AssetStore store;
  store.SetContentDir("/content");
  int loads = 0;
  store.RegisterLoader(host::TypeOf<TestTune>(), [&loads](const std::filesystem::path& dir, std::string_view name) {
    ++loads;
    if (name == "audio/broken") throw std::runtime_error("bad header in " + std::string(name));
    auto tune = std::make_unique<TestTune>();
    tune->source = (dir / name).string();
    return tune;
  });
  TestTune& door = store.Get<TestTune>("audio/door");
  EXPECT_EQ(door.source, "/content/audio/door");
  EXPECT_EQ(&store.Get<TestTune>("audio/door"), &door);
  EXPECT_EQ(loads, 1);
  EXPECT_THROW(store.Get<TestTune>("audio/broken"), std::runtime_error);
  EXPECT_THROW(store.Get<TestTune>("audio/broken"), std::runtime_error);  // failures are not cached
  EXPECT_EQ(loads, 3);
  for (const char* bad : {"../secret", "/etc/passwd", "audio//x", "audio/../x", "", "a\\b"})
    EXPECT_THROW(store.Get<TestTune>(bad), std::runtime_error) << bad;
  EXPECT_EQ(loads, 3);
}

}  // namespace
