#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "host/render/MeshData.h"

namespace host {

// Copies of a part placed along a polyline: every `spacing` metres from the first point (the last
// point too when the spacing ends on it), or `count` copies spread evenly from end to end (one copy
// sits in the middle). With `align` each copy turns about y so that its +x runs along the path.
// Each copy then moves, turns (Euler degrees) and scales by a random amount up to the jitter,
// drawn from `seed`, so the same definition always gives the same mesh.
struct PathInstancingDef {
  std::vector<glm::vec3> points;
  bool closed = false;   // a last leg back to the first point
  float spacing = 0.0f;  // metres between copies; used when count is 0
  int count = 0;
  bool align = true;
  std::uint32_t seed = 1;
  glm::vec3 positionJitter{0.0f};  // metres, each axis plus or minus
  glm::vec3 rotationJitter{0.0f};  // degrees, each axis plus or minus
  float scaleJitter = 0.0f;        // fraction, plus or minus, the same on every axis
};

// The most copies one path may make.
inline constexpr int kMaxPathCopies = 4096;

// The transform of each copy (part space to the path's space), in order along the path. Throws
// std::invalid_argument for no points, neither a positive spacing nor a count, a path with no
// length for a spacing, or more than kMaxPathCopies copies.
std::vector<glm::mat4> PathPlacements(const PathInstancingDef& def);

// The copies of `part` at PathPlacements(def), in one mesh (throws as PathPlacements does).
MeshData BuildAlongPath(const MeshData& part, const PathInstancingDef& def);

}  // namespace host
