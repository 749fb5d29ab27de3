// Every generated mesh shipped under content/meshes/ builds, is a low-poly solid with unit normals
// and texture coordinates, and is not degenerate.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "support/TestWorld.h"
#include "host/render/MeshFile.h"

namespace {

TEST(ShippedMeshes, BuildNonDegenerateLowPolySolids) {
  const std::filesystem::path folder = testing_support::ShippedContentDir() / "meshes";
  // Counted so that an empty folder fails at the end instead of passing with nothing checked.
  int meshes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    host::MeshData mesh;
    ASSERT_NO_THROW(mesh = host::MeshFile::Read(entry.path())) << name;
    ++meshes;
    EXPECT_GT(mesh.TriangleCount(), 0u) << name;
    EXPECT_LE(mesh.TriangleCount(), 1500u) << name << " is not low-poly";
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size()) << name;
    const glm::vec3 size = mesh.Bounds().Size();
    EXPECT_GT(std::min({size.x, size.y, size.z}), 0.005f) << name << " is flat";
    EXPECT_LT(std::max({size.x, size.y, size.z}), 70.0f) << name << " is larger than the farm";
    for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    // Three indices in a row form one triangle, so i / 3 in the messages is its number.
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const glm::vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                      &c = mesh.positions[mesh.indices[i + 2]];
      // The length is twice the triangle's area, so 0 means that corners coincide or lie on one
      // line; the direction follows the winding order.
      const glm::vec3 face = glm::cross(b - a, c - a);
      ASSERT_GT(glm::length(face), 0.0f) << name << " triangle " << i / 3;
      const glm::vec3 normals =
          mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] + mesh.normals[mesh.indices[i + 2]];
      // Winding and normals must agree. For corners (0,0,0), (1,0,0), (0,1,0) `face` is (0,0,1);
      // three normals of (0,0,1) sum to (0,0,3) and give 3, while swapping the last two corners
      // gives -3.
      ASSERT_GT(glm::dot(face, normals), 0.0f) << name << " triangle " << i / 3 << " faces inwards";
    }
    std::printf("%-24s %5zu triangles  %.2f x %.2f x %.2f m\n", name.c_str(), mesh.TriangleCount(), size.x, size.y,
                size.z);
  }
  EXPECT_GT(meshes, 0);
}

}  // namespace
