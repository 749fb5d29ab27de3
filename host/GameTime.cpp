/*
 * Caps the real frame time before scaling it, so the cap bounds real time, not game time.
 */
#include "host/GameTime.h"

#include <cmath>

namespace host {

void GameTime::Advance(float unscaledDelta) {
  // Written so that NaN falls to 0.
  float delta = unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
  if (delta > maxDelta_) delta = maxDelta_;
  unscaledDeltaTime_ = delta;
  // At scale 2, a 0.5 s stall capped to 1/3 s adds about 0.67 s.
  deltaTime_ = delta * timeScale_;
  unscaledTime_ += static_cast<double>(unscaledDeltaTime_);
  time_ += static_cast<double>(deltaTime_);
  ++frameCount_;
}

void GameTime::SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

void GameTime::SetMaxDelta(float maxDelta) {
  if (std::isnan(maxDelta)) return;
  maxDelta_ = maxDelta > 0.0f ? maxDelta : 0.0f;
}

}  // namespace host
