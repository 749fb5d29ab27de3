/*
 * Fires a hitscan shot from the camera on each press of the fire button. Enabling the component
 * looks up the camera and plays the load sound; after that each update checks the button and calls
 * Shoot. A shot's sound, flash and recoil do not depend on the ray hitting anything.
 */
#include "game/player/GLOCK.h"

#include "game/creatures/PigManAI.h"
#include "game/player/PlayerSFX.h"
#include "game/player/WeaponRecoil.h"
#include "host/Engine.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/ParticleSystem.h"
#include "input/CustomInputManager.h"
#include "input/ModalScreen.h"

void GLOCK::OnEnable() {
  // If no object has the tag, the camera found earlier is kept.
  if (host::SceneObject* camera = GetEngine().FindWithTag("MainCamera")) mainCam = &camera->GetTransform();
  PlayerSFX::instance->PlaySound(glockLoadClip, glockLoadVolume);
}

void GLOCK::OnUpdate() {
  const auto input = CustomInputManager::Instance();
  // The press is ignored while a screen takes the input, so clicking in a menu does not fire.
  if (input && input->鼠标左键_按下 && !ModalScreen::WorldInputBlocked(GetEngine())) Shoot();
}

void GLOCK::Shoot() {
  PlayerSFX::instance->PlaySound(glockClip, glockVolume);
  const auto* physics = GetEngine().FindService<host::PhysicsWorld>();
  if (physics && mainCam) {
    if (const auto hit =
            physics->Raycast(mainCam->Position(), mainCam->Forward(), host::PhysicsWorld::kInfinity, piggyLayer))
      if (auto* pigMan = hit->collider->GetOwner().GetComponent<PigManAI>()) pigMan->GetShot();
  }
  if (muzzleFlash) muzzleFlash->Play();
  recoil->Recoil();
}

HOST_REGISTER(GLOCK) {
  type.Base<host::Component>()
      .Field("recoil", &GLOCK::recoil)
      .Field("glockLoadClip", &GLOCK::glockLoadClip)
      .Field("glockLoadVolume", &GLOCK::glockLoadVolume)
      .Field("glockClip", &GLOCK::glockClip)
      .Field("glockVolume", &GLOCK::glockVolume)
      .Field("mainCam", &GLOCK::mainCam)
      .Field("piggyLayer", &GLOCK::piggyLayer)
      .Field("muzzleFlash", &GLOCK::muzzleFlash)
      .Method("Shoot", &GLOCK::Shoot);
}
