/*
 * Checks which files feed a scene's digest by rewriting them one at a time in a temporary
 * directory and computing the digest again through the same catalog.
 */
#include <gtest/gtest.h>

#include "host/ContentDigest.h"
#include "host/SceneCatalog.h"
#include "support/TempDir.h"

namespace {

TEST(ContentDigest, ChangesWithTheSceneAndItsPrefabsOnly) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "prefabs");
  testing_support::WriteFile(dir / "scenes" / "Farm.json", R"({"objects": []})");
  testing_support::WriteFile(dir / "scenes" / "Menu.json", R"({"objects": []})");
  testing_support::WriteFile(dir / "prefabs" / "Pig.json", R"({"objects": []})");
  const host::SceneCatalog catalog(dir.Path());
  const std::string digest = host::ContentDigest::OfScene(catalog, "Farm");
  EXPECT_EQ(digest.size(), 16u);
  EXPECT_EQ(host::ContentDigest::OfScene(catalog, "Farm"), digest);
  testing_support::WriteFile(dir / "scenes" / "Menu.json", R"({"objects": [{"name": "Logo"}]})");
  EXPECT_EQ(host::ContentDigest::OfScene(catalog, "Farm"), digest) << "another scene changed nothing of the farm";
  // The farm scene does not mention this prefab, yet its digest must change: prefabs count whether
  // or not the scene uses them.
  testing_support::WriteFile(dir / "prefabs" / "Pig.json", R"({"objects": [{"name": "Snout"}]})");
  const std::string prefabChanged = host::ContentDigest::OfScene(catalog, "Farm");
  EXPECT_NE(prefabChanged, digest);
  // Only a space is added, so the JSON means the same. The digest follows the file's text, not its
  // parsed content.
  testing_support::WriteFile(dir / "scenes" / "Farm.json", R"({"objects": [ ]})");
  EXPECT_NE(host::ContentDigest::OfScene(catalog, "Farm"), prefabChanged);
}

}  // namespace
