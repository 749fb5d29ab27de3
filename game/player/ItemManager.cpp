/*
 * Keeps one hand model per item and switches them on and off as items are taken, eaten or cleared
 * by a new day. PickUpItem sets the on-screen buttons, shows the model and records it in
 * currentItem and currentItemId; UseItem reads those two to decide what is eaten. Hiding the
 * models does not touch that record, so callers who need to know what is visible must also check
 * that the model is active.
 */
#include "game/player/ItemManager.h"

#include <string>

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeBuilder.h"
#include "input/CustomInputManager.h"
#include "input/ModalScreen.h"
#include "input/UIController.h"

namespace {

// Ids double as indexes into items, so the order of the child objects must match these values.
constexpr int kBread = 0;
constexpr int kStew = 1;
constexpr int kLantern = 2;
constexpr int kHandgun = 3;

}  // namespace

void ItemManager::OnCreate() {
  // The models are taken before the singleton rule, so a duplicate has them too.
  items.clear();
  for (host::Transform* child : GetTransform().Children()) items.emplace_back(child);
  ClaimSingleton(instance, *this);
}

void ItemManager::OnEnable() { DayManager::initialiseDay.Add(this, &ItemManager::DisableItems); }

void ItemManager::OnDisable() { DayManager::initialiseDay.Remove(this, &ItemManager::DisableItems); }

void ItemManager::OnStart() {
  // DisableItems only hides the models, so currentItem is cleared separately.
  DisableItems();
  currentItem = nullptr;
}

void ItemManager::OnUpdate() {
  const CustomInputManager* input = CustomInputManager::instance.Get();
  if (input && input->R键_Btn_OnClick && !ModalScreen::WorldInputBlocked(GetEngine())) UseItem();
}

// Only the bread and the stew hide the other models first; the lantern and the handgun leave them
// as they are.
void ItemManager::PickUpItem(int itemId) {
  UIController* panel = CustomInputManager::Panel();
  if (itemId == kLantern) {
    // The lantern is carried beside whatever is shown, and cannot be used.
    if (panel) panel->ShowOrClose_R_Btn(false);
  } else if (itemId == kHandgun) {
    if (panel) {
      panel->isCanShoot = true;
      panel->Show_左键();
    }
  } else {
    if (panel) {
      panel->isPickItem = true;
      panel->ShowOrClose_R_Btn(true);
    }
    DisableItems();
    // Returns before currentItem and currentItemId are written; Bread relies on the hidden model
    // to tell that the take was refused.
    if (itemId == kBread && ObjectiveManager::instance->finalDayObjectives) {
      HUDController::instance->ShowMessage("Now's not the time...");
      return;
    }
  }
  // With four children, ids 0 to 3 pass and 4 is logged. An empty entry is refused too, and the
  // record of the item in hand stays as it was.
  if (itemId < 0 || static_cast<size_t>(itemId) >= items.size() || !items[itemId]) {
    GetEngine().LogError("ItemManager on '" + GetOwner().name + "': no hand model for item " + std::to_string(itemId) +
                         " (it has " + std::to_string(items.size()) + " children)");
    return;
  }
  host::SceneObject& model = items[itemId]->GetOwner();
  model.SetActive(true);
  currentItem = &model;
  currentItemId = itemId;
}

void ItemManager::UseItem() {
  // Empty after a meal, which stops a second press from completing the objective again:
  // currentItemId still holds the eaten item's id.
  if (!currentItem) return;
  if (currentItemId == kStew) {
    ObjectiveManager::instance->CompleteObjective("eatdinner");
    PlayerSFX::instance->PlaySound(stewClip, stewVolume);
  } else if (currentItemId == kBread) {
    ObjectiveManager::instance->CompleteObjective("eatbreakfast");
    PlayerSFX::instance->PlaySound(breadClip, breadVolume);
  } else {
    return;  // the lantern and the handgun are not used up
  }
  currentItem->SetActive(false);
  currentItem = nullptr;
  // The panel is optional; without one the item is still used up.
  if (UIController* panel = CustomInputManager::Panel()) {
    panel->ShowOrClose_R_Btn(false);
    panel->isPickItem = false;
  }
}

void ItemManager::DisableItems() {
  // Entries whose object is gone are skipped but keep their place, so the other ids stay valid.
  for (const host::Ref<host::Transform>& item : items)
    if (item) item->GetOwner().SetActive(false);
}

HOST_REGISTER(ItemManager) {
  type.Base<host::Component>()
      .StaticField("instance", &ItemManager::instance)
      .Field("hasChestKey", &ItemManager::hasChestKey)
      .Field("hasGlock", &ItemManager::hasGlock)
      .Field("items", &ItemManager::items)
      .Field("breadClip", &ItemManager::breadClip)
      .Field("breadVolume", &ItemManager::breadVolume)
      .Field("stewClip", &ItemManager::stewClip)
      .Field("stewVolume", &ItemManager::stewVolume)
      .Field("currentItem", &ItemManager::currentItem)
      .Field("currentItemId", &ItemManager::currentItemId)
      .Method("PickUpItem", &ItemManager::PickUpItem)
      .Method("UseItem", &ItemManager::UseItem)
      .Method("DisableItems", &ItemManager::DisableItems);
}
