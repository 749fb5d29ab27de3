#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace host {
class AudioClip;
}

class UIController;

// The items in hand: its children are the hand models in item order (0 bread, 1 bowl of stew,
// 2 lantern, 3 handgun). Puts an item in hand, eats the bread or the stew on the use button, and keeps
// the possession flags of the chest key and the handgun.
class ItemManager : public host::Component, public host::Updates {
 public:
  static inline host::Ref<ItemManager> instance;

  // The chest key has been taken (never reset).
  bool hasChestKey = false;
  // The handgun has been found (never reset).
  bool hasGlock = false;
  // The hand models: the children in child order, taken when created.
  std::vector<host::Ref<host::Transform>> items;
  host::Ref<host::AudioClip> breadClip;
  float breadVolume = 1.0f;
  host::Ref<host::AudioClip> stewClip;
  float stewVolume = 1.0f;
  // The hand model the use button reaches now; none after eating.
  host::Ref<host::SceneObject> currentItem;
  // Id of the last item put in hand; never reset.
  int currentItemId = 0;

  // Puts item `itemId` in hand (0 to 3). The bread and the stew replace whatever was shown and bring up
  // the on-screen use button; on the final day the bread is refused.
  void PickUpItem(int itemId);
  // Eats the item in hand if it is the bread or the stew (completing breakfast or dinner).
  void UseItem();
  // Hides every hand model; what is in hand stays currentItem.
  void DisableItems();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
};
