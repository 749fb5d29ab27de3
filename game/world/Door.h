#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host
class Interactable;

// A hinged door or gate. The component's object is the hinge: it turns about its local vertical axis
// towards the requested state every frame. Some doors refuse: the farm gate until the noise has been
// investigated, the farmhouse door until breakfast (and on the final day until the lantern is taken),
// and a door that cannot open at all. Every door that can open is requested shut each new day.
class Door : public host::Component, public host::Updates {
 public:
  // Local yaw in degrees when open, and when closed.
  float openAngle = 0.0f;
  float closedAngle = 0.0f;
  // The requested state.
  bool isOpen = false;
  // False: the door never moves and only shows lockedMessage.
  bool canOpen = true;
  // The farmhouse door: refuses until breakfast and, on the final day, until the lantern is taken.
  bool lockedUntilBreakfast = false;
  // The farm gate: refuses until the noise has been investigated.
  bool farmGate = false;
  // Scene text (English; translated when the scene loads): shown by a door that cannot open, or by the farm gate while
  // it is shut.
  std::string lockedMessage;
  // Factor of the per-frame turn (fraction of the remaining turn = speed x frame time).
  float speed = 5.0f;
  // The yaw the hinge turns towards, derived every frame.
  float targetAngle = 0.0f;
  // The state at the start of the game (ignored when canOpen is false).
  bool startOpen = false;
  // The door's source: on the object or else the first in its children, found before the first frame.
  host::Ref<host::AudioSource> audioSource;
  // Played on every accepted use.
  host::Ref<host::AudioClip> doorSoundClip;
  float doorSoundVolume = 1.0f;
  // The Interactable on the object, found before the first frame (none: the hover number is not written).
  host::Ref<Interactable> interactable;

  // The door's action (and the door scare's): opens or shuts it unless a refusal applies.
  void ToggleDoor();
  // Plays the door sound once with a random pitch in [0.8, 1].
  void DoorSound();
  // New-day handler: requests the door shut (no sound).
  void CloseDoor();
  // Requests `open` with no refusal and no sound (only when canOpen).
  void OpenDoor(bool open);
  // Sets the target and hover number from isOpen and turns the hinge a step towards the target.
  void ManageCurrentState();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
};
