#pragma once

#include "host/Component.h"
#include "host/navigation/NavMeshBuildSettings.h"

namespace host {

// Scene data for the navigation mesh: put one on any object of a scene to change how the mesh is
// built when the scene loads (the first active one found counts). Without one, the defaults of
// NavMeshBuildSettings are used.
class NavigationSettings : public Component {
 public:
  float agentRadius = NavMeshBuildSettings{}.agentRadius;
  float agentHeight = NavMeshBuildSettings{}.agentHeight;
  float agentMaxClimb = NavMeshBuildSettings{}.agentMaxClimb;
  float agentMaxSlope = NavMeshBuildSettings{}.agentMaxSlope;
  float cellSize = NavMeshBuildSettings{}.cellSize;
  float cellHeight = NavMeshBuildSettings{}.cellHeight;
  int tileSize = NavMeshBuildSettings{}.tileSize;
  float minRegionArea = NavMeshBuildSettings{}.minRegionArea;

  // The fields as build settings.
  NavMeshBuildSettings ToBuildSettings() const;
};

}  // namespace host
