/*
 * Drives the pigman from sleep through chase and attack to one of two endings. OnUpdate waits for
 * farmGateOpened; once the delayed AwakenPigman2 has set awakened, each frame chooses chase or
 * attack, adjusts the footsteps to the resulting isMoving and turns him to the player. An attack
 * leads through PlayerDies to EndScreen, a shot through GetShot to EndScreen2, and both finish in
 * FadeToBlack. startedAwakening, hasAttacked and killedPigman are only ever set here, not cleared,
 * so each stage starts once.
 */
#include "game/creatures/PigManAI.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/ItemManager.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/Transform.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"

void PigManAI::OnStart() {
  player = GetEngine().FindWithTag("Player");
  agent = GetComponent<host::NavMeshAgent>();
  animator = GetComponent<host::Animator>();
  // OnUpdate switches the agent off again each frame until the farm gate is open.
  agent->SetEnabled(true);
  agent->updateRotation = false;  // turned by LookAtPlayer
}

void PigManAI::OnUpdate() {
  CheckForActivation();
  if (!awakened) return;
  UpdateCurrentBehaviour();
  FootstepsManager();
  LookAtPlayer();
}

void PigManAI::CheckForActivation() {
  if (ObjectiveManager::instance->farmGateOpened) {
    AwakenPigman1();
  } else {
    awakened = false;
    agent->SetEnabled(false);
  }
}

void PigManAI::AwakenPigman1() {
  // CheckForActivation comes here every frame while the gate is open; the flag keeps the wake-up
  // call from being scheduled more than once.
  if (startedAwakening) return;
  CallLater("AwakenPigman2", awakeningDelay);
  startedAwakening = true;
}

void PigManAI::AwakenPigman2() {
  if (killedPigman) return;  // shot while it slept: it stays down
  awakened = true;
  agent->SetEnabled(true);
}

void PigManAI::UpdateCurrentBehaviour() {
  const auto* physics = GetEngine().FindService<host::PhysicsWorld>();
  const bool inRange = physics && physics->CheckSphere(GetTransform().Position(), attackRange, playerLayer);
  // A disabled agent, as after GetShot, gets no orders, but isMoving is still refreshed below for
  // FootstepsManager.
  if (agent->Enabled()) {
    if (inRange && !hasAttacked)
      AttackPlayer();
    else
      ChasePlayer();
  }
  isMoving = glm::length(agent->Velocity()) > 0.1f;
}

void PigManAI::ChasePlayer() {
  if (!player) return;
  const glm::vec3 here = GetTransform().Position();
  const glm::vec3 target = player->GetTransform().Position();
  if (glm::length(target - here) < attackRange) {
    // Within attack range his own position becomes the destination, so he does not push on into
    // the player.
    agent->SetDestination(here);
  } else {
    agent->SetDestination(target);
    // Sets the desired velocity directly, so he does not have to build up speed.
    agent->SetVelocity(agent->DesiredVelocity());
  }
}

// Acts only on a change: startedMoving holds the last state handled, so the loop is not restarted
// on every frame of a walk.
void PigManAI::FootstepsManager() {
  if (isMoving && !startedMoving) {
    footstepsSource->PlayLooped(footstepsClip, footstepsVolume);
    startedMoving = true;
    animator->SetBool("IsMoving", true);
  } else if (!isMoving && startedMoving) {
    footstepsSource->Stop();
    startedMoving = false;
    animator->SetBool("IsMoving", false);
  }
}

void PigManAI::FacePlayer() {
  if (player) GetTransform().FaceHorizontally(player->GetTransform().Position());
}

void PigManAI::LookAtPlayer() {
  if (!killedPigman) FacePlayer();
}

void PigManAI::AttackPlayer() {
  if (hasAttacked) return;
  attackSource->volume = attackVolume;
  attackSource->PlayOneShot(attackClip);
  agent->SetStopped(true);
  agent->SetVelocity(glm::vec3(0.0f));
  FacePlayer();
  // Set before the camera lookup, so a missing camera is logged once instead of on every frame in
  // range.
  hasAttacked = true;
  animator->SetTrigger("Attack");
  animator->SetBool("IsAttacking", true);

  host::SceneObject* camera = GetEngine().FindWithTag("MainCamera");
  if (!camera) {
    GetEngine().LogError("playercam not found!");
    return;
  }
  // Control is taken away here and given back by GetShot; looking has to be off so that the camera
  // stays turned to the attacker.
  Look::instance->lookEnabled = false;
  Movement& movement = *Movement::instance;
  movement.movementEnabled = movement.isWalking = movement.isSprinting = false;
  HUDController::instance->canPause = false;
  host::Transform& eye = camera->GetTransform();
  eye.LookAt(attackCameraTarget->Position());
  StartRoutine(PlayerDies(camera, playerDiesDelay));
}

