// The mesh generators make closed, outward-facing solids with unit normals and texture coordinates
// in metres; the recipe form refuses bad input naming the file and the entry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "host/render/BevelledBox.h"
#include "host/render/Lathe.h"
#include "host/render/MeshCombiner.h"
#include "host/render/MeshFile.h"
#include "host/render/PathInstancer.h"
#include "host/render/PolygonTriangulation.h"
#include "host/render/ProfileExtrusion.h"

namespace {

// Volume by the divergence theorem: positive when the faces point out.
float SignedVolume(const host::MeshData& mesh) {
  // Each triangle forms a tetrahedron with the origin, counted as negative when it faces the
  // origin. Over a closed surface the parts outside the solid cancel, so the origin may lie
  // anywhere. Corners at (1,0,0), (0,1,0) and (0,0,1) give 1/6.
  double volume = 0.0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                    &c = mesh.positions[mesh.indices[i + 2]];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(volume);
}

// Half the length of the cross product of two sides, added up over the triangles; divided into
// UvArea it gives the texture scale.
float SurfaceArea(const host::MeshData& mesh) {
  float area = 0.0f;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                    &c = mesh.positions[mesh.indices[i + 2]];
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  return area;
}

float UvArea(const host::MeshData& mesh) {
  float area = 0.0f;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec2 &a = mesh.uvs[mesh.indices[i]], &b = mesh.uvs[mesh.indices[i + 1]],
                    &c = mesh.uvs[mesh.indices[i + 2]];
    const glm::vec2 ab = b - a, ac = c - a;
    // The absolute value makes mirrored texture coordinates count as area too, instead of
    // cancelling the others.
    area += 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
  }
  return area;
}

// Every edge of the welded surface is met once each way: the surface is closed and consistently
// wound. Returns the first fault, or an empty string.
std::string ClosedFault(const host::MeshData& mesh) {
  using Key = std::tuple<long, long, long>;
  std::map<Key, int> ids;
  auto id = [&](const glm::vec3& p) {
    // Positions are rounded to a ten-thousandth, so the corners of neighbouring faces count as one
    // point although their normals and uvs differ: 0.50001 and 0.5 both become 5000.
    Key key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    // A known position keeps its first number; a new one gets the count of those before it.
    return ids.try_emplace(key, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> edges;
  for (size_t i = 0; i < mesh.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      // The remainder closes the triangle: for k = 2 the edge runs from the third corner back to
      // the first.
      int a = id(mesh.positions[mesh.indices[i + k]]), b = id(mesh.positions[mesh.indices[i + (k + 1) % 3]]);
      ++edges[{a, b}];
    }
  for (const auto& [edge, uses] : edges) {
    // Two neighbours wound alike cross their shared edge in opposite directions. A second use in
    // the same direction means that one is flipped or that more than two faces meet there.
    if (uses != 1) return "edge used " + std::to_string(uses) + " times the same way";
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end()) return "open edge";
  }
  return "";
}

// Normals are unit and agree with the winding of every triangle.
void ExpectFacesAgreeWithNormals(const host::MeshData& mesh, const std::string& what) {
  // Validate and the size checks come first because the loops below index positions and normals
  // directly. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_NO_THROW(mesh.Validate()) << what;
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size()) << what;
  for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                    &c = mesh.positions[mesh.indices[i + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    // A triangle without area has no direction to compare, so it is refused before the dot
    // product.
    ASSERT_GT(glm::length(face), 0.0f) << what << " triangle " << i / 3;
    // On smooth surfaces a corner's normal may lean away from the face, so only the sum of the
    // three has to lie on the same side as the winding.
    const glm::vec3 normals =
        mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] + mesh.normals[mesh.indices[i + 2]];
    ASSERT_GT(glm::dot(face, normals), 0.0f) << what << " triangle " << i / 3;
  }
}

// The profile is pairs of radius and height, from the axis out, up and back to the axis. Reversed
// it describes the same solid, which must still face outward.
host::MeshData Cylinder(bool smooth, bool topDown) {
  host::LatheDef lathe{{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}, 8, smooth};
  if (topDown) std::reverse(lathe.profile.begin(), lathe.profile.end());
  return host::BuildLathe(lathe);
}

