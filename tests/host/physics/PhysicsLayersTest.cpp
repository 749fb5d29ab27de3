/*
 * Checks how the layer table is read and how layers are given by number or by name. The
 * PhysicsLayers fixture loads the game's own layers file before each test and passes that one
 * table to direct lookups, to a SceneLoader and to ReadLayer, so a name must mean the same number
 * on each path. The parameterised tests feed broken text to a fresh table and expect an error that
 * tells the place, with the built-in layers left as they were. The last test turns to geometry and
 * checks the world-space triangles that box and mesh colliders append.
 */
#include <gtest/gtest.h>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/LayerTable.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/PhysicsTestWorld.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"
#include "host/registry/JsonReadError.h"

namespace {

// A component with a mask field, as game components have.
class MaskHolder : public host::Component {
  HOST_REFLECT(MaskHolder)

 public:
  host::LayerMask mask;
};

}  // namespace

// The scene texts below refer to the type as "PhysicsMaskHolder" and to its field as "mask", so
// these two strings and the JSON have to change together.
HOST_REGISTER_NAMED(MaskHolder, "PhysicsMaskHolder") { type.Base<host::Component>().Field("mask", &MaskHolder::mask); }

namespace {

// The real content file and not a fixture, so renumbering or renaming a layer there makes the
// expectations below fail.
const std::string kLayersFile = std::string(PIGFARM_SOURCE_CONTENT_DIR) + "/physics/layers.json";

class PhysicsLayers : public ::testing::Test {
 protected:
  void SetUp() override { table.Load(kLayersFile); }

