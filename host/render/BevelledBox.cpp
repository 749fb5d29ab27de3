#include "host/render/BevelledBox.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "host/render/MeshWriter.h"

namespace host {

MeshData BuildBevelledBox(const BevelledBoxDef& def) {
  const glm::vec3 half = def.size * 0.5f;
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f))
    throw std::invalid_argument("box size must be positive on every axis");
  const float smallest = std::min({half.x, half.y, half.z});
  if (!(def.bevel >= 0.0f && def.bevel <= smallest))
    throw std::invalid_argument("bevel must be from 0 to half the smallest side (" + std::to_string(smallest) + ")");
  const float b = def.bevel;
  const glm::vec3 inner = half - glm::vec3(b);  // the corners of the box the bevels round off

  MeshData mesh;
  MeshWriter out(mesh);
  // The point of a corner's cut that lies on the face across `axis`.
  auto onFace = [&](const glm::vec3& sign, int axis) {
    glm::vec3 p = inner * sign;
    p[axis] = half[axis] * sign[axis];
    return p;
  };
  // Faces: for each axis and side, the four corners of the inset face.
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::vector<glm::vec3> corners;
      for (const auto& [su, sv] : std::array<std::pair<float, float>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        glm::vec3 sign(0.0f);
        sign[axis] = side;
        sign[u] = su;
        sign[v] = sv;
        corners.push_back(onFace(sign, axis));
      }
      glm::vec3 normal(0.0f);
      normal[axis] = side;
      out.FlatPolygon(corners, normal);
    }
  if (b <= 0.0f) return mesh;
  // Edge strips: along `axis`, between the faces across the other two axes.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float su : {-1.0f, 1.0f})
      for (float sv : {-1.0f, 1.0f}) {
        glm::vec3 low(0.0f), high(0.0f);
        low[axis] = -1.0f;
        high[axis] = 1.0f;
        low[u] = high[u] = su;
        low[v] = high[v] = sv;
        glm::vec3 normal(0.0f);
        normal[u] = su;
        normal[v] = sv;
        out.FlatPolygon({onFace(low, u), onFace(high, u), onFace(high, v), onFace(low, v)}, glm::normalize(normal));
      }
  }
  // Corner triangles.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    out.FlatPolygon({onFace(sign, 0), onFace(sign, 1), onFace(sign, 2)}, glm::normalize(sign));
  }
  return mesh;
}

}  // namespace host
