#pragma once

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"

namespace host {
class AudioClip;
class Transform;
}  // namespace host
class Interactable;

// The pen's trough: filled once a day, which feeds the pigs. The slop surface rises from its
// empty-trough mark when fed and is back at the mark each new day.
class PigTrough : public host::Component {
 public:
  // The slop surface.
  host::Ref<host::Transform> SLOP;
  // Rise speed, world units a second (above 0).
  float slopSpeed = 0.5f;
  // Height of the rise, world units.
  float slopRiseDist = 0.2f;
  // Where the slop stands in the empty trough.
  host::Ref<host::Transform> startPos;
  // The Interactable of the trough's object, found before the first frame.
  host::Ref<Interactable> interactable;
  host::Ref<host::AudioClip> slopClip;
  float slopVolume = 1.0f;

  // New-day handler: the slop back at the empty mark; the trough usable again except on the final day.
  void ResetFood();
  // The trough's first action.
  void FeedPigs();
  // The rise of the slop, from the empty mark to slopRiseDist above it (started by FeedPigs).
  host::Routine SlopRise();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
};
