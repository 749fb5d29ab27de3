/*
 * Checks how a mesh's index list is regrouped into parts for drawing. A large plane must come back
 * as consecutive index ranges with bounding boxes, holding the same triangles as before, while
 * small meshes must keep their index order and give no parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "host/render/MeshBuilder.h"
#include "host/render/gl/GlMeshCache.h"

namespace {

using Triangle = std::array<std::uint32_t, 3>;

// `count` must be a multiple of 3 and the range must lie inside `indices`, as each step reads
// three entries.
std::vector<Triangle> Triangles(const std::vector<std::uint32_t>& indices, int first, int count) {
  std::vector<Triangle> out;
  for (int i = first; i < first + count; i += 3) out.push_back({indices[i], indices[i + 1], indices[i + 2]});
  return out;
}

TEST(GlMeshParts, ALargeMeshIsCutIntoCellsThatKeepEveryTriangleOnceInsideItsBox) {
  const host::MeshData plane = host::MeshBuilder::Plane(10.0f, 10);  // 200 triangles, flat
  std::vector<host::GlMeshCache::Part> parts;
  const std::vector<std::uint32_t> ordered = host::GlMeshCache::PartIndices(plane, parts);
  ASSERT_GT(parts.size(), 4u);
  // On average a part holds at least kTrianglesPerPart triangles, so the plane is not cut too
  // finely.
  ASSERT_LE(parts.size() * host::GlMeshCache::kTrianglesPerPart, plane.TriangleCount());
  int next = 0;
  for (const auto& part : parts) {
    EXPECT_EQ(part.firstIndex, next);  // the parts follow each other through the indices
    next += part.indexCount;
    EXPECT_LT(part.box.Size().x, 10.0f / 2);
    EXPECT_LT(part.box.Size().z, 10.0f / 2);
    for (const Triangle& t : Triangles(ordered, part.firstIndex, part.indexCount))
      for (std::uint32_t v : t) {
        const glm::vec3& p = plane.positions[v];
        // Both comparisons include equality, because corner vertices lie exactly on the box's
        // faces.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, part.box.min)) && glm::all(glm::lessThanEqual(p, part.box.max)));
      }
  }
  EXPECT_EQ(next, static_cast<int>(plane.indices.size()));
  // The same triangles, each with its winding, only in another order.
  std::vector<Triangle> before = Triangles(plane.indices, 0, static_cast<int>(plane.indices.size()));
  std::vector<Triangle> after = Triangles(ordered, 0, static_cast<int>(ordered.size()));
  // Whole triangles are sorted, not their corners, so {0, 1, 2} and {0, 2, 1} still differ.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

TEST(GlMeshParts, SmallMeshesStayWhole) {
  for (const host::MeshData& mesh : {host::MeshBuilder::Box(), host::MeshBuilder::Quad()}) {
    std::vector<host::GlMeshCache::Part> parts;
    EXPECT_EQ(host::GlMeshCache::PartIndices(mesh, parts), mesh.indices);
    EXPECT_TRUE(parts.empty());
  }
}

}  // namespace
