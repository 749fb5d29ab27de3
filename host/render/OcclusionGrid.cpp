/*
 * Build rasterises the boxes of shadow-casting meshes into a square grid of heights around a
 * point, keeping the highest top per cell, then blurs it. The blur alternates between heights_ and
 * scratch_, so both keep kCells x kCells entries for the object's whole life. CoverAt reads the
 * result, and before the first Build it returns kNoCover for any point.
 */
#include "host/render/OcclusionGrid.h"

#include <algorithm>
#include <cmath>

#include "host/SceneObject.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderScene.h"

namespace host {

OcclusionGrid::OcclusionGrid() : heights_(kCells * kCells, kNoCover), scratch_(kCells * kCells, kNoCover) {}

void OcclusionGrid::Build(const RenderScene& scene, glm::vec3 centre, int cullingMask) {
  const float half = kCells * kCellSize * 0.5f;
  // Rounds the corner down to a whole cell, so the cells keep their place in the world while the
  // centre moves. With centre.x = 10.3 and half = 32, -21.7 / 0.5 = -43.4 becomes -44, an origin
  // of -22.
  origin_ = glm::vec2(std::floor((centre.x - half) / kCellSize), std::floor((centre.z - half) / kCellSize)) * kCellSize;
  // Open ground, below the viewer's feet: the blur fades cover out towards it.
  std::fill(heights_.begin(), heights_.end(), centre.y - kOpenBelow);
  for (const MeshRenderer* renderer : scene.MeshRenderers()) {
    if (!renderer->castShadows || renderer->material.color.a < 1.0f) continue;
    // The mask with 31 keeps the shift within the bits of an int.
    if (!(cullingMask & (1 << (renderer->GetOwner().layer & 31)))) continue;
    if (!renderer->GetMeshData()) continue;
    const MeshBounds box = renderer->WorldBounds();
    const glm::vec3 size = box.Size();
    if (size.x > kLargest || size.z > kLargest) continue;
    // A box wholly outside the grid ends up with its first index above its last, so the loops
    // below skip it.
    const int x0 = std::max(0, static_cast<int>(std::floor((box.min.x - origin_.x) / kCellSize)));
    const int x1 = std::min(kCells - 1, static_cast<int>(std::floor((box.max.x - origin_.x) / kCellSize)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.min.z - origin_.y) / kCellSize)));
    const int z1 = std::min(kCells - 1, static_cast<int>(std::floor((box.max.z - origin_.y) / kCellSize)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) heights_[z * kCells + x] = std::max(heights_[z * kCells + x], box.max.y);
  }
  // Each pass blurs along x into scratch_ and along z back into heights_, so the result always
  // ends in heights_.
  for (int pass = 0; pass < 2; ++pass) {
    Blur(heights_, scratch_, true);
    Blur(scratch_, heights_, false);
  }
}

void OcclusionGrid::Blur(std::vector<float>& from, std::vector<float>& to, bool alongX) const {
  // A running box sum along each row or column; cells past the edge count as open ground.
  const float weight = 1.0f / (2 * kBlurCells + 1);
  for (int line = 0; line < kCells; ++line) {
    auto at = [&](int i) -> float& { return alongX ? from[line * kCells + i] : from[i * kCells + line]; };
    auto out = [&](int i) -> float& { return alongX ? to[line * kCells + i] : to[i * kCells + line]; };
    float sum = 0.0f;
    for (int i = 0; i <= kBlurCells && i < kCells; ++i) sum += at(i);
    for (int i = 0; i < kCells; ++i) {
      out(i) = sum * weight;
      // Slides the window one cell on: with a radius of 1, after cell 5 the sum takes in cell 7
      // and lets go of cell 4.
      if (i + kBlurCells + 1 < kCells) sum += at(i + kBlurCells + 1);
      if (i - kBlurCells >= 0) sum -= at(i - kBlurCells);
    }
  }
}

float OcclusionGrid::CoverAt(glm::vec2 xz) const {
  const glm::vec2 cell = (xz - origin_) / kCellSize;
  // floor, not a plain cast: -0.3 must become -1 and be rejected below, where truncation would
  // make it cell 0.
  const int x = static_cast<int>(std::floor(cell.x)), z = static_cast<int>(std::floor(cell.y));
  if (x < 0 || z < 0 || x >= kCells || z >= kCells) return kNoCover;
  return heights_[z * kCells + x];
}

}  // namespace host