TEST(MeshGenerators, MakeClosedOutwardSolidsOfTheirSizeWithMetreUvs) {
  // Eight triangles of 0.5 * r * r * sin(45 degrees) each: 4 * 0.25 * 0.7071, about 0.707.
  const float octagon = 4.0f * 0.25f * std::sqrt(0.5f);  // area of the 8-sided section of radius 0.5
  struct Case {
    const char* name;
    std::function<host::MeshData()> make;
    glm::vec3 min, max;
    float volume;  // expected, within volumeTolerance
    float volumeTolerance;
    float uvRatio;  // texture area over surface area, within 10 %
  } cases[] = {
      {"sharp box",
       [] {
         return host::BuildBevelledBox({{1, 2, 3}, 0.0f});
       },
       {-0.5f, -1, -1.5f},
       {0.5f, 1, 1.5f},
       6,
       1e-4f,
       1},
      {"bevelled box",
       [] {
         // A flat cut of 0.1 along the twelve edges would take about 12 * 0.005 * 0.8 = 0.048 from
         // the unit cube, hence 0.95.
         return host::BuildBevelledBox({{1, 1, 1}, 0.1f});
       },
       glm::vec3(-0.5f), glm::vec3(0.5f), 0.95f, 0.03f, 1},
      {"flat lathe", [] { return Cylinder(false, false); }, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, octagon, 1e-3f, 1},
      {"smooth lathe", [] { return Cylinder(true, false); }, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, octagon, 1e-3f, 1},
      {"lathe drawn top down",
       [] { return Cylinder(true, true); },
       {-0.5f, 0, -0.5f},
       {0.5f, 1, 0.5f},
       octagon,
       1e-3f,
       1},
      {"hollow pot",
       [] {
         // The profile turns back inside and ends on the axis, giving a wall and a floor 0.1
         // thick. The hollow has (0.4 / 0.5) squared = 0.64 of the outer section and 0.9 of the
         // height, so the volume is 0.424 of the full solid.
         return host::BuildLathe({{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0.4f, 1}, {0.4f, 0.1f}, {0, 0.1f}}, 8, false});
       },
       {-0.5f, 0, -0.5f},
       {0.5f, 1, 0.5f},
       octagon * (1.0f - 0.64f * 0.9f),
       1e-3f,
       1},
      {"concave extrusion",
       [] {
         // An L of 2 x 1 plus 1 x 2 has area 4, and the depth of 0.5 makes the volume 2. The depth
         // is centred on z = 0, hence the bounds of -0.25 and 0.25.
         return host::BuildProfileExtrusion({{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 0.5f});
       },
       {0, 0, -0.25f},
       {2, 3, 0.25f},
       4 * 0.5f,
       1e-4f,
       1},
      {"clockwise extrusion",
       [] {
         // The outline runs clockwise here and counter-clockwise in the case above; both must give
         // faces that point out.
         return host::BuildProfileExtrusion({{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2.0f});
       },
       {0, 0, -1},
       {1, 1, 1},
       2,
       1e-4f,
       1},
      {"copies along a path",
       [] {
         host::PathInstancingDef path;
         path.points = {{0, 0, 0}, {4, 0, 0}};
         // Three copies over 4 m stand at 0, 2 and 4, both ends included. The unit cubes do not
         // touch, so each stays a closed surface and the volumes add up to 3.
         path.count = 3;
         return host::BuildAlongPath(host::BuildBevelledBox({{1, 1, 1}, 0.0f}), path);
       },
       {-0.5f, -0.5f, -0.5f},
       {4.5f, 0.5f, 0.5f},
       3,
       1e-4f,
       1},
      {"mirrored part",
       [] {
         host::MeshCombiner combiner;
         // Scaling x by -1 turns each triangle's winding round. The combiner has to turn it back,
         // or the volume would come out as -0.5.
         combiner.Add(host::BuildProfileExtrusion({{{0, 0}, {1, 0}, {0, 1}}, 1.0f}),
                      glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
         return combiner.Take();
       },
       {-1, 0, -0.5f},
       {0, 1, 0.5f},
       0.5f,
       1e-4f,
       1},
  };
  for (const Case& c : cases) {
    const host::MeshData mesh = c.make();
    // The checks build on each other: the signed volume means something only for a closed surface,
    // and the area ratio needs uvs that match the positions in number.
    ExpectFacesAgreeWithNormals(mesh, c.name);
    EXPECT_EQ(ClosedFault(mesh), "") << c.name;
    const host::MeshBounds bounds = mesh.Bounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(bounds.min[k], c.min[k], 1e-4f) << c.name << " axis " << k;
      EXPECT_NEAR(bounds.max[k], c.max[k], 1e-4f) << c.name << " axis " << k;
    }
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volumeTolerance) << c.name;
    EXPECT_NEAR(UvArea(mesh) / SurfaceArea(mesh), c.uvRatio, 0.1f) << c.name;
  }
}

