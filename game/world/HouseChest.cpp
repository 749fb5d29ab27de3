/*
 * Opens a chest one way: OpenChest checks the key, makes the immediate changes and hands the lid
 * to ChestAnim, which spreads the turn over frames. Nothing here shuts it again.
 */
#include "game/world/HouseChest.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/MathUtil.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void HouseChest::OpenChest() {
  if (!ItemManager::instance->hasChestKey) {
    HUDController::instance->ShowMessage("It's locked...");
    return;
  }
  HUDController::instance->DisableInteractionText();
  // Closed before the routine starts, so a further use cannot start a second turn.
  GetComponent<Interactable>()->canInteract = false;
  oldCollider = GetComponent<host::Collider>();
  oldCollider->SetEnabled(false);
  newColliders->SetActive(true);
  PlayerSFX::instance->PlaySound(chestOpenClip, chestOpenVolume);
  StartRoutine(ChestAnim());
}

host::Routine HouseChest::ChestAnim() {
  // Taken once, so every step blends from the same pose and the lid turns evenly: a quarter of the
  // way after 0.25 s.
  const glm::quat startRotation = chestTop->localRotation;
  const glm::quat targetRotation = host::EulerToQuat(glm::vec3(0.0f, 90.0f, -90.0f));
  const float duration = 1.0f;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += Time().DeltaTime();
    // The last frame usually overshoots; an elapsed time of 1.01 s is held to 1.
    chestTop->localRotation = glm::slerp(startRotation, targetRotation, std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await host::NextFrame();
  }
  chestTop->localRotation = targetRotation;
}

HOST_REGISTER(HouseChest) {
  type.Base<host::Component>()
      .Field("chestTop", &HouseChest::chestTop)
      .Field("chestOpenClip", &HouseChest::chestOpenClip)
      .Field("chestOpenVolume", &HouseChest::chestOpenVolume)
      .Field("oldCollider", &HouseChest::oldCollider)
      .Field("newColliders", &HouseChest::newColliders)
      .Method("OpenChest", &HouseChest::OpenChest);
}
