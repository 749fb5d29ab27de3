#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"

namespace host {
class Animator;
class AudioClip;
class NavMeshAgent;
class SceneObject;
}  // namespace host

// A pig of the pen. It wanders between random reachable points of the navigation mesh with a short
// pause after each walk; once chosen and activated it only turns to face the player. It can be
// slaughtered once a day (its Interactable's first action calls SlaughterPig).
class PigAI : public host::Component, public host::Updates {
 public:
  // Walk points are drawn within ± this many units of the pig on x and z.
  float walkPointRange = 3.0f;
  // Upper bound of the pause after a walk; the pause is drawn from [1, wanderCooldown] seconds.
  float wanderCooldown = 3.0f;
  // Seconds the pig may stand still while it has a path before the path is dropped.
  float forceResetCooldown = 5.0f;
  // Attempts per search for a reachable walk point.
  int maxSearchAttempts = 10;

  // The navigation agent of the pig's object, found when created.
  host::Ref<host::NavMeshAgent> agent;
  // The walk point being walked to while walkPointSet is true.
  glm::vec3 walkPoint{0.0f};
  bool walkPointSet = false;
  // False during the pause after a walk.
  bool canWander = true;
  // The first animator in the pig or its children, found when created.
  host::Ref<host::Animator> animator;

  // This pig turns to face the player once activated (both set by the day schedule).
  bool theChosenOne = false;
  bool activated = false;

  host::Ref<host::AudioClip> slaughterClip;
  float slaughterVolume = 1.0f;

  // The pig's own scene object, taken when created.
  host::Ref<host::SceneObject> thisPig;
  // The pigs found by the last walk over all objects tagged "Pig".
  std::vector<host::Ref<host::SceneObject>> pigs;

  // The pig's interaction: completes "slaughterpig", closes the other pigs, plays the slaughter
  // sound and removes this pig. Does nothing once a pig was slaughtered today.
  void SlaughterPig();
  // Sets the animator's "IsMoving" to whether the agent moves faster than 0.1.
  void CheckIfMoving();
  // Delayed call of a pig stuck on its path: drops the walk point and the path.
  void ResetIfStuck();
  // End of the pause after a walk: the pig may wander again.
  void EndWanderCooldown();
  // dayDone handler: every active pig is open to interaction again.
  void Initialise();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Wandering();
  void SearchWalkPoint();
  void CheckIfStuck();
  void FacePlayer();
  // Pause after a walk (or a failed search): canWander is false for 1..wanderCooldown seconds. A
  // delayed call, not a timed sequence, so that a saved game keeps it.
  void WanderCooldown();
  // pigs := every active object tagged "Pig"; the first Interactable of each (but `except`) gets `open`.
  void SetPigsOpen(bool open, const host::SceneObject* except);

  // The object tagged "Player" last found (looked up again once gone or inactive).
  host::Ref<host::SceneObject> player_;
};
