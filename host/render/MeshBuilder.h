#pragma once

#include <glm/vec3.hpp>

#include "host/render/MeshData.h"
#include "host/render/PrimitiveType.h"

namespace host {

// Makes the built-in shapes, centred on the origin, with unit normals, texture coordinates and the
// MeshData front-face order. Default sizes: box 1 x 1 x 1; sphere diameter 1; capsule and cylinder
// diameter 1, height 2, along y; plane 10 x 10 in the x-z plane facing up; quad 1 x 1 in the x-y plane
// facing -z (towards a camera that looks along +z). Used by the renderer and the navigation builder.
class MeshBuilder {
 public:
  static MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
  // `segments` around y, `rings` from pole to pole.
  static MeshData Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
  static MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
  // `height` is the whole length including both caps (at least twice the radius); `rings` per cap.
  static MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4);
  // A square of `size` split into `subdivisions` x `subdivisions` cells.
  static MeshData Plane(float size = 10.0f, int subdivisions = 10);
  static MeshData Quad(float size = 1.0f);

  // The shape of `type` at its default size (empty for None).
  static MeshData Build(PrimitiveType type);
  // The same, made once per type and shared for the life of the program.
  static const MeshData& Shared(PrimitiveType type);
};

}  // namespace host
