/*
 * Turns a hinge towards the angle of a requested state. ToggleDoor, OpenDoor and CloseDoor only
 * write isOpen; OnUpdate then has ManageCurrentState read it and do the turning, so a request made
 * in mid-swing reverses the door from where it stands. Of the three, only ToggleDoor can refuse
 * with a message and play the sound.
 */
#include "game/world/Door.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/creatures/PigGore.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/LanternPickup.h"
#include "game/player/VariedPitch.h"
#include "game/presentation/HUDController.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

namespace {

// Angle in degrees between two rotations; 0 when they are all but equal.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
  // keeps rounding from pushing acos out of its domain, which would give NaN.
  const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
  // Angles below about 0.16 degrees read as 0, so the hinge comes to rest that close to its
  // target.
  if (dot > 0.999999f) return 0.0f;
  // The dot product is the cosine of half the angle: 0.7071 gives 2 x 45 = 90 degrees.
  return glm::degrees(2.0f * std::acos(dot));
}

// Normalised linear blend along the shorter way, t clamped to [0, 1].
glm::quat NormalisedLerp(const glm::quat& from, glm::quat to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Negating keeps the same rotation but puts both ends on the same side, so the blend takes the
  // shorter arc.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void Door::OnEnable() { DayManager::initialiseDay.Add(this, &Door::CloseDoor); }

void Door::OnDisable() { DayManager::initialiseDay.Remove(this, &Door::CloseDoor); }

void Door::OnStart() {
  // A door that cannot open keeps the isOpen it was loaded with.
  if (canOpen) isOpen = startOpen;
  interactable = GetComponent<Interactable>();
  audioSource = GetOwner().GetComponentInChildren<host::AudioSource>();
}

void Door::OnUpdate() {
  if (canOpen) ManageCurrentState();
}

void Door::CloseDoor() {
  if (canOpen) isOpen = false;
}

void Door::OpenDoor(bool open) {
  if (canOpen) isOpen = open;
}

void Door::ToggleDoor() {
  const ObjectiveManager& objectives = *ObjectiveManager::instance;
  if ((farmGate && !objectives.investigateNoise) || !canOpen) {
    HUDController::instance->ShowMessage(lockedMessage);
    return;
  }
  if (lockedUntilBreakfast) {
    if (!objectives.ateBreakfast) {
      HUDController::instance->ShowMessage("I should eat breakfast first...");
      return;
    }
    if (objectives.finalDayObjectives && !LanternPickup::instance->pickedUpLantern) {
      HUDController::instance->ShowMessage("I should bring the lantern...");
      return;
    }
  }
  if (PigGore::instance && !PigGore::instance->canMakeNoise) PigGore::instance->EnableSound();
  isOpen = !isOpen;
  DoorSound();
}

void Door::DoorSound() { PlayWithVariedPitch(*this, "Door", audioSource.Get(), doorSoundClip, doorSoundVolume); }

void Door::ManageCurrentState() {
  targetAngle = isOpen ? openAngle : closedAngle;
  if (interactable) interactable->messageId = isOpen ? 0 : 1;
  const glm::quat target = glm::angleAxis(glm::radians(targetAngle), glm::vec3(0.0f, 1.0f, 0.0f));
  host::Transform& hinge = GetTransform();
  // The step is a share of what remains, so the door slows as it arrives: speed 5 and a 0.02 s
  // frame give 0.1, taking 90 degrees to about 81, then about 73. At that speed a frame of 0.2 s
  // or more lands on the target.
  if (AngleBetween(hinge.localRotation, target) > 0.01f)
    hinge.localRotation = NormalisedLerp(hinge.localRotation, target, speed * Time().DeltaTime());
}

HOST_REGISTER(Door) {
  type.Base<host::Component>()
      .Field("openAngle", &Door::openAngle)
      .Field("closedAngle", &Door::closedAngle)
      .Field("isOpen", &Door::isOpen)
      .Field("canOpen", &Door::canOpen)
      .Field("lockedUntilBreakfast", &Door::lockedUntilBreakfast)
      .Field("farmGate", &Door::farmGate)
      .Field("lockedMessage", &Door::lockedMessage)
      .Field("speed", &Door::speed)
      .Field("targetAngle", &Door::targetAngle)
      .Field("startOpen", &Door::startOpen)
      .Field("audioSource", &Door::audioSource)
      .Field("doorSoundClip", &Door::doorSoundClip)
      .Field("doorSoundVolume", &Door::doorSoundVolume)
      .Field("interactable", &Door::interactable)
      .Method("ToggleDoor", &Door::ToggleDoor)
      .Method("DoorSound", &Door::DoorSound)
      .Method("CloseDoor", &Door::CloseDoor)
      .Method("OpenDoor", &Door::OpenDoor)
      .Method("ManageCurrentState", &Door::ManageCurrentState);
}