  host::LayerTable table;
};

// A lookup by name reports an unknown layer as nullopt, while building a mask from an unknown name
// throws. A mask has one bit for each layer index: Ground is 9 and Player is 8, so the two
// together give 512 + 256 = 768, whatever the order of the names.
TEST_F(PhysicsLayers, TheGameTableHasTheBuiltInLayersAndTheGamesOwn) {
  EXPECT_EQ(table.NameOf(0), "Default");
  EXPECT_EQ(table.NameOf(2), "Ignore Raycast");
  EXPECT_EQ(table.NameOf(5), "UI");
  EXPECT_EQ(table.IndexOf("Player"), 8);
  EXPECT_EQ(table.IndexOf("Ground"), 9);
  EXPECT_EQ(table.IndexOf("PigMan"), 10);
  EXPECT_EQ(table.NameOf(3), "");
  EXPECT_EQ(table.Mask({"Ground", "Player"}).bits, (1u << 9) | (1u << 8));
  EXPECT_EQ(table.IndexOf("Water"), 4);
  EXPECT_EQ(table.IndexOf("Sky"), std::nullopt);
  EXPECT_THROW(table.Mask({"Sky"}), std::invalid_argument);
}

// Each engine has its own table: the physics world loads the game's layers into the engine whose
// assets come from the game's content, and another engine keeps the built-in ones.
TEST(PhysicsLayersOfAnEngine, ThePhysicsWorldLoadsTheLayersOfItsEnginesContent) {
  host::Logger log;
  log.SetEcho(false);
  host::Engine game(log);
  // The content directory has to be set before Attach, because attaching the physics world is the
  // step expected to read the layers. The bare engine is given no directory and so shows the
  // fallback.
  game.Assets().SetContentDir(PIGFARM_SOURCE_CONTENT_DIR);
  host::PhysicsWorld gamePhysics;
  gamePhysics.Attach(game);
  host::Engine bare(log);
  host::PhysicsWorld barePhysics;
  barePhysics.Attach(bare);
  EXPECT_TRUE(game.Layers().Loaded());
  EXPECT_EQ(game.Layers().IndexOf("PigMan"), 10);
  EXPECT_FALSE(bare.Layers().Loaded());
  EXPECT_EQ(bare.Layers().IndexOf("PigMan"), std::nullopt);
  EXPECT_EQ(bare.Layers().NameOf(0), "Default");
}

struct FileCase {
  const char* name;
  const char* text;
  const char* message;  // part of the error
};

// The parameter is the whole case, so a new kind of bad file needs just another FileCase in the
// list below.
class PhysicsLayersFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(PhysicsLayersFile, ABadFileIsRefusedWithItsPlaceAndTheTableStays) {
  host::LayerTable table;
  try {
    table.LoadText(GetParam().text, "layers.json");
    // Reached only when LoadText did not throw. The failure is recorded without leaving the test,
    // so the checks on the table still run.
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
  // A failed load must not leave half of the new names behind: the table still counts as not
  // loaded and still answers with its built-in names.
  EXPECT_FALSE(table.Loaded());
  EXPECT_EQ(table.IndexOf("Ignore Raycast"), 2);
}

std::string Layers(const std::string& entries) { return "{\"layers\": [" + entries + "]}"; }
const std::string kThirty = std::string(29, ',');  // 30 empty names after two
// Each entry brings its own leading comma, so the list can be appended directly to two names. That
// makes 2 + 30 = 32 entries, the count the table asks for, and the load gets past the length check
// to the fault under test.
const std::string kEmpty30 = [] {
  std::string list;
  for (int i = 0; i < 30; ++i) list += ", \"\"";
  return list;
}();
const std::string kTwice = Layers("\"Default\", \"Default\"" + kEmpty30);
const std::string kShort = Layers("\"Default\"");
const std::string kNumber = Layers("\"Default\", 7" + kEmpty30);

INSTANTIATE_TEST_SUITE_P(
    Files, PhysicsLayersFile,
    ::testing::Values(FileCase{"NotJson", "{\"layers\": [", "layers.json: not valid JSON at line 1"},
                      FileCase{"TooFew", kShort.c_str(), "layers.json: layers: expected an array of 32 names"},
                      FileCase{"NotAName", kNumber.c_str(), "layers.json: layers[1]: expected a name, got 7"},
                      FileCase{"Twice", kTwice.c_str(), "layers[1]: 'Default' is already the name of layer 0"},
                      FileCase{"UnknownKey", "{\"names\": []}", "layers.json: unknown key 'names'"},
                      FileCase{"NumberBeyondDouble", "{\"layers\": [\n 1e999]}",
                               "layers.json: the number 1e999 at line 2, column 2 is beyond the range of double"},
                      FileCase{"Empty", "", "layers.json: the file is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// The loader gets the fixture's table, which is what lets it turn "PigMan" into bit 10. The four
// forms are a number taken as raw bits (768 is bits 8 and 9), a single name, a list of names, and
// -1, which sets all 32 bits.
TEST_F(PhysicsLayers, SceneFilesGiveMasksAsBitsNamesOrListsAndCollidersTheirFields) {
  host::SceneCatalog catalog(PIGFARM_TEST_DATA_DIR);
  host::AssetStore assets;
  host::SceneLoader loader(catalog, assets, table);
  host::LoadedScene scene = loader.LoadText(R"({"objects": [
      {"name": "A", "components": [{"type": "PhysicsMaskHolder", "fields": {"mask": 768}}]},
      {"name": "B", "components": [{"type": "PhysicsMaskHolder", "fields": {"mask": "PigMan"}}]},
      {"name": "C", "components": [{"type": "PhysicsMaskHolder", "fields": {"mask": ["Ground", "Player"]}}]},
      {"name": "D", "components": [{"type": "PhysicsMaskHolder", "fields": {"mask": -1}}]},
      {"name": "Gate", "components": [{"type": "BoxCollider",
                                       "fields": {"size": [2, 3, 0.5], "center": [0, 1.5, 0], "isTrigger": true}}]}]})",
                                            "test.json", "Test");
  // Fatal on purpose: the lambda and the gate lookup below index into the objects without a check
  // of their own.
  ASSERT_EQ(scene.objects.size(), 5u);
  auto mask = [&](size_t i) { return scene.objects[i]->GetComponent<MaskHolder>()->mask.bits; };
  EXPECT_EQ(mask(0), 768u);
  EXPECT_EQ(mask(1), 1u << 10);
  EXPECT_EQ(mask(2), (1u << 9) | (1u << 8));
  EXPECT_EQ(mask(3), 0xFFFFFFFFu);
  const auto* gate = scene.objects[4]->GetComponent<host::BoxCollider>();
  EXPECT_EQ(gate->size, glm::vec3(2, 3, 0.5f));
  EXPECT_EQ(gate->center, glm::vec3(0, 1.5f, 0));
  EXPECT_TRUE(gate->IsTrigger());

  // The error has to lead from the outside in: file, object id, field, then the place within the
  // list. Sky is the second entry, hence mask[1].
  try {
    loader.LoadText(
        R"({"objects": [{"id": "x", "components": [{"type": "PhysicsMaskHolder", "fields": {"mask": ["Ground", "Sky"]}}]}]})",
        "bad.json", "Bad");
    ADD_FAILURE() << "accepted";
  } catch (const host::SceneLoadError& error) {
    EXPECT_NE(std::string(error.what()).find("bad.json: object 'x'"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("field 'mask': mask[1]: unknown layer 'Sky'"), std::string::npos)
        << error.what();
  }
}

// An index must lie in 0 to 31, so 32 is the first one refused. An unknown name throws
// JsonReadError here, not the invalid_argument that Mask throws.
TEST_F(PhysicsLayers, ALayerInADataFileIsAnIndexOrAName) {
  EXPECT_EQ(table.ReadLayer(nlohmann::json("Ground")), 9);
  EXPECT_EQ(table.ReadLayer(nlohmann::json(4)), 4);
  EXPECT_THROW(table.ReadLayer(nlohmann::json(32)), host::JsonReadError);
  EXPECT_THROW(table.ReadLayer(nlohmann::json("Sky")), host::JsonReadError);
}

TEST(PhysicsShapes, WorldTrianglesCoverTheShapeAndFaceOutwards) {
  physics_testing::TestWorld world;
  host::BoxCollider& box = world.Box("Crate", {1, 2, 3}, {2, 4, 6});
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  box.AppendWorldTriangles(vertices, indices);
  // Six faces of two triangles with three indices each make 36.
  ASSERT_EQ(indices.size(), 36u);
  glm::vec3 min(1e9f), max(-1e9f);
  for (const glm::vec3& v : vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  // The box is centred at (1, 2, 3) with size (2, 4, 6), so half the size to either side gives
  // corners from (0, 0, 0) to (2, 4, 6).
  EXPECT_EQ(min, glm::vec3(0, 0, 0));
  EXPECT_EQ(max, glm::vec3(2, 4, 6));
  const glm::vec3 middle(1, 2, 3);
  for (size_t i = 0; i < indices.size(); i += 3) {
    const glm::vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // The cross product is the triangle's normal by its winding, and the centroid minus the middle
    // points away from the box's centre. A positive dot product means the winding faces outwards;
    // swapping two indices of a triangle would turn the sign.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - middle), 0.0f) << "triangle " << i / 3;
  }

  host::SceneObject& floor = world.Object("Floor", {0, 1, 0}, true);
  auto& mesh = floor.AddComponent<host::MeshCollider>();
  mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  mesh.triangles = {0, 1, 2};
  floor.GetTransform().localScale = glm::vec3(2.0f);
  floor.SetActive(true);
  // The method appends, so the box's data has to go before the mesh's output can be compared as a
  // whole.
  vertices.clear();
  indices.clear();
  mesh.AppendWorldTriangles(vertices, indices);
  // Scale comes before position: (0, 0, 1) doubles to (0, 0, 2) and then moves up by 1 to (0, 1,
  // 2).
  EXPECT_EQ(vertices, (std::vector<glm::vec3>{{0, 1, 0}, {0, 1, 2}, {2, 1, 0}}));
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));

  mesh.triangles = {0, 1, 7};  // broken: left out of the world with an error naming the object
  // Switching the object off and on makes the collider build its shape again from the changed
  // fields. Index 7 lies beyond the three vertices, so this time no shape is expected.
  floor.SetActive(false);
  floor.SetActive(true);
  EXPECT_EQ(mesh.World(), nullptr);
  bool named = false;
  for (const host::LogLine& line : world.log.Captured())
    named = named || line.text.find("'Floor'") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