host::Routine PigManAI::PlayerDies(host::Ref<host::SceneObject> playerCam, float delay) {
  co_await host::Wait(delay);
  // A shot fired during the delay calls the death off, and the camera is checked again because it
  // may have gone in the meantime.
  if (killedPigman || !playerCam) co_return;
  ItemManager::instance->DisableItems();
  HUDController::instance->crosshairImage->SetActive(false);
  PlayerSFX::instance->PlaySound(playerDeathSound, playerDeathVolume);

  host::Transform& eye = playerCam->GetTransform();
  const glm::vec3 initialPosition = eye.Position();
  const glm::quat initialRotation = eye.Rotation();
  // The final rotation is fixed and does not depend on where the camera was facing.
  const glm::quat targetRotation = host::EulerToQuat({30.0f, 45.0f, 0.0f});
  // The multiplier is the drop in units: 1.5 takes a camera at height 1.7 down to 0.2.
  const glm::vec3 targetPosition = initialPosition + glm::vec3(0.0f, -1.0f, 0.0f) * playerDiesFallMultiplier;
  float elapsedTime = 0.0f;
  while (elapsedTime < fallDuration) {
    // Taken before the time is advanced, so the fall starts at exactly 0 and the loop ends short
    // of 1. With a duration of 1 and frames of 0.25, t is 0, 0.25, 0.5 and 0.75, and the lines
    // after the loop set the end pose.
    const float t = std::clamp(elapsedTime / fallDuration, 0.0f, 1.0f);
    eye.SetPosition(initialPosition + t * (targetPosition - initialPosition));
    eye.SetRotation(glm::slerp(initialRotation, targetRotation, t));
    elapsedTime += Time().DeltaTime();
    co_await host::NextFrame();
  }
  eye.SetPosition(targetPosition);
  eye.SetRotation(targetRotation);
  CallLater("EndScreen", endScreenDelay);
}

// Ending after the player's death. Unlike EndScreen2 it also stores hasKnowledge in the settings;
// the GameState service is optional, and without it only finishedGame is left unset.
void PigManAI::EndScreen() {
  if (GameState* state = GetEngine().FindService<GameState>()) state->finishedGame = true;
  GameState::hasKnowledge(GetEngine().Settings(), true);
  PlayerSFX::instance->PlaySound(endScreenSound, endScreenVolume);
  HUDController::instance->ShowEndScreen();
  CallLater("FadeToBlack", exitGameDelay);
}

void PigManAI::GetShot() {
  // Further shots do nothing, so the death animation, sound and ending run once.
  if (killedPigman) return;
  agent->SetEnabled(false);
  // Keeps AttackPlayer from starting, while killedPigman stops the turning, a pending wake-up and
  // a pending player death.
  hasAttacked = true;
  killedPigman = true;
  animator->SetTrigger("Dead");
  Look::instance->lookEnabled = true;
  Movement::instance->movementEnabled = true;
  HUDController::instance->canPause = true;
  // The attack and death sounds share one source, so an attack clip still playing is cut off
  // first.
  attackSource->Stop();
  attackSource->clip = deathClip;
  attackSource->volume = deathVolume;
  attackSource->PlayOneShot(deathClip);
  CallLater("EndScreen2", endScreenDelay2);
}

// Ending after the pigman was shot, with its own screen and its own delay before the fade.
void PigManAI::EndScreen2() {
  if (GameState* state = GetEngine().FindService<GameState>()) state->finishedGame = true;
  PlayerSFX::instance->PlaySound(endScreenSound, endScreenVolume);
  HUDController::instance->ShowEndScreen2();
  CallLater("FadeToBlack", exitGameDelay2);
}

// Registered by name as the shared last step that both endings schedule.
void PigManAI::FadeToBlack() { HUDController::instance->FadeToBlack(); }

HOST_REGISTER(PigManAI) {
  type.Base<host::Component>()
      .Field("player", &PigManAI::player)
      .Field("attackCameraTarget", &PigManAI::attackCameraTarget)
      .Field("agent", &PigManAI::agent)
      .Field("animator", &PigManAI::animator)
      .Field("playerLayer", &PigManAI::playerLayer)
      .Field("attackRange", &PigManAI::attackRange)
      .Field("isMoving", &PigManAI::isMoving)
      .Field("footstepsSource", &PigManAI::footstepsSource)
      .Field("footstepsClip", &PigManAI::footstepsClip)
      .Field("footstepsVolume", &PigManAI::footstepsVolume)
      .Field("attackSource", &PigManAI::attackSource)
      .Field("attackClip", &PigManAI::attackClip)
      .Field("attackVolume", &PigManAI::attackVolume)
      .Field("deathClip", &PigManAI::deathClip)
      .Field("deathVolume", &PigManAI::deathVolume)
      .Field("playerDeathSound", &PigManAI::playerDeathSound)
      .Field("playerDeathVolume", &PigManAI::playerDeathVolume)
      .Field("endScreenSound", &PigManAI::endScreenSound)
      .Field("endScreenVolume", &PigManAI::endScreenVolume)
      .Field("awakened", &PigManAI::awakened)
      .Field("awakeningDelay", &PigManAI::awakeningDelay)
      .Field("playerDiesDelay", &PigManAI::playerDiesDelay)
      .Field("playerDiesFallMultiplier", &PigManAI::playerDiesFallMultiplier)
      .Field("fallDuration", &PigManAI::fallDuration)
      .Field("endScreenDelay", &PigManAI::endScreenDelay)
      .Field("exitGameDelay", &PigManAI::exitGameDelay)
      .Field("endScreenDelay2", &PigManAI::endScreenDelay2)
      .Field("exitGameDelay2", &PigManAI::exitGameDelay2)
      .Field("startedAwakening", &PigManAI::startedAwakening)
      .Field("hasAttacked", &PigManAI::hasAttacked)
      .Field("startedMoving", &PigManAI::startedMoving)
      .Field("killedPigman", &PigManAI::killedPigman)
      .Method("GetShot", &PigManAI::GetShot)
      .Method("AwakenPigman2", &PigManAI::AwakenPigman2)
      .Method("EndScreen", &PigManAI::EndScreen)
      .Method("EndScreen2", &PigManAI::EndScreen2)
      .Method("FadeToBlack", &PigManAI::FadeToBlack);
}
