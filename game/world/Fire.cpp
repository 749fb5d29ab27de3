/*
 * Ties a looping sound to the component's enabled state: OnEnable starts the loop and OnDisable
 * stops it.
 */
#include "game/world/Fire.h"

#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void Fire::OnEnable() {
  if (!audioSource) {
    GetEngine().LogError("Fire on '" + GetOwner().name + "': no audioSource set; the fire is silent");
    return;
  }
  audioSource->PlayLooped(fireClip, fireVolume);
}

void Fire::OnDisable() {
  // Checked again because OnEnable lets a fire without a source carry on.
  if (audioSource) audioSource->Stop();
}

HOST_REGISTER(Fire) {
  type.Base<host::Component>()
      .Field("audioSource", &Fire::audioSource)
      .Field("fireClip", &Fire::fireClip)
      .Field("fireVolume", &Fire::fireVolume);
}