TEST(MeshGenerators, FlatFacesCarryTheirLengthInMetresAlongTheirUvs) {
  // A 3 m wall: one metre of texture per metre of wall both ways, v running up.
  const host::MeshData wall = host::BuildBevelledBox({{3, 2, 0.2f}, 0.0f});
  for (size_t i = 0; i < wall.positions.size(); ++i) {
    // Only the corners of the face towards -z are compared; across an edge the uvs need not
    // continue. The exact comparison works because a flat face has axis-aligned normals.
    if (wall.normals[i] != glm::vec3(0, 0, -1)) continue;
    for (size_t j = 0; j < wall.positions.size(); ++j) {
      if (wall.normals[j] != glm::vec3(0, 0, -1)) continue;
      // Equal distances between each pair of corners rule out stretching and shearing, but would
      // let a turned or flipped texture through; the v check below rules out one that is upside
      // down.
      EXPECT_NEAR(glm::length(wall.uvs[j] - wall.uvs[i]), glm::length(wall.positions[j] - wall.positions[i]), 1e-5f);
      EXPECT_NEAR(wall.uvs[j].y - wall.uvs[i].y, wall.positions[j].y - wall.positions[i].y, 1e-5f);
    }
  }
}

TEST(MeshGenerators, PathCopiesFollowTheLineAndRepeatForTheSameSeed) {
  host::PathInstancingDef path;
  path.points = {{0, 0, 0}, {0, 0, 6}};
  path.spacing = 2.0f;
  const host::MeshData post = host::BuildBevelledBox({{1, 0.2f, 0.2f}, 0.0f});  // long along its own x
  const host::MeshData row = host::BuildAlongPath(post, path);
  EXPECT_EQ(row.TriangleCount(), 4 * post.TriangleCount());  // at 0, 2, 4 and 6 m
  // Aligned: each copy's x now runs along the path (+z).
  EXPECT_NEAR(row.Bounds().Size().z, 7.0f, 1e-4f);
  EXPECT_NEAR(row.Bounds().Size().x, 0.2f, 1e-4f);

  path.positionJitter = {0.3f, 0, 0.3f};
  path.rotationJitter = {5, 30, 5};
  path.scaleJitter = 0.2f;
  path.seed = 7;
  // Jitter must come from the seed alone: two builds with seed 7 agree to the last bit, and seed 8
  // gives other positions.
  const host::MeshData a = host::BuildAlongPath(post, path), b = host::BuildAlongPath(post, path);
  EXPECT_EQ(a.positions, b.positions);
  path.seed = 8;
  EXPECT_NE(host::BuildAlongPath(post, path).positions, a.positions);

  host::PathInstancingDef ring;
  ring.points = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  ring.closed = true;
  // The ring sets a count and the row above a spacing; a recipe path with neither is refused, as
  // the bad recipes below show.
  ring.count = 4;
  EXPECT_EQ(host::BuildAlongPath(post, ring).TriangleCount(), 4 * post.TriangleCount());  // none doubled on the start
}

