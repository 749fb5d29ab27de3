/*
 * Generates the built-in shapes as indexed triangles. Each shape writes its vertices through
 * AddVertex, row by row for the curved ones and the plane, then joins them through AddGrid, AddCap
 * or AddTriangle. AddTriangle settles the winding from the vertex normals, so normals must be in
 * place before triangles are added. Build picks a shape by type at default size, and Shared keeps
 * one copy of each result.
 */
#include "host/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM_NAMED(host::PrimitiveType, "PrimitiveType",
                         {{"None", host::PrimitiveType::None},
                          {"Box", host::PrimitiveType::Box},
                          {"Sphere", host::PrimitiveType::Sphere},
                          {"Capsule", host::PrimitiveType::Capsule},
                          {"Cylinder", host::PrimitiveType::Cylinder},
                          {"Plane", host::PrimitiveType::Plane},
                          {"Quad", host::PrimitiveType::Quad}});

namespace host {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Grows the three arrays together, so the returned index is valid in each of them.
std::uint32_t AddVertex(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Adds a triangle turned so that its face points the way its vertex normals do; drops triangles
// without area (the pole rows of a sphere).
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The cross product is as long as twice the triangle's area, and its direction tells which way
  // the current order faces.
  glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  // The test is on the squared length, so 1e-14 means a cross product shorter than 1e-7. It is
  // absolute, so very tiny shapes lose real triangles too.
  if (glm::dot(face, face) < 1e-14f) return;
  // Summing the three normals gives a usable direction even on curved surfaces, where they differ.
  // Swapping two corners reverses the face.
  if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Joins a grid of (rows + 1) x (columns + 1) vertices starting at `first`, row by row.
void AddGrid(MeshData& mesh, std::uint32_t first, int rows, int columns) {
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // With 2 columns the stride is 3, so row 1, column 0 joins vertices 3, 4, 7 and 6, counted
      // from `first`.
      std::uint32_t i0 = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
      std::uint32_t i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
      AddTriangle(mesh, i0, i1, i2);
      AddTriangle(mesh, i0, i2, i3);
    }
}

void RequireAtLeast(int value, int least, const char* what) {
  if (value < least)
    throw std::invalid_argument(std::string("MeshBuilder: ") + what + " must be at least " + std::to_string(least));
}

// A disc of `segments` at height y facing `up` (+1) or down (-1).
void AddCap(MeshData& mesh, float radius, float y, float up, int segments) {
  const glm::vec3 normal(0.0f, up, 0.0f);
  // A cap gets vertices of its own, even where they coincide with the side's rim, because their
  // normals point along y.
  std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
  // Runs to `segments` inclusive, so the last rim vertex repeats the first and the final triangle
  // needs no wrap-around.
  for (int s = 0; s <= segments; ++s) {
    float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float x = std::cos(phi), z = std::sin(phi);
    AddVertex(mesh, {radius * x, y, radius * z}, normal, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
  }
  for (int s = 0; s < segments; ++s)
    AddTriangle(mesh, centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
}

}  // namespace

MeshData MeshBuilder::Box(const glm::vec3& size) {
  MeshData mesh;
  const glm::vec3 half = size * 0.5f;
  // Each face: outward normal and the direction that is up when looking at it from outside.
  const std::array<std::pair<glm::vec3, glm::vec3>, 6> faces{{
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, -1}},
  }};
  for (const auto& [normal, up] : faces) {
    // For the -z face with y up this gives +x.
    const glm::vec3 right = glm::cross(normal, up);  // to the right of a viewer facing the face
    const glm::vec3 centre = normal * half;
    // The products are per component, so each vector keeps just the half size along its own axis.
    // A size of (2, 4, 6) puts the -z face's centre at (0, 0, -3), with u = (1, 0, 0) and v = (0,
    // 2, 0).
    const glm::vec3 u = right * half, v = up * half;
    std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    AddVertex(mesh, centre - u - v, normal, {0, 0});
    AddVertex(mesh, centre + u - v, normal, {1, 0});
    AddVertex(mesh, centre + u + v, normal, {1, 1});
    AddVertex(mesh, centre - u + v, normal, {0, 1});
    AddTriangle(mesh, first, first + 3, first + 2);
    AddTriangle(mesh, first, first + 2, first + 1);
  }
  return mesh;
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
  RequireAtLeast(segments, 3, "sphere segments");
  RequireAtLeast(rings, 2, "sphere rings");
  MeshData mesh;
  for (int r = 0; r <= rings; ++r) {
    // Angle from the +y pole: 0 in the first row, pi in the last.
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The extra column sits on the first one but carries u = 1, so the texture doesn't run
    // backwards across the last segment. The defaults give 13 rows of 17, or 221 vertices.
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      AddVertex(mesh, n * radius, n,
                {static_cast<float>(s) / static_cast<float>(segments),
                 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  AddGrid(mesh, 0, rings, segments);
  return mesh;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
  RequireAtLeast(segments, 3, "cylinder segments");
  MeshData mesh;
  const float half = height * 0.5f;
  for (int row = 0; row <= 1; ++row) {
    // Row 0 is the top edge, matching v = 1 there.
    float y = row == 0 ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
      AddVertex(mesh, {radius * n.x, y, radius * n.z}, n,
                {static_cast<float>(s) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f});
    }
  }
  AddGrid(mesh, 0, 1, segments);
  AddCap(mesh, radius, half, 1.0f, segments);
  AddCap(mesh, radius, -half, -1.0f, segments);
  return mesh;
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
  RequireAtLeast(segments, 3, "capsule segments");
  RequireAtLeast(rings, 1, "capsule rings");
  MeshData mesh;
  // The defaults give 2 * 0.5 - 0.5 = 0.5. A height below twice the radius clamps to 0, which
  // makes a plain sphere taller than asked.
  const float middle = std::max(0.0f, height * 0.5f - radius);  // centre height of each cap
  const float total = 2.0f * (middle + radius);
  // Rows from the top pole to the bottom pole; the step from the top cap's equator to the bottom
  // cap's equator is the straight side.
  int rows = 0;
  for (int cap = 0; cap < 2; ++cap)
    for (int r = 0; r <= rings; ++r, ++rows) {
      // The first cap covers 0 to 90 degrees and the second 90 to 180. With 4 rings, row 2 of the
      // second cap lies at 90 * 1.5 = 135 degrees.
      float theta = kPi * 0.5f * (static_cast<float>(cap) + static_cast<float>(r) / static_cast<float>(rings));
      float centreY = cap == 0 ? middle : -middle;
      for (int s = 0; s <= segments; ++s) {
        float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        glm::vec3 p = n * radius + glm::vec3(0.0f, centreY, 0.0f);
        // v follows the height rather than the angle: by default p.y runs from 1 to -1 and total
        // is 2, so v goes from 1 to 0.
        AddVertex(mesh, p, n, {static_cast<float>(s) / static_cast<float>(segments), 0.5f + p.y / total});
      }
    }
  // Both caps have an equator row, so 4 rings make 10 rows and 9 bands, the fifth being the
  // straight side.
  AddGrid(mesh, 0, rows - 1, segments);
  return mesh;
}

MeshData MeshBuilder::Plane(float size, int subdivisions) {
  RequireAtLeast(subdivisions, 1, "plane subdivisions");
  MeshData mesh;
  for (int r = 0; r <= subdivisions; ++r)
    for (int c = 0; c <= subdivisions; ++c) {
      float u = static_cast<float>(c) / static_cast<float>(subdivisions);
      float v = static_cast<float>(r) / static_cast<float>(subdivisions);
      // Subtracting 0.5 centres the square on the origin; the defaults make 11 x 11 vertices one
      // unit apart.
      AddVertex(mesh, {(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
    }
  AddGrid(mesh, 0, subdivisions, subdivisions);
  return mesh;
}

MeshData MeshBuilder::Quad(float size) {
  MeshData mesh;
  const float h = size * 0.5f;
  const glm::vec3 normal(0.0f, 0.0f, -1.0f);
  AddVertex(mesh, {-h, -h, 0}, normal, {0, 0});
  AddVertex(mesh, {h, -h, 0}, normal, {1, 0});
  AddVertex(mesh, {h, h, 0}, normal, {1, 1});
  AddVertex(mesh, {-h, h, 0}, normal, {0, 1});
  AddTriangle(mesh, 0, 3, 2);
  AddTriangle(mesh, 0, 2, 1);
  return mesh;
}

MeshData MeshBuilder::Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::None: return {};
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
  }
  // Reached when an integer outside the enumerators was cast to the type.
  throw std::invalid_argument("MeshBuilder: unknown primitive type " + std::to_string(static_cast<int>(type)));
}

const MeshData& MeshBuilder::Shared(PrimitiveType type) {
  static std::array<MeshData, 7> meshes;
  static std::once_flag made;
  // The first call builds every shape, and concurrent callers wait until it is done. Later calls
  // only read, and the returned references stay valid because the array never changes size. Slots
  // are filled by casting the index, so enumerator values must match the array positions.
  std::call_once(made, [] {
    for (size_t i = 0; i < meshes.size(); ++i) meshes[i] = Build(static_cast<PrimitiveType>(i));
  });
  // A negative value becomes a huge index here, so the one comparison below catches both ends.
  auto index = static_cast<size_t>(type);
  if (index >= meshes.size())
    throw std::invalid_argument("MeshBuilder: unknown primitive type " + std::to_string(static_cast<int>(type)));
  return meshes[index];
}

}  // namespace host
