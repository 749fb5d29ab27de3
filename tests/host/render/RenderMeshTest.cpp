/*
 * Checks mesh data from two sources: primitives built in code and files read by the OBJ and JSON
 * parsers. Geometry is judged by winding, normals and bounds, through a helper shared by the
 * primitive and the asset tests. Parser errors are compared as whole strings, so a change of
 * wording in a message shows up here as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "host/AssetStore.h"
#include "host/render/Mesh.h"
#include "host/render/MeshBuilder.h"
#include "host/render/MeshFile.h"

namespace {

// Every triangle faces out of the surface (its face normal agrees with its vertex normals and points
// away from the centre of a convex shape) and the normals are unit length.
void ExpectOutwardAndUnit(const host::MeshData& mesh, const std::string& what, bool convex = true) {
  // The loop below follows indices into positions and normals without a bounds check, so
  // validation has to pass first. A failed ASSERT leaves this helper but not the test that called
  // it.
  ASSERT_NO_THROW(mesh.Validate()) << what;
  ASSERT_GT(mesh.TriangleCount(), 0u) << what;
  glm::vec3 centre = mesh.Bounds().Center();
  for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                    &c = mesh.positions[mesh.indices[i + 2]];
    // The cross product of two edges gives the facing that follows from the vertex order. It has
    // zero length when the corners coincide or lie on one line, which the next check rejects.
    glm::vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 0.0f) << what << " triangle " << i / 3;
    glm::vec3 normals =
        mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] + mesh.normals[mesh.indices[i + 2]];
    ASSERT_GT(glm::dot(face, normals), 0.0f) << what << " triangle " << i / 3;
    if (convex) {
      // For a convex shape the vector from the centre to a triangle's middle points to the same
      // side as its normal. The small negative limit absorbs float rounding.
      ASSERT_GE(glm::dot(face, (a + b + c) / 3.0f - centre), -1e-5f) << what << " triangle " << i / 3;
    }
  }
}

TEST(RenderMesh, PrimitivesHaveTheirSizesAndFaceOutwards) {
  struct Case {
    host::PrimitiveType type;
    const char* name;
    glm::vec3 size;
  } cases[] = {
      {host::PrimitiveType::Box, "box", {1, 1, 1}},         {host::PrimitiveType::Sphere, "sphere", {1, 1, 1}},
      {host::PrimitiveType::Capsule, "capsule", {1, 2, 1}}, {host::PrimitiveType::Cylinder, "cylinder", {1, 2, 1}},
      {host::PrimitiveType::Plane, "plane", {10, 0, 10}},   {host::PrimitiveType::Quad, "quad", {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const host::MeshData& mesh = host::MeshBuilder::Shared(c.type);
    host::MeshBounds bounds = mesh.Bounds();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(bounds.Size()[k], c.size[k], 1e-4f) << c.name << " axis " << k;
    EXPECT_NEAR(glm::length(bounds.Center()), 0.0f, 1e-4f) << c.name;
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size()) << c.name;
    // A plane and a quad contain their own centre, so the direction from the centre says nothing
    // about which side they face; the exact normals below cover that.
    ExpectOutwardAndUnit(mesh, c.name, c.type != host::PrimitiveType::Plane && c.type != host::PrimitiveType::Quad);
  }
  EXPECT_EQ(host::MeshBuilder::Shared(host::PrimitiveType::Plane).normals[0], glm::vec3(0, 1, 0));
  EXPECT_EQ(host::MeshBuilder::Shared(host::PrimitiveType::Quad).normals[0], glm::vec3(0, 0, -1));
  EXPECT_TRUE(host::MeshBuilder::Build(host::PrimitiveType::None).positions.empty());
}

TEST(RenderMesh, AssetStoreLoadsObjMirroredIntoOurAxesAndJsonAsIs) {
  host::AssetStore store;
  store.SetContentDir(PIGFARM_TEST_DATA_DIR);
  // The store finds the loader by asset type, so it is registered before the first Get.
  store.RegisterLoader(host::TypeOf<host::Mesh>(), host::Mesh::Loader());

  const host::Mesh& wedge = store.Get<host::Mesh>("meshes/RenderWedge");
  EXPECT_EQ(wedge.Name(), "meshes/RenderWedge");
  EXPECT_EQ(wedge.Data().TriangleCount(), 4u);  // two quads
  EXPECT_EQ(wedge.Bounds().min, glm::vec3(-1, 0, 0));
  EXPECT_EQ(wedge.Bounds().max, glm::vec3(0, 1, 1));
  ExpectOutwardAndUnit(wedge.Data(), "wedge", false);
  // The slope still faces up and back, the base down.
  const auto& m = wedge.Data();
  // With four triangles in total, two on the slope and two on the base account for the whole mesh.
  // Mirroring an axis reverses the winding, so a loader that flipped positions alone would turn
  // these face normals round and both counts would fall short.
  int slope = 0, base = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    glm::vec3 face = glm::normalize(glm::cross(m.positions[m.indices[i + 1]] - m.positions[m.indices[i]],
                                               m.positions[m.indices[i + 2]] - m.positions[m.indices[i]]));
    if (glm::distance(face, glm::normalize(glm::vec3(0, 1, 1))) < 1e-4f) ++slope;
    if (glm::distance(face, glm::vec3(0, -1, 0)) < 1e-4f) ++base;
  }
  EXPECT_EQ(slope, 2);
  EXPECT_EQ(base, 2);

  const host::Mesh& triangle = store.Get<host::Mesh>("meshes/RenderTriangle");
  EXPECT_EQ(triangle.Data().positions[2], glm::vec3(1, 0, 0));
  EXPECT_EQ(triangle.Data().normals[0], glm::vec3(0, 0, -1));  // computed from the winding

  EXPECT_THROW(store.Get<host::Mesh>("meshes/RenderMissing"), std::runtime_error);
}

TEST(RenderMesh, BadFilesNameTheFileAndThePlace) {
  // OBJ indices count from 1, so index 3 needs a third vertex. The number after the file name is
  // the line of the bad statement, while a file without faces is reported with no line because no
  // single statement is at fault.
  struct Case {
    const char* text;
    const char* message;
  } objCases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "bad.obj:3: vertex index 3 is out of range (2 defined so far)"},
      {"v 0 0 zero\n", "bad.obj:1: 'zero' is not a number"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "bad.obj:4: 'f' needs 3 values"},
      {"v 0 0 0\ncurv 0 1\n", "bad.obj:2: unsupported statement 'curv'"},
      {"# nothing\n", "bad.obj: no faces"},
  };
  for (const auto& c : objCases) {
    std::istringstream in(c.text);
    try {
      host::MeshFile::ParseObj(in, "bad.obj");
      // ADD_FAILURE records the failure without throwing, so it is not caught below and the
      // remaining cases still run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // JSON indices count from 0, so index 1 is already out of range with one position. The two huge
  // numbers fail at different stages: 1e300 fits a double but not a float and is reported by its
  // key, while 1e999 overflows double and is reported by line and column.
  struct JsonCase {
    const char* text;
    const char* message;
  } jsonCases[] = {
      {R"({"positions": [[0,0,0]], "indices": [0, 0, 1]})", "bad.json: index 2 is 1, but there are 1 positions"},
      {R"({"positions": [[0,0]], "indices": []})", "bad.json: positions[0]: expected 3 numbers"},
      {R"({"positions": [], "indices": [], "colours": []})", "bad.json: 'colours': unknown key"},
      {R"({"positions": [[0,0,0]], "indices": [-1]})",
       "bad.json: indices[0]: expected a whole number from 0 to 4294967295"},
      {R"({"positions": [[1e300,0,0]], "indices": []})", "bad.json: positions[0]: a number beyond the range of float"},
      {R"({"positions": [[1e999,0,0]], "indices": []})",
       "bad.json: the number 1e999 at line 1, column 17 is beyond the range of double"},
  };
  for (const auto& c : jsonCases) {
    try {
      host::MeshFile::ParseJson(c.text, "bad.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
