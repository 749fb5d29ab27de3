#pragma once

#include <string>

#include "host/Color.h"

namespace host {

class Engine;

// How fog thickens with distance d from the camera (visibility f, 1 clear, 0 all fog colour).
enum class FogMode {
  Linear,              // f = (end - d) / (end - start)
  Exponential,         // f = exp(-density * d)
  ExponentialSquared,  // f = exp(-(density * d)^2)
};

// The lighting of the running scene: sky, ambient light and fog. One per engine, owned by whoever
// runs the game (made before the engine, destroyed after it). Values are read by the renderer every
// frame and may be changed at any time (the time of day swaps them). When a scene loads they go back
// to the defaults below before its objects' creation hooks, so a scene's SceneLighting component
// (applied when enabled) gives each scene its own values.
class RenderSettings {
 public:
  // Name of the sky material drawn behind everything ("" draws the camera's background colour).
  std::string skybox;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::Exponential;
  float fogDensity = 0.01f;       // exponential modes
  float fogStartDistance = 0.0f;  // linear mode
  float fogEndDistance = 300.0f;  // linear mode

  // Joins `engine`: reachable as engine.FindService<RenderSettings>(); resets on each scene load.
  void Attach(Engine& engine);
  // Puts every value back to its default.
  void Reset();
  // Visibility in [0, 1] at `distance` from the camera (1 when fog is off).
  float FogVisibility(float distance) const;
};

}  // namespace host
