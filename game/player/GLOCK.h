#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/physics/LayerMask.h"

namespace host {
class AudioClip;
class ParticleSystem;
class Transform;
}  // namespace host
class WeaponRecoil;

// The handgun in hand (on its model, so it fires only while shown): every press of the fire button
// shoots a ray from the camera that only the pig man's layers stop.
class GLOCK : public host::Component, public host::Updates {
 public:
  host::Ref<WeaponRecoil> recoil;
  // Played each time the handgun is shown.
  host::Ref<host::AudioClip> glockLoadClip;
  float glockLoadVolume = 1.0f;
  // Played on each shot.
  host::Ref<host::AudioClip> glockClip;
  float glockVolume = 1.0f;
  // The camera (the object tagged "MainCamera"), found each time the handgun is shown.
  host::Ref<host::Transform> mainCam;
  // The only layers a shot can hit.
  host::LayerMask piggyLayer;
  // Played on each shot when set.
  host::Ref<host::ParticleSystem> muzzleFlash;

  // One shot.
  void Shoot();

  void OnEnable() override;
  void OnUpdate() override;
};
