/*
 * Holds the sky, ambient light and fog values as an engine service that goes back to its defaults
 * on each sceneObjectsReady event, and works out how much shows through the fog at a distance.
 */
#include "host/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM_NAMED(host::FogMode, "FogMode",
                         {{"Linear", host::FogMode::Linear},
                          {"Exponential", host::FogMode::Exponential},
                          {"ExponentialSquared", host::FogMode::ExponentialSquared}});

namespace host {

void RenderSettings::Attach(Engine& engine) {
  engine.AttachService<RenderSettings>(this);
  engine.sceneObjectsReady.Add([this](const std::string&) { Reset(); });
}

// Assigning a fresh object takes the defaults from the member initialisers, so they are written
// down once.
void RenderSettings::Reset() { *this = RenderSettings(); }

float RenderSettings::FogVisibility(float distance) const {
  if (!fog) return 1.0f;
  distance = std::max(0.0f, distance);
  float visibility = 1.0f;
  switch (fogMode) {
    case FogMode::Linear:
      // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75. An end not beyond the start
      // would divide by zero or flip the ramp, so it becomes a step.
      visibility = fogEndDistance > fogStartDistance ? (fogEndDistance - distance) / (fogEndDistance - fogStartDistance)
                                                     : (distance < fogEndDistance ? 1.0f : 0.0f);
      break;
    case FogMode::Exponential: visibility = std::exp(-fogDensity * distance); break;
    case FogMode::ExponentialSquared: {
      float x = fogDensity * distance;
      visibility = std::exp(-x * x);
      break;
    }
  }
  return std::clamp(visibility, 0.0f, 1.0f);
}

}  // namespace host
