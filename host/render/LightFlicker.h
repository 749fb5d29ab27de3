#pragma once

#include <array>
#include <optional>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {

class Light;

// Makes the Light on the same object flicker like a flame: each frame its intensity becomes the
// intensity it had when this was enabled times 1 + `amount` x a smooth noise in [-1, 1] of game
// time, `speed` changes a second. The noise comes from this component's own generator seeded with
// `randomSeed` (the game's random sequence is untouched), so a run repeats exactly and the same time
// gives the same light whatever the frame rate. Disabling puts the intensity back.
class LightFlicker : public Component, public Updates {
 public:
  float amount = 0.08f;
  float speed = 7.0f;
  int randomSeed = 1;

  // The factor on the light's intensity at game time `time` seconds.
  float FactorAt(float time) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  static constexpr int kKnots = 64;  // the noise repeats after kKnots / speed seconds
  // Drawn from randomSeed when first needed and again whenever it changes.
  mutable std::array<float, kKnots> knots_{};
  mutable std::optional<int> knotsSeed_;
  Ref<Light> light_;
  float baseIntensity_ = 0.0f;
};

}  // namespace host