TEST(MeshGenerators, TriangulationCutsConcaveOutlinesAndRefusesCrossingOnes) {
  const std::vector<glm::vec2> cross = {{-0.1f, 0},    {0.1f, 0},     {0.1f, 1},    {0.4f, 1},
                                        {0.4f, 1.2f},  {0.1f, 1.2f},  {0.1f, 1.5f}, {-0.1f, 1.5f},
                                        {-0.1f, 1.2f}, {-0.4f, 1.2f}, {-0.4f, 1},   {-0.1f, 1}};
  const std::vector<std::uint32_t> triangles = host::TriangulatePolygon(cross);
  // A simple polygon of n corners needs at most n - 2 triangles: 12 corners, 10 triangles, 30
  // indices.
  EXPECT_LE(triangles.size(), 3 * (cross.size() - 2));
  float area = 0.0f;
  for (size_t i = 0; i < triangles.size(); i += 3)
    area += 0.5f * host::PolygonSignedArea({cross[triangles[i]], cross[triangles[i + 1]], cross[triangles[i + 2]]});
  // PolygonSignedArea gives twice the area, hence the halves. The signs matter: a triangle wound
  // against the outline would lower the sum.
  EXPECT_NEAR(area, 0.5f * host::PolygonSignedArea(cross), 1e-5f);
  // Points in a straight line along an edge and a repeated point add no triangles.
  const std::vector<glm::vec2> slab = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 1}, {0, 1}};
  const std::vector<std::uint32_t> slabTriangles = host::TriangulatePolygon(slab);
  float slabArea = 0.0f;
  for (size_t i = 0; i < slabTriangles.size(); i += 3)
    slabArea += 0.5f * host::PolygonSignedArea(
                           {slab[slabTriangles[i]], slab[slabTriangles[i + 1]], slab[slabTriangles[i + 2]]});
  EXPECT_NEAR(slabArea, 2.0f, 1e-5f);
  // The edge from (0,0) to (3,2) meets the one from (3,0) to (0,1) at x = 1. The next outline lies
  // on one line and encloses nothing.
  EXPECT_THROW(host::TriangulatePolygon({{0, 0}, {3, 2}, {3, 0}, {0, 1}}), std::invalid_argument);  // a bow tie
  EXPECT_THROW(host::TriangulatePolygon({{0, 0}, {1, 1}, {2, 2}}), std::invalid_argument);
}

TEST(MeshGenerators, RecipeFileMakesOneMeshOfItsParts) {
  const host::MeshData mesh = host::MeshFile::ParseJson(R"({"parts": [
      {"box": {"size": [1, 1, 1]}, "position": [0, 0.5, 0]},
      {"parts": [{"lathe": {"profile": [[0, 0], [0.5, 0], [0.5, 1], [0, 1]], "segments": 8}}], "position": [3, 0, 0]},
      {"extrude": {"profile": [[0, 0], [1, 0], [0, 1]], "depth": 1}, "rotation": [0, 90, 0], "scale": 2}]})",
                                                        "stool.json");
  ExpectFacesAgreeWithNormals(mesh, "recipe");
  // The extruded triangle sets the minimum: scaled by 2 it spans 0..2 in x and -1..1 in z, and the
  // quarter turn about y makes that -1..1 in x and -2..0 in z.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mesh.Bounds().min[k], glm::vec3(-1, 0, -2)[k], 1e-5f);
  // The nested group moves the lathe to x = 3, and its radius of 0.5 reaches 3.5.
  EXPECT_NEAR(mesh.Bounds().max.x, 3.5f, 1e-5f);
  // The unit box, the eight-sided cylinder, and a prism of 0.5 whose scale of 2 multiplies its
  // volume by 8.
  EXPECT_NEAR(SignedVolume(mesh), 1.0f + 4.0f * 0.25f * std::sqrt(0.5f) + 0.5f * 8.0f, 1e-3f);
}

