#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "host/Component.h"

namespace host {

class AudioService;

// A box of space with the acoustics of one place: sources inside it (and 2D sources while the
// listener is inside) send to the reverb `preset` (a name from ReverbPreset::Presets()). Where zones
// overlap the smallest one holds. The box is `center` and `size` in the object's own space, so it
// turns and scales with the object. Registered with the audio service while enabled. An empty
// preset is a dry zone; an unknown name is logged once as a warning (its sounds then play dry).
class AudioReverbZone : public Component {
 public:
  AudioReverbZone() = default;
  // Copies the settings (a copy registers when it is enabled).
  AudioReverbZone(const AudioReverbZone& other);
  ~AudioReverbZone() override;

  std::string preset;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // True when the world point is inside the box.
  bool Contains(const glm::vec3& world) const;
  // The box's volume in world units (for the smallest-wins rule).
  float Volume() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioService* service_ = nullptr;
};

}  // namespace host
