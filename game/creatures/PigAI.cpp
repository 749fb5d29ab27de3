/*
 * Moves a pig between random walk points and handles its slaughter. Each update runs Wandering,
 * which searches for a point, walks to it or waits, and then CheckIfStuck, which watches for a
 * walk that stalls. walkPointSet and canWander carry the state between frames, while delayed calls
 * end the pause and drop a stalled path. Slaughter closes the other pigs through SetPigsOpen, and
 * the dayDone event opens them again.
 */
#include "game/creatures/PigAI.h"

#include <glm/geometric.hpp>

#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavigationService.h"
#include "host/registry/TypeBuilder.h"

namespace {

constexpr float kArrivalDistance = 0.5f;
constexpr float kStillSpeed = 0.1f;
constexpr float kSampleDistance = 1.0f;

}  // namespace

void PigAI::OnCreate() {
  agent = GetComponent<host::NavMeshAgent>();
  thisPig = &GetOwner();
  animator = GetOwner().GetComponentInChildren<host::Animator>();
  if (!agent)
    GetEngine().LogError("PigAI on '" + GetOwner().name + "': no NavMeshAgent on the object; the pig stands still");
}

// Subscribed only while enabled; OnDisable has to remove the same handler so that the event does
// not call a disabled pig.
void PigAI::OnEnable() { ObjectiveManager::dayDone.Add(this, &PigAI::Initialise); }

void PigAI::OnDisable() { ObjectiveManager::dayDone.Remove(this, &PigAI::Initialise); }

void PigAI::OnUpdate() {
  if (!agent) return;
  Wandering();
  CheckIfStuck();
}

// Takes one step per frame: a chosen, activated pig only turns, a pausing pig does nothing, a pig
// without a walk point searches, and otherwise it walks.
void PigAI::Wandering() {
  if (theChosenOne && activated) {
    FacePlayer();
    return;
  }
  if (!canWander) return;
  if (!walkPointSet) {
    SearchWalkPoint();
    return;
  }
  agent->SetDestination(walkPoint);
  // The remaining distance counts only once the path is no longer pending, so a path still being
  // worked out is not taken for an arrival.
  if (!agent->PathPending() && agent->RemainingDistance() < kArrivalDistance) {
    walkPointSet = false;
    WanderCooldown();
  }
}

void PigAI::FacePlayer() {
  // Looks the player up again only when the kept reference is gone or inactive, which avoids a tag
  // search every frame.
  if (!player_ || !player_->ActiveInHierarchy()) player_ = GetEngine().FindWithTag("Player");
  if (player_) GetTransform().FaceHorizontally(player_->GetTransform().Position());
}

void PigAI::SearchWalkPoint() {
  const host::NavigationService* navigation = GetEngine().FindService<host::NavigationService>();
  host::Random& random = GetEngine().GetRandom();
  const glm::vec3 pig = GetTransform().Position();
  // Without a navigation service the loop is skipped and the search counts as failed, so it is
  // tried again after a pause.
  for (int attempt = 0; navigation && attempt < maxSearchAttempts; ++attempt) {
    const float dz = random.Range(-walkPointRange, walkPointRange);
    const float dx = random.Range(-walkPointRange, walkPointRange);
    // Offsets change x and z only: with a range of 3, a pig at x = 10 tries x from 7 to 13 at its
    // own height, and sampling then finds the mesh nearby.
    const auto hit = navigation->SamplePosition({pig.x + dx, pig.y, pig.z + dz}, kSampleDistance);
    if (!hit) continue;
    // A point on the mesh can still be cut off from the pig, so only a complete path is accepted.
    if (agent->CalculatePath(hit->position).status == host::NavMeshPathStatus::Complete) {
      walkPoint = hit->position;
      walkPointSet = true;
      return;
    }
  }
  walkPointSet = false;
  WanderCooldown();
}

void PigAI::WanderCooldown() {
  canWander = false;
  // With the default wanderCooldown of 3 the pause lasts 1 to 3 seconds.
  CallLater("EndWanderCooldown", GetEngine().GetRandom().Range(1.0f, wanderCooldown));
}

void PigAI::EndWanderCooldown() { canWander = true; }

void PigAI::CheckIfStuck() {
  if (glm::length(agent->Velocity()) < kStillSpeed && agent->HasPath()) {
    // Runs every frame, so the pending check keeps the countdown from being scheduled again. Any
    // movement or loss of the path cancels it, so only unbroken stillness for forceResetCooldown
    // seconds triggers the reset.
    if (!IsCallPending("ResetIfStuck")) CallLater("ResetIfStuck", forceResetCooldown);
  } else {
    CancelCall("ResetIfStuck");
  }
}

void PigAI::ResetIfStuck() {
  walkPointSet = false;
  if (agent) agent->ResetPath();
}

void PigAI::CheckIfMoving() {
  if (animator && agent) animator->SetBool("IsMoving", glm::length(agent->Velocity()) > kStillSpeed);
}

void PigAI::SetPigsOpen(bool open, const host::SceneObject* except) {
  // The list is rebuilt on each call and includes the excepted pig, whose interaction is merely
  // left as it was.
  pigs.clear();
  for (host::SceneObject* pig : GetEngine().FindAllWithTag("Pig")) {
    pigs.emplace_back(pig);
    if (pig == except) continue;
    if (Interactable* interactable = pig->GetComponentInChildren<Interactable>()) interactable->canInteract = open;
  }
}

void PigAI::Initialise() { SetPigsOpen(true, nullptr); }

void PigAI::SlaughterPig() {
  // The flag lives in ObjectiveManager and is shared by all pigs, so one slaughter blocks the
  // others too.
  if (ObjectiveManager::instance->slaughteredPig) return;
  ObjectiveManager::instance->CompleteObjective("slaughterpig");
  SetPigsOpen(false, &GetOwner());
  HUDController::instance->DisableInteractionText();
  PlayerSFX::instance->PlaySound(slaughterClip, slaughterVolume);
  GetEngine().Destroy(GetOwner());
}

HOST_REGISTER(PigAI) {
  type.Base<host::Component>()
      .Field("walkPointRange", &PigAI::walkPointRange)
      .Field("wanderCooldown", &PigAI::wanderCooldown)
      .Field("forceResetCooldown", &PigAI::forceResetCooldown)
      .Field("maxSearchAttempts", &PigAI::maxSearchAttempts)
      .Field("agent", &PigAI::agent)
      .Field("walkPoint", &PigAI::walkPoint)
      .Field("walkPointSet", &PigAI::walkPointSet)
      .Field("canWander", &PigAI::canWander)
      .Field("animator", &PigAI::animator)
      .Field("theChosenOne", &PigAI::theChosenOne)
      .Field("activated", &PigAI::activated)
      .Field("slaughterClip", &PigAI::slaughterClip)
      .Field("slaughterVolume", &PigAI::slaughterVolume)
      .Field("thisPig", &PigAI::thisPig)
      .Field("pigs", &PigAI::pigs)
      .Method("SlaughterPig", &PigAI::SlaughterPig)
      .Method("CheckIfMoving", &PigAI::CheckIfMoving)
      .Method("ResetIfStuck", &PigAI::ResetIfStuck)
      .Method("EndWanderCooldown", &PigAI::EndWanderCooldown)
      .Method("Initialise", &PigAI::Initialise);
}