TEST(MeshGenerators, BadRecipesNameTheFileAndTheEntry) {
  // Paths in the messages count entries from 0 and follow nesting, as in
  // parts[0].path.parts[0].box. The 4000 copies stay under the limit of 4096 so that the triangle
  // limit is the one met; boxes of 12 triangles would make only 48000, hence the bevel. Column 33
  // is where 1e999 begins, counted from 1.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"parts": []})", "prop.json: parts: expected a non-empty array of parts"},
      {R"({"parts": [{"box": {}}], "colour": 1})", "prop.json: 'colour': unknown key (a generated mesh has \"parts\")"},
      {R"({"parts": [{"position": [0, 0, 0]}]})",
       "prop.json: parts[0]: names no generator (box, lathe, extrude, path or parts)"},
      {R"({"parts": [{"box": {}, "lathe": {}}]})",
       "prop.json: parts[0]: has both 'box' and 'lathe'; one generator a part"},
      {R"({"parts": [{"cone": {}}]})",
       "prop.json: parts[0].cone: unknown key (a part has one of box, lathe, extrude, path, parts, and position, "
       "rotation, scale)"},
      {R"({"parts": [{"box": {"size": [1, 0, 1]}}]})",
       "prop.json: parts[0].box: box size must be positive on every axis"},
      {R"({"parts": [{"box": {"size": [1, 1]}}]})", "prop.json: parts[0].box.size: expected 3 numbers"},
      {R"({"parts": [{"box": {"sise": [1, 1, 1]}}]})", "prop.json: parts[0].box.sise: unknown key"},
      {R"({"parts": [{"box": {}}, {"lathe": {"profile": [[0, 0], [1, 1]], "segments": 2}}]})",
       "prop.json: parts[1].lathe: lathe segments must be from 3 to 64"},
      {R"({"parts": [{"lathe": {"profile": [[0, 0], [-1, 1]]}}]})",
       "prop.json: parts[0].lathe: profile point 1 has a negative radius"},
      {R"({"parts": [{"lathe": {"profile": [[0, 0], [1, "a"]]}}]})",
       "prop.json: parts[0].lathe.profile[1]: expected a number"},
      {R"({"parts": [{"lathe": {"profile": [[0, 0], [1, 1]], "segments": 8.5}}]})",
       "prop.json: parts[0].lathe.segments: expected a whole number"},
      {R"({"parts": [{"extrude": {"profile": [[0, 0], [3, 2], [3, 0], [0, 1]]}}]})",
       "prop.json: parts[0].extrude: the polygon crosses itself"},
      {R"({"parts": [{"extrude": {"profile": [[0, 0], [1, 0], [0, 1]], "depth": 0}}]})",
       "prop.json: parts[0].extrude: extrusion depth must be positive"},
      {R"({"parts": [{"path": {"points": [[0, 0, 0], [1, 0, 0]], "parts": [{"box": {}}]}}]})",
       "prop.json: parts[0].path: give either \"spacing\" or \"count\""},
      {R"({"parts": [{"path": {"points": [[0, 0, 0], [1, 0, 0]], "count": 2}}]})",
       "prop.json: parts[0].path: missing \"parts\" (what to place along the path)"},
      {R"({"parts": [{"path": {"points": [[0, 0, 0], [1, 0, 0]], "count": 3, "parts": [{"box": {"bevel": 0.7}}]}}]})",
       "prop.json: parts[0].path.parts[0].box: bevel must be from 0 to half the smallest side (0.500000)"},
      {R"({"parts": [{"path": {"points": [[0, 0, 0], [1, 0, 0]], "count": 100000, "parts": [{"box": {}}]}}]})",
       "prop.json: parts[0].path: more than 4096 copies"},
      {R"({"parts": [{"path": {"points": [[0, 0, 0], [1, 0, 0]], "count": 4000, "parts": [{"box": {"bevel": 0.1}}]}}]})",
       "prop.json: parts[0].path: 4000 copies make more than 65536 triangles"},
      {R"({"parts": [{"box": {}, "scale": [1, 0, 1]}]})", "prop.json: parts[0].scale: a scale of 0 flattens the part"},
      {R"({"parts": [{"box": {}, "rotation": [0, 90]}]})", "prop.json: parts[0].rotation: expected 3 numbers"},
      {R"({"parts": [{"box": {"size": [1, 1e999, 1]}}]})",
       "prop.json: the number 1e999 at line 1, column 33 is beyond the range of double"},
  };
  for (const Case& c : cases) {
    try {
      host::MeshFile::ParseJson(c.text, "prop.json");
      // Records the failure and goes on, so one run shows each recipe that was wrongly accepted.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      // The whole message is compared, so rewording an error in the parser or a generator means
      // changing this table too.
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
