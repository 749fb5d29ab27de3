#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace host {

// Twice the signed area of a closed polygon: positive when its points run counter-clockwise.
float PolygonSignedArea(const std::vector<glm::vec2>& polygon);

// Splits a simple polygon (convex or not, no holes, points in either order) into triangles by
// cutting off ears; returns three indices per triangle, each counter-clockwise. Throws
// std::invalid_argument when the polygon crosses itself or has no area.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon);

}  // namespace host
