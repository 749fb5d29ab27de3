/*
 * Scales the intensity of a Light on the same object by smooth noise of game time. Enabling
 * records the intensity, each update writes that base times the factor, and disabling restores it,
 * so factors don't compound from frame to frame.
 */
#include "host/render/LightFlicker.h"

#include <algorithm>
#include <cmath>

#include "host/GameTime.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/Light.h"

HOST_REGISTER_NAMED(host::LightFlicker, "LightFlicker") {
  using host::LightFlicker;
  type.Base<host::Component>()
      .Field("amount", &LightFlicker::amount)
      .Field("speed", &LightFlicker::speed)
      .Field("randomSeed", &LightFlicker::randomSeed);
}

namespace host {

float LightFlicker::FactorAt(float time) const {
  if (knotsSeed_ != randomSeed) {
    Random random(static_cast<std::uint32_t>(randomSeed));
    for (float& knot : knots_) knot = random.Range(-1.0f, 1.0f);
    knotsSeed_ = randomSeed;
  }
  // Two octaves of value noise through the knots, eased between them.
  auto octave = [&](float x) {
    const float cell = std::floor(x);
    const float t = x - cell;
    // The second kKnots brings a negative remainder back into range: cell -1 gives -1 + 64 = 63.
    const int i = static_cast<int>(static_cast<long long>(cell) % kKnots + kKnots) % kKnots;
    const float a = knots_[i], b = knots_[(i + 1) % kKnots];
    return a + (b - a) * t * t * (3.0f - 2.0f * t);
  };
  const float x = std::max(time, 0.0f) * speed;
  // The weights sum to 1, so the noise stays in [-1, 1]; an amount of 0.08 keeps the factor within
  // 0.92 to 1.08.
  const float noise = octave(x) * 0.7f + octave(x * 2.3f + 17.0f) * 0.3f;
  return 1.0f + amount * noise;
}

void LightFlicker::OnEnable() {
  light_ = GetOwner().GetComponent<Light>();
  if (light_) baseIntensity_ = light_->intensity;
}

void LightFlicker::OnDisable() {
  if (light_) light_->intensity = baseIntensity_;
  light_ = nullptr;
}

void LightFlicker::OnUpdate() {
  if (light_) light_->intensity = baseIntensity_ * FactorAt(Time().Time());
}

}  // namespace host
