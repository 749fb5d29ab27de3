#pragma once

#include <string>
#include <vector>

#include "host/Ref.h"

namespace host {
class Button;
class Engine;
class SceneObject;
}  // namespace host

class Bread;
class Door;
class GravePile;
class Interaction;
class PenScare;
class PigManAI;
class PigmanAwakener;
class PigTrough;
class PlayerBed;
class Stew;
class Treasure;

namespace app::autoplay {

// The objects the bot's goals are about, found once when a scene has loaded (active or not, since
// several appear only on their day), so that no frame has to search the world. The game's
// singletons (objectives, days, items, ...) are reached through their instances instead.
struct FarmIndex {
  std::string scene;
  host::Ref<host::SceneObject> player;
  host::Ref<Interaction> interaction;
  host::Ref<Bread> bread;
  host::Ref<Stew> stew;
  host::Ref<PigTrough> trough;
  host::Ref<PlayerBed> bed;
  host::Ref<Treasure> treasure;
  host::Ref<GravePile> familyPile;
  host::Ref<PigManAI> pigMan;
  host::Ref<PigmanAwakener> awakener;
  host::Ref<PenScare> penScare;
  host::Ref<Door> farmGate;
  std::vector<host::Ref<host::SceneObject>> pigs;  // tagged "Pig"
  // The main menu's buttons that start the game and quit it (found by the menu call they make).
  host::Ref<host::Button> startButton;
  host::Ref<host::Button> quitButton;
  // The menu's "start a new game over the saved one?" answer.
  host::Ref<host::Button> confirmNewGameButton;

  // Indexes the scene now loaded in `engine` if it is not the one indexed.
  void Refresh(const host::Engine& engine);
};

}  // namespace app::autoplay
