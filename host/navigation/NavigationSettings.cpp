/*
 * Turns a scene's navigation component into plain build settings and registers its fields by name.
 * The field list is repeated in the header, in the copy and in the registration, so a new setting
 * has to be added in all three.
 */
#include "host/navigation/NavigationSettings.h"

#include "host/registry/TypeBuilder.h"

namespace host {

NavMeshBuildSettings NavigationSettings::ToBuildSettings() const {
  // Starts from the struct's defaults, so a setting that is not copied below would keep its
  // default whatever the component holds.
  NavMeshBuildSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.agentMaxClimb = agentMaxClimb;
  settings.agentMaxSlope = agentMaxSlope;
  settings.cellSize = cellSize;
  settings.cellHeight = cellHeight;
  settings.tileSize = tileSize;
  settings.minRegionArea = minRegionArea;
  return settings;
}

}  // namespace host

HOST_REGISTER_NAMED(host::NavigationSettings, "NavigationSettings") {
  type.Base<host::Component>()
      .Field("agentRadius", &host::NavigationSettings::agentRadius)
      .Field("agentHeight", &host::NavigationSettings::agentHeight)
      .Field("agentMaxClimb", &host::NavigationSettings::agentMaxClimb)
      .Field("agentMaxSlope", &host::NavigationSettings::agentMaxSlope)
      .Field("cellSize", &host::NavigationSettings::cellSize)
      .Field("cellHeight", &host::NavigationSettings::cellHeight)
      .Field("tileSize", &host::NavigationSettings::tileSize)
      .Field("minRegionArea", &host::NavigationSettings::minRegionArea);
}
