#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace host {

class RenderScene;

// The cheap ambient occlusion of the farm: a top-down grid around a point holding, per cell, how
// high the shadow-casting meshes above it reach (the tops of their boxes), softened over a few
// cells. A surface below that height is under cover (a roof, a table, a tree's crown) or beside
// something tall (a wall), and gets less of the ambient light: rooms are darker than the yard, the
// ground under props and along walls darker than the open ground. Meshes wider than kLargest (the
// ground, long roads) do not count.
class OcclusionGrid {
 public:
  static constexpr int kCells = 128;
  static constexpr float kCellSize = 0.5f;  // metres
  static constexpr float kLargest = 24.0f;  // metres along x or z
  static constexpr int kBlurCells = 1;      // radius of each of the two box blurs
  // Cells without a mesh hold the height this far below the centre (open ground under the viewer).
  static constexpr float kOpenBelow = 2.0f;
  // Where nothing counts: below any surface.
  static constexpr float kNoCover = -1000.0f;

  OcclusionGrid();

  // Fills the grid around `centre` (the camera; moved in whole cells) from the scene's shadow casters on the
  // layers of `cullingMask`.
  void Build(const RenderScene& scene, glm::vec3 centre, int cullingMask);
  // Height of the cover over the world point (x, z), softened; kNoCover outside the grid.
  float CoverAt(glm::vec2 xz) const;
  // World x and z of the grid's first cell's corner.
  glm::vec2 Origin() const { return origin_; }
  // kCells x kCells heights, row by row along z.
  const std::vector<float>& Heights() const { return heights_; }

 private:
  void Blur(std::vector<float>& from, std::vector<float>& to, bool alongX) const;

  glm::vec2 origin_{0.0f};
  std::vector<float> heights_;
  std::vector<float> scratch_;
};

}  // namespace host
