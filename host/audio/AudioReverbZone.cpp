/*
 * Describes a box with its own acoustics and keeps it registered with the audio service from
 * OnEnable to OnDisable or destruction; the service calls Contains and Volume to pick the zone for
 * a point.
 */
#include "host/audio/AudioReverbZone.h"

#include <cmath>

#include "host/Engine.h"
#include "host/Transform.h"
#include "host/audio/AudioService.h"
#include "host/registry/TypeBuilder.h"

namespace host {

AudioReverbZone::AudioReverbZone(const AudioReverbZone& other)
    : Component(other), preset(other.preset), center(other.center), size(other.size) {}

AudioReverbZone::~AudioReverbZone() {
  if (service_) service_->RemoveZone(*this);
}

bool AudioReverbZone::Contains(const glm::vec3& world) const {
  // In the object's space the box is axis-aligned, so three comparisons do. With center.x 1 and
  // size.x 4 it spans x from -1 to 3, faces included; a negative size gives the same box.
  const glm::vec3 local = GetTransform().InverseTransformPoint(world) - center;
  const glm::vec3 half = glm::abs(size) * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

float AudioReverbZone::Volume() const {
  const glm::vec3 extent = glm::abs(size * GetTransform().LossyScale());
  return extent.x * extent.y * extent.z;
}

void AudioReverbZone::OnEnable() {
  service_ = GetEngine().FindService<AudioService>();
  if (!service_) return;
  service_->AddZone(*this);
  service_->CheckPreset(*this);
}

void AudioReverbZone::OnDisable() {
  if (service_) service_->RemoveZone(*this);
  service_ = nullptr;
}

}  // namespace host

HOST_REGISTER_NAMED(host::AudioReverbZone, "AudioReverbZone") {
  using host::AudioReverbZone;
  type.Base<host::Component>()
      .Field("preset", &AudioReverbZone::preset)
      .Field("center", &AudioReverbZone::center)
      .Field("size", &AudioReverbZone::size);
}
