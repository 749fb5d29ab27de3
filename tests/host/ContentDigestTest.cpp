#include <gtest/gtest.h>

#include "host/ContentDigest.h"
#include "host/SceneCatalog.h"
#include "host/platform/TempDir.h"

namespace {

TEST(ContentDigest, ChangesWithTheSceneAndItsPrefabsOnly) {
  host::testing::TempDir dir;
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "prefabs");
  host::testing::WriteFile(dir / "scenes" / "Farm.json", R"({"objects": []})");
  host::testing::WriteFile(dir / "scenes" / "Menu.json", R"({"objects": []})");
  host::testing::WriteFile(dir / "prefabs" / "Pig.json", R"({"objects": []})");
  const host::SceneCatalog catalog(dir.Path());
  const std::string digest = host::ContentDigest::OfScene(catalog, "Farm");
  EXPECT_EQ(digest.size(), 16u);
  EXPECT_EQ(host::ContentDigest::OfScene(catalog, "Farm"), digest);
  host::testing::WriteFile(dir / "scenes" / "Menu.json", R"({"objects": [{"name": "Logo"}]})");
  EXPECT_EQ(host::ContentDigest::OfScene(catalog, "Farm"), digest) << "another scene changed nothing of the farm";
  host::testing::WriteFile(dir / "prefabs" / "Pig.json", R"({"objects": [{"name": "Snout"}]})");
  const std::string prefabChanged = host::ContentDigest::OfScene(catalog, "Farm");
  EXPECT_NE(prefabChanged, digest);
  host::testing::WriteFile(dir / "scenes" / "Farm.json", R"({"objects": [ ]})");
  EXPECT_NE(host::ContentDigest::OfScene(catalog, "Farm"), prefabChanged);
}

}  // namespace
