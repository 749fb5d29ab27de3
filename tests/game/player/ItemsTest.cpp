/*
 * Drives the hand items and the things that hand them out through a real scene: each test builds a
 * fresh world, picks an item directly or by aiming at a box and pressing E, uses it with R, then
 * checks models, buttons, flags and captured events. The item id ties the parts together, being at
 * once the argument of PickUpItem, the index into kModels and the child position under the hand.
 * Managers are reached through static instances, so a test must have its world alive before
 * touching them. Event checks consume what they read, so a later check sees only newer events.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Bread.h"
#include "game/player/ChestKey.h"
#include "game/player/Interactable.h"
#include "game/player/Interaction.h"
#include "game/player/ItemManager.h"
#include "game/player/LanternPickup.h"
#include "game/player/PlayerSFX.h"
#include "game/player/PlayerWorld.h"
#include "host/input/InputScript.h"
#include "support/FarmRoutes.h"
#include "support/TestWorld.h"
#include "input/UIController.h"

namespace {

using host::InputDevices;
using player_testing::PlayerWorld;

// The position in this list is the item id: 0 bread, 1 stew, 2 lantern, 3 handgun. The tests index
// it with the ids they pass to PickUpItem, so reordering it breaks them.
const char* const kModels[] = {"Bread Model", "Stew Model", "Lantern Model", "Handgun Model"};

// One world with a floor, ready for input. Tests that loop over cases make a new Rig for each,
// because what is in hand and the objective flags would otherwise carry over.
struct Rig {
  PlayerWorld world;
  Rig() {
    world.Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, "Untagged", player_testing::kGroundLayer);
    world.FinishTransition();
    world.Frames(2);
    // Draining these three types throws away whatever start-up and the transition emitted, so
    // exact counts in the tests cover only what the test itself causes.
    world.Take("sound");
    world.Take("message");
    world.Take("objective");
  }
  // Names come out in kModels order, not in the order of picking up, so expected lists must be
  // written in id order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const char* model : kModels)
      if (world.Find(model).ActiveSelf()) out.push_back(model);
    return out;
  }
  bool UseButtonShown() const { return world.Find("Button_Mouse0").ActiveSelf(); }
  // Down in one frame and up in the next, so a second call is seen as a new press and not as a key
  // still held.
  void PressR() {
    world.Frame([](InputDevices& d) { d.SetKey(host::Key::R, true); });
    world.Frame([](InputDevices& d) { d.SetKey(host::Key::R, false); });
  }
  void PressE() {
    world.Frame([](InputDevices& d) { d.SetKey(host::Key::E, true); });
    world.Frame([](InputDevices& d) { d.SetKey(host::Key::E, false); });
  }
  // Reads one field of each event and removes those events from the world's pending list; calling
  // it twice without new events gives an empty second result.
  std::vector<std::string> Texts(const std::string& type, const char* field) {
    std::vector<std::string> out;
    for (const auto& event : world.Take(type)) out.push_back(event[field]);
    return out;
  }
  // A usable 1 m box straight ahead of the camera, 1.5 m away.
  Interactable& Pickup(const std::string& name) {
    // The centre lies 2 m along +z from the eye and the cube reaches 0.5 m back towards it, which
    // gives the 1.5 m. This holds only while the camera still has its starting direction, so call
    // it before turning the view.
    const glm::vec3 eye = world.interaction().playerCamera->Position();
    host::BoxCollider& box = world.Box(name, eye + glm::vec3(0, 0, 2), glm::vec3(1), "Interactable");
    return box.GetOwner().AddComponent<Interactable>();
  }
};

TEST(ItemManager, HandModelsAreTheChildrenInOrderAndStartHidden) {
  Rig rig;
  ItemManager& items = rig.world.items();
  // An assert and not an expect, because the loop below indexes four entries and must not run on a
  // shorter list.
  ASSERT_EQ(items.items.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(items.items[i]->GetOwner().name, kModels[i]);
  EXPECT_TRUE(rig.Shown().empty());
  EXPECT_EQ(items.currentItem, nullptr);
  EXPECT_FALSE(rig.UseButtonShown());
}

// The picks of a row run back to back with no frame between them, so the results must hold as soon
// as PickUpItem returns. Order matters: lantern then stew leaves only the stew model, while stew
// then lantern keeps both showing with the lantern as the current item.
TEST(ItemManager, PickUpTable) {
  struct Case {
    const char* name;
    std::vector<int> picks;
    bool finalDay;
    std::vector<std::string> shown;
    int current;  // -1: nothing in hand
    bool useButton;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"bread", {0}, false, {"Bread Model"}, 0, true, {}},
      {"stew while holding the lantern", {2, 1}, false, {"Stew Model"}, 1, true, {}},
      {"lantern while holding the stew", {1, 2}, false, {"Stew Model", "Lantern Model"}, 2, false, {}},
      {"bread on the final day", {0}, true, {}, -1, true, {"现在不是时候..."}},
      {"stew on the final day", {1}, true, {"Stew Model"}, 1, true, {}},
      {"handgun beside the bread", {0, 3}, false, {"Bread Model", "Handgun Model"}, 3, true, {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    // Has to be set before the picks, since the final-day rows expect the bread to be refused with
    // a message and the stew to be accepted.
    ObjectiveManager::instance->finalDayObjectives = c.finalDay;
    ItemManager& items = rig.world.items();
    for (int id : c.picks) items.PickUpItem(id);
    EXPECT_EQ(rig.Shown(), c.shown) << c.name;
    // With nothing expected in hand only the pointer is checked; the id is compared only when
    // there is a current item.
    if (c.current < 0) {
      EXPECT_EQ(items.currentItem, nullptr) << c.name;
    } else {
      EXPECT_EQ(items.currentItem.Get(), &rig.world.Find(kModels[c.current])) << c.name;
      EXPECT_EQ(items.currentItemId, c.current) << c.name;
    }
    EXPECT_EQ(rig.UseButtonShown(), c.useButton) << c.name;
    EXPECT_EQ(rig.Texts("message", "text"), c.messages) << c.name;
  }
}

// Picking up item 3 must both show the button object and set the flag on the touch panel, so the
// two are checked separately.
TEST(ItemManager, TheHandgunShowsTheFireButton) {
  Rig rig;
  rig.world.items().PickUpItem(3);
  EXPECT_TRUE(rig.world.Find("Button_左键").ActiveSelf());
  EXPECT_TRUE(rig.world.Find("Touch Panel").GetComponent<UIController>()->isCanShoot);
}

// R is pressed twice for one item. The first press eats it and empties the hand; the second must
// find nothing, so exactly one objective and one sound are left to read.
TEST(ItemManager, EatingCompletesItsObjectiveOnce) {
  struct Case {
    int item;
    const char* objective;
    const char* clip;
    float volume;
  };
  const Case cases[] = {{0, "eatbreakfast", "bread_eat", 0.6f}, {1, "eatdinner", "stew_eat", 0.5f}};
  for (const Case& c : cases) {
    Rig rig;
    ItemManager& items = rig.world.items();
    items.PickUpItem(c.item);
    rig.PressR();
    rig.PressR();
    EXPECT_EQ(rig.Texts("objective", "name"), std::vector<std::string>{c.objective});
    const auto sounds = rig.world.Take("sound");
    ASSERT_EQ(sounds.size(), 1u) << c.objective;
    EXPECT_EQ(sounds[0]["clip"], c.clip);
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), c.volume);
    // The pitch is random, so only its range is checked, while clip, volume and source are exact.
    EXPECT_GE(sounds[0]["pitch"].get<float>(), 0.8f);
    EXPECT_LE(sounds[0]["pitch"].get<float>(), 1.0f);
    EXPECT_EQ(sounds[0]["source"], "Player");
    EXPECT_TRUE(rig.Shown().empty()) << c.objective;
    EXPECT_EQ(items.currentItem, nullptr);
    EXPECT_FALSE(rig.UseButtonShown());
    EXPECT_FALSE(rig.world.Find("Touch Panel").GetComponent<UIController>()->isPickItem);
  }
  // The Rig of the last case died at the end of the loop body, so its manager must no longer be
  // reachable through the static pointer; otherwise one case could read the state of another.
  EXPECT_TRUE(ObjectiveManager::instance == nullptr) << "each case had its own world";
}

// The stew model is still visible here, yet R acts on the current item, which is the lantern. So
// no objective is reported, and both models and the id stay as they were.
TEST(ItemManager, TheLanternIsNotUsedUp) {
  Rig rig;
  ItemManager& items = rig.world.items();
  items.PickUpItem(1);
  items.PickUpItem(2);
  rig.PressR();
  EXPECT_TRUE(rig.Texts("objective", "name").empty());
  EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"Stew Model", "Lantern Model"}));
  EXPECT_EQ(items.currentItemId, 2);
}

// Raising the new-day event hides the model before any frame runs, but the item stays current. R
// afterwards therefore still completes dinner although nothing was visible in hand.
TEST(ItemManager, AnItemCarriedOvernightIsHiddenButCanStillBeEaten) {
  Rig rig;
  rig.world.items().PickUpItem(1);
  DayManager::initialiseDay.Raise();
  EXPECT_TRUE(rig.Shown().empty());
  // Waits until the player is switched on again before the key press; it returns at once if
  // movement is already enabled.
  rig.world.FinishTransition();
  rig.PressR();
  EXPECT_EQ(rig.Texts("objective", "name"), std::vector<std::string>{"eatdinner"});
  EXPECT_TRUE(ObjectiveManager::instance->ateDinner);
}

TEST(ItemManager, BreadTakenFromTheWorldAndEaten) {
  Rig rig;
  Interactable& bread = rig.Pickup("Bread");
  // The bound value is the argument handed to PickUpItem, here item id 0, so the world box leads
  // straight to the bread in hand.
  bread.onInteraction.Add(rig.world.items(), "PickUpItem", host::Value::From(0));
  rig.world.Frame();
  rig.PressE();
  EXPECT_EQ(rig.Shown(), std::vector<std::string>{"Bread Model"});
  rig.PressR();
  EXPECT_TRUE(ObjectiveManager::instance->ateBreakfast);
  EXPECT_EQ(rig.world.InfoLines().back(), "Played bread_eat");
}

TEST(Bread, EachNewDayOpensItOnlyWhenBreakfastIsAChore) {
  for (const bool breakfastDay : {true, false}) {
    Rig rig;
    Interactable& interactable = rig.Pickup("Bread");
    interactable.GetOwner().AddComponent<Bread>();
    rig.world.Frame();
    // Starts from the opposite of the expected value, so the handler has to change it in both
    // cases; a handler that did nothing would fail each time.
    interactable.canInteract = !breakfastDay;
    ObjectiveManager::instance->eatBreakfast = breakfastDay;
    // No frame follows before the checks: the bread must have updated itself by the time Raise
    // returns.
    DayManager::initialiseDay.Raise();
    EXPECT_EQ(interactable.canInteract, breakfastDay);
    EXPECT_TRUE(interactable.GetOwner().ActiveSelf()) << "the bread stays in view";
  }
}

// Today's bread is taken once: a second use, whether the first was eaten or is still in hand, puts
// no bread in hand and eats nothing; the next day with breakfast lays another. A take refused on the
// final day leaves the bread where it was, to be refused again.
TEST(Bread, IsTakenOncePerDay) {
  // `takes` is the number of breakfasts eaten. In the first row E, R, E, R, R eats at the first R
  // only; in the second E, E, R, R, R takes once and eats once; in the third both uses are
  // refused, giving 0.
  struct Case {
    const char* name;
    bool eatBetween;
    bool finalDay;
    int takes;
  };
  const Case cases[] = {{"eaten, then used again", true, false, 1},
                        {"in hand, then used again", false, false, 1},
                        {"refused on the final day", false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Interactable& interactable = rig.Pickup("Bread");
    Bread& bread = interactable.GetOwner().AddComponent<Bread>();
    interactable.onInteraction.Add(bread, "PickUpBread");
    ObjectiveManager::instance->finalDayObjectives = c.finalDay;
    rig.world.Frame();
    rig.PressE();
    if (c.eatBetween) rig.PressR();
    rig.PressE();
    rig.PressR();
    rig.PressR();
    const auto eaten = rig.Texts("objective", "name");
    EXPECT_EQ(eaten.size(), static_cast<size_t>(c.takes));
    EXPECT_TRUE(rig.Shown().empty());
    // Only the final-day row leaves the bread untaken, so finalDay doubles as the expected value:
    // still usable when refused, closed once taken.
    EXPECT_EQ(interactable.canInteract, c.finalDay);
    EXPECT_TRUE(interactable.GetOwner().ActiveSelf()) << "the bread stays in view";
  }
  // A new day with breakfast: the bread is there to take again.
  Rig rig;
  Interactable& interactable = rig.Pickup("Bread");
  Bread& bread = interactable.GetOwner().AddComponent<Bread>();
  interactable.onInteraction.Add(bread, "PickUpBread");
  rig.world.Frame();
  rig.PressE();
  rig.PressR();
  // Set before the event is raised, because the bread reads it while handling the new day to
  // decide whether to open again.
  ObjectiveManager::instance->eatBreakfast = true;
  DayManager::initialiseDay.Raise();
  rig.world.FinishTransition();
  rig.world.Frame();
  rig.PressE();
  EXPECT_EQ(rig.Shown(), std::vector<std::string>{"Bread Model"});
  rig.PressR();
  // Nothing was taken from the event list in between, so this one read covers both days.
  EXPECT_EQ(rig.Texts("objective", "name"), (std::vector<std::string>{"eatbreakfast", "eatbreakfast"}));
}

// On the shipped farm: the bread on the kitchen table is taken and eaten; going back to the table and
// using it again takes nothing and eats nothing.
TEST(Bread, TheFarmsBreadIsTakenOnce) {
  testing_support::TestWorld world;
  world.Load("Game");
  // Each E tap is followed by an attempt to eat: take at 6.0 s and click at 6.5 s, then take again
  // at 7.0 s with a click and an R tap after it. A second bread would show up as a second
  // objective.
  std::optional<host::InputScript> script = host::InputScript::Parse(
      std::string(testing_support::kFromTheBedToTheBread) +
          "at 6.0 key tap e\nat 6.5 mouse tap left\nat 7.0 key tap e\nat 7.5 mouse tap left\nat 7.6 key tap r\n",
      "test script");
  // The source refers to the script without copying it, so the script must stay alive for the
  // whole run. Feeding goes by the devices' own clock, which makes the times in the script world
  // times.
  world.input.Devices().AddSource([&script](InputDevices& devices) { script->Feed(devices.Now(), devices); });
  world.Run(8.0f);
  // The second use is on the bread (it stays the target while it is looked at) and does nothing.
  Interactable* target = world.engine.FindWithTag("Player")->GetComponent<Interaction>()->currentInteractable.Get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetOwner().name, "Bread");
  EXPECT_EQ(world.Events("interact").size(), 1u);
  EXPECT_EQ(world.Events("objective").size(), 1u);
  EXPECT_FALSE(ItemManager::instance->currentItem);
  // The first child of the hand is the model of item 0, the bread; it must be hidden again after
  // eating.
  EXPECT_FALSE(world.Object("Hand").GetTransform().Children().front()->GetOwner().ActiveSelf());
}

// The same object is used twice, with only canPickUp changed in between, so the refusal must leave
// it usable. On success the lantern is switched off and not destroyed, which keeps its instance
// and pickedUpLantern readable afterwards.
TEST(LanternPickup, RefusedBeforeTheLastDayThenTaken) {
  Rig rig;
  Interactable& interactable = rig.Pickup("Lantern");
  auto& lantern = interactable.GetOwner().AddComponent<LanternPickup>();
  lantern.cantPickUpMessage = "I can't take this yet";
  interactable.onInteraction.Add(lantern, "PickUpLantern");
  rig.world.Frame();
  rig.PressE();
  EXPECT_EQ(rig.Texts("message", "text"), std::vector<std::string>{"I can't take this yet"});
  EXPECT_FALSE(lantern.pickedUpLantern);
  EXPECT_TRUE(rig.Shown().empty());

  lantern.canPickUp = true;
  rig.PressE();
  EXPECT_FALSE(lantern.GetOwner().ActiveInHierarchy()) << "the lantern in the world is gone";
  ASSERT_NE(LanternPickup::instance, nullptr) << "and still answers the doors";
  EXPECT_TRUE(LanternPickup::instance->pickedUpLantern);
  EXPECT_EQ(rig.Shown(), std::vector<std::string>{"Lantern Model"});
  EXPECT_EQ(rig.world.items().currentItemId, 2);
}

TEST(ChestKey, TakingTheKeyRecordsItAndRemovesIt) {
  Rig rig;
  Interactable& interactable = rig.Pickup("Key");
  auto& key = interactable.GetOwner().AddComponent<ChestKey>();
  interactable.onInteraction.Add(key, "PickUpKey");
  // Taken before the press so that the removal can be observed: the handle compares equal to null
  // once the object is destroyed, where a plain reference would dangle.
  host::Ref<host::SceneObject> object = &interactable.GetOwner();
  rig.world.Frame();
  rig.PressE();
  EXPECT_TRUE(rig.world.items().hasChestKey);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(rig.Shown().empty()) << "the key is never held in hand";
}

// Twenty plays sample the random pitch, and each must fall within 0.8 to 1.0. The extra call with
// no clip must add no sound event, so the count stays at 20, but it still writes a log line with
// an empty name, which is why the last line is "Played ".
TEST(PlayerSFX, LogsAndPlaysOnceWithARandomPitch) {
  Rig rig;
  PlayerSFX& sfx = *PlayerSFX::instance;
  host::Ref<host::AudioClip> clip = rig.world.items().stewClip;
  for (int i = 0; i < 20; ++i) sfx.PlaySound(clip, 0.25f);
  sfx.PlaySound(nullptr, 1.0f);
  const auto sounds = rig.world.Take("sound");
  ASSERT_EQ(sounds.size(), 20u) << "no sound for no clip";
  for (const auto& sound : sounds) {
    EXPECT_FLOAT_EQ(sound["volume"].get<float>(), 0.25f);
    EXPECT_GE(sound["pitch"].get<float>(), 0.8f);
    EXPECT_LE(sound["pitch"].get<float>(), 1.0f);
    EXPECT_TRUE(sound["oneShot"].get<bool>());
  }
  const std::vector<std::string> lines = rig.world.InfoLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Played stew_eat"), 20);
  EXPECT_EQ(lines.back(), "Played ");
}

}  // namespace
