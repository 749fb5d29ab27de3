#pragma once

#include "host/Component.h"

namespace host {

class AudioService;

// The ears of the game, on the camera: 3D sources are placed and faded relative to its position and
// facing. With several enabled, the one enabled last hears.
class AudioListener : public Component {
 public:
  AudioListener() = default;
  // Copies nothing but the component (a copy registers when it is enabled).
  AudioListener(const AudioListener& other) : Component(other) {}
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioService* service_ = nullptr;
};

}  // namespace host
