#pragma once

#include <string>

#include "host/Color.h"
#include "host/Component.h"
#include "host/render/RenderSettings.h"

namespace host {

// A scene's own sky, ambient light and fog: copied into the engine's RenderSettings each time this
// component is enabled (with its scene, before the ordinary components' creation hooks). Without a
// RenderSettings service it only keeps its values.
class SceneLighting : public Component {
 public:
  std::string skybox;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::Exponential;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  // Copies the values into the RenderSettings service (if there is one).
  void Apply();
  void OnEnable() override { Apply(); }
};

}  // namespace host
