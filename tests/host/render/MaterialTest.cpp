/*
 * Loads a one-box scene from text with a given material and looks at what the scene loader makes
 * of it. Good JSON must fill the matching material fields and leave the others at their defaults,
 * while bad JSON must raise a SceneLoadError that says where the fault is. Both kinds of test go
 * through LoadMaterial, so they use the same scene text and path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/SceneObject.h"
#include "host/physics/LayerTable.h"
#include "host/render/MeshRenderer.h"

namespace {

// A scene of one box whose mesh renderer has `material` (JSON text).
std::string BoxWithMaterial(const std::string& material) {
  // The object's id and the component's type reappear in the expected error messages below, so
  // change them together.
  return R"({"objects": [{"id": "wall", "name": "Wall", "components": [{"type": "MeshRenderer", "fields":
           {"primitive": "Box", "material": )" +
         material + "}}]}]}";
}

host::Material LoadMaterial(const std::string& material) {
  host::SceneCatalog catalog(PIGFARM_TEST_DATA_DIR);
  host::AssetStore assets;
  const host::LayerTable layers;
  host::SceneLoader loader(catalog, assets, layers);
  host::LoadedScene scene = loader.LoadText(BoxWithMaterial(material), "scenes/Materials.json", "Materials");
  // Returned by value, so the material outlives the scene and the loader, which end here.
  return scene.objects.at(0)->GetComponent<host::MeshRenderer>()->material;
}

TEST(Material, TheSceneFormNamesTextureTilingNormalMapRoughnessAndUvMode) {
  const host::Material material = LoadMaterial(R"({"color": "#a08060", "texture": "textures/wood_planks", "tiling": 1.5,
                      "normalMap": "textures/wood_planks_n", "roughness": 0.8, "uvMode": "Box"})");
  // Hex pairs map to 0..1 by dividing by 255: a0 is 160, about 0.627.
  EXPECT_NEAR(material.color.r, 0xa0 / 255.0f, 1e-6f);
  EXPECT_NEAR(material.color.b, 0x60 / 255.0f, 1e-6f);
  EXPECT_EQ(material.texture, "textures/wood_planks");
  EXPECT_EQ(material.normalMap, "textures/wood_planks_n");
  EXPECT_FLOAT_EQ(material.tiling, 1.5f);
  EXPECT_FLOAT_EQ(material.roughness, 0.8f);
  EXPECT_EQ(material.uvMode, host::UvMode::Box);

  // Left out: white, untextured, once a metre, fully rough (no highlight), Auto coordinates.
  const host::Material plain = LoadMaterial(R"({"uvMode": "Mesh"})");
  EXPECT_EQ(plain.uvMode, host::UvMode::Mesh);
  // An empty object must equal a default-built Material; the lines below pin what those defaults
  // are.
  EXPECT_EQ(LoadMaterial("{}"), host::Material{});
  EXPECT_FLOAT_EQ(host::Material{}.tiling, 1.0f);
  EXPECT_FLOAT_EQ(host::Material{}.roughness, 1.0f);
  EXPECT_EQ(host::Material{}.uvMode, host::UvMode::Auto);
}

struct BadMaterial {
  const char* name;
  const char* material;
  std::vector<std::string> mentions;
  // GoogleTest finds this by argument lookup and prints the case's name instead of the struct's
  // raw bytes.
  friend void PrintTo(const BadMaterial& m, std::ostream* os) { *os << m.name; }
};

class BadMaterials : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(BadMaterials, AreRejectedNamingTheFileAndThePlace) {
  try {
    LoadMaterial(GetParam().material);
    FAIL() << "accepted";
  } catch (const host::SceneLoadError& error) {
    const std::string message = error.what();
    // These four parts lead an author from the file down to the field; each case adds its own
    // words in `mentions`.
    for (const std::string& part : std::vector<std::string>{"scenes/Materials.json", "object 'wall'",
                                                            "component MeshRenderer", "field 'material'"})
      EXPECT_NE(message.find(part), std::string::npos) << message;
    for (const std::string& part : GetParam().mentions) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

// Covers values out of range, values of the wrong type and an unknown field name. Tiling must be
// above 0, so 0 itself is refused, and roughness is tried just outside both ends of its range.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMaterials,
    ::testing::Values(BadMaterial{"UnknownUvMode", R"({"uvMode": "Sphere"})", {"uvMode", "Sphere"}},
                      BadMaterial{"ZeroTiling", R"({"tiling": 0})", {"tiling", "above 0"}},
                      BadMaterial{"NegativeTiling", R"({"tiling": -2})", {"tiling"}},
                      BadMaterial{"RoughnessAboveOne", R"({"roughness": 1.5})", {"roughness", "between 0 and 1"}},
                      BadMaterial{"RoughnessBelowZero", R"({"roughness": -0.1})", {"roughness"}},
                      BadMaterial{"TextTiling", R"({"tiling": "often"})", {"tiling"}},
                      BadMaterial{"NumberNormalMap", R"({"normalMap": 3})", {"normalMap"}},
                      BadMaterial{"MisspeltField", R"({"roughnes": 0.5})", {"roughnes"}}),
    [](const ::testing::TestParamInfo<BadMaterial>& info) { return std::string(info.param.name); });

}  // namespace
