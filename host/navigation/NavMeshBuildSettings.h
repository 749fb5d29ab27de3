#pragma once

namespace host {

// How a navigation mesh is built: the agent it is made for and the voxel grid it is sampled on.
// Lengths in world units (metres), angles in degrees.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;     // the mesh keeps this far from walls (rounded up to whole cells; one
                                // cell more from drop-offs)
  float agentHeight = 2.0f;     // lowest ceiling an agent fits under
  float agentMaxClimb = 0.4f;   // highest step an agent walks up
  float agentMaxSlope = 45.0f;  // steepest walkable slope
  float cellSize = 0.3f;        // horizontal voxel size
  float cellHeight = 0.1f;      // vertical voxel size
  int tileSize = 64;            // tile edge in cells; 0 builds one tile over the whole level (slower)
  float minRegionArea = 2.0f;   // walkable islands smaller than this (square metres) are dropped
  float maxEdgeLength = 12.0f;  // longest polygon edge along a border
};

}  // namespace host
