#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/SceneObject.h"
#include "host/physics/LayerMask.h"

namespace host {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Transform;
}  // namespace host

// The monster of the final night. Dormant until the player has passed the farm gate's awakener; then,
// awakeningDelay seconds later, it faces the player and walks after them. Within attackRange it
// attacks once, and the player dies (first ending) unless they shoot it first (second ending).
class PigManAI : public host::Component, public host::Updates {
 public:
  // The object tagged "Player", found before the first frame.
  host::Ref<host::SceneObject> player;
  // What the player's camera is turned to face when the attack starts.
  host::Ref<host::Transform> attackCameraTarget;
  // Found before the first frame.
  host::Ref<host::NavMeshAgent> agent;
  host::Ref<host::Animator> animator;
  // The player's colliders, for the attack test.
  host::LayerMask playerLayer;
  // Radius of the attack test and distance at which the chase stands still.
  float attackRange = 1.8f;
  // The agent moves faster than 0.1 (derived every frame).
  bool isMoving = false;
  host::Ref<host::AudioSource> footstepsSource;
  host::Ref<host::AudioClip> footstepsClip;
  float footstepsVolume = 1.0f;
  // Plays the attack cry, later the death cry.
  host::Ref<host::AudioSource> attackSource;
  host::Ref<host::AudioClip> attackClip;
  float attackVolume = 1.0f;
  host::Ref<host::AudioClip> deathClip;
  float deathVolume = 1.0f;
  host::Ref<host::AudioClip> playerDeathSound;
  float playerDeathVolume = 1.0f;
  host::Ref<host::AudioClip> endScreenSound;
  float endScreenVolume = 1.0f;
  // Acting (chasing, standing, attacking).
  bool awakened = false;
  float awakeningDelay = 10.0f;
  float playerDiesDelay = 2.0f;
  // How far the camera drops as the player falls, world units.
  float playerDiesFallMultiplier = 1.5f;
  float fallDuration = 1.0f;
  float endScreenDelay = 3.0f;
  float exitGameDelay = 5.0f;
  float endScreenDelay2 = 3.0f;
  float exitGameDelay2 = 5.0f;
  bool startedAwakening = false;
  // The attack (or the fatal shot) has happened; it happens once.
  bool hasAttacked = false;
  // The footsteps' loop plays.
  bool startedMoving = false;
  bool killedPigman = false;

  // The handgun's hit: the pig man dies and the second ending follows.
  void GetShot();
  // The delayed calls of waking and of the endings.
  void AwakenPigman2();
  void EndScreen();
  void EndScreen2();
  void FadeToBlack();

  void OnStart() override;
  void OnUpdate() override;

 private:
  void CheckForActivation();
  void AwakenPigman1();
  void UpdateCurrentBehaviour();
  void ChasePlayer();
  void FootstepsManager();
  void LookAtPlayer();
  void FacePlayer();
  void AttackPlayer();
  host::Routine PlayerDies(host::Ref<host::SceneObject> playerCam, float delay);
};
