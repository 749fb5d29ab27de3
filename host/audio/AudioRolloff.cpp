/*
 * Turns a source's distance into a gain factor, after bringing both distances into an order that
 * keeps the divisions below defined.
 */
#include "host/audio/AudioRolloff.h"

#include <algorithm>
#include <cmath>

#include "host/registry/TypeBuilder.h"

namespace host {

float RolloffGain(AudioRolloff mode, float minDistance, float maxDistance, float distance) {
  const float near = std::isfinite(minDistance) ? std::max(minDistance, 0.01f) : 0.01f;
  const float far = std::isfinite(maxDistance) ? std::max(maxDistance, near) : near;
  if (!(distance > near)) return 1.0f;  // also NaN
  if (mode == AudioRolloff::Linear) {
    if (distance >= far) return 0.0f;
    // With near 1 and far 5, a distance of 3 gives 0.5; far equal to near has returned above.
    return 1.0f - (distance - near) / (far - near);
  }
  return near / std::min(distance, far);
}

}  // namespace host

HOST_REGISTER_ENUM_NAMED(host::AudioRolloff, "AudioRolloffMode",
                         {{"Logarithmic", host::AudioRolloff::Logarithmic}, {"Linear", host::AudioRolloff::Linear}});
