#pragma once

namespace host {

// How a 3D source fades with distance from the listener.
enum class AudioRolloff {
  Logarithmic,  // full up to minDistance, then minDistance / distance; no further fade beyond maxDistance
  Linear,       // full up to minDistance, then straight down to silence at maxDistance
};

// Distance factor in [0, 1] of a source `distance` away from the listener. A minDistance below 0.01 counts
// as 0.01; a maxDistance below minDistance counts as minDistance.
float RolloffGain(AudioRolloff mode, float minDistance, float maxDistance, float distance);

}  // namespace host
