/*
 * Scans a scene once and keeps references to what the planner needs. Refresh compares the engine's
 * scene name with the one indexed; when a new scan is due it clears everything and walks the
 * object list, where the first match fills each single slot while the pigs collect in a list. Menu
 * buttons are told apart by the MainMenu method that their click calls.
 */
#include "app/autoplay/FarmIndex.h"

#include "game/creatures/PenScare.h"
#include "game/creatures/PigManAI.h"
#include "game/creatures/PigmanAwakener.h"
#include "game/flow/MainMenu.h"
#include "game/flow/PlayerBed.h"
#include "game/player/Bread.h"
#include "game/player/Interaction.h"
#include "game/world/Door.h"
#include "game/world/GravePile.h"
#include "game/world/PigTrough.h"
#include "game/world/Stew.h"
#include "game/world/Treasure.h"
#include "host/Engine.h"
#include "host/ui/Button.h"

namespace app::autoplay {

namespace {

// Whether a click on `button` makes the main menu do `method`.
bool Calls(const host::Button& button, const char* method) {
  for (const host::CallbackList::Call& call : button.onClick.Calls())
    if (call.method == method && dynamic_cast<const MainMenu*>(call.target.Get())) return true;
  return false;
}

// A slot that is already filled is left alone, so the first object in the engine's order wins over
// later ones with the same component.
template <class T>
void Take(host::Ref<T>& slot, const host::SceneObject& object) {
  if (!slot)
    if (T* found = object.GetComponent<T>()) slot = found;
}

}  // namespace

void FarmIndex::Refresh(const host::Engine& engine) {
  // The name alone does not settle it: while neither a player nor a Start button is held, each
  // call scans again.
  if (scene == engine.CurrentSceneName() && (player || startButton)) return;
  *this = FarmIndex();
  scene = engine.CurrentSceneName();
  for (host::SceneObject* object : engine.Objects()) {
    if (object->IsDestroyed()) continue;
    if (object->tag == "Player" && !player) player = object;
    if (object->tag == "Pig") pigs.emplace_back(object);
    Take(interaction, *object);
    Take(bread, *object);
    Take(stew, *object);
    Take(trough, *object);
    Take(bed, *object);
    Take(treasure, *object);
    Take(familyPile, *object);
    Take(pigMan, *object);
    Take(awakener, *object);
    Take(penScare, *object);
    if (Door* door = object->GetComponent<Door>(); door && door->farmGate && !farmGate) farmGate = door;
    if (host::Button* button = object->GetComponent<host::Button>()) {
      if (!startButton && Calls(*button, "StartGame")) startButton = button;
      if (!quitButton && Calls(*button, "ExitGame")) quitButton = button;
      if (!confirmNewGameButton && Calls(*button, "ConfirmNewGame")) confirmNewGameButton = button;
    }
  }
}

}  // namespace app::autoplay
