/*
 * Checks what the player can point at and use: the view ray picks an Interactable, the HUD shows
 * its hover text, and a press raises one of its actions. A Rig builds boxes at measured distances
 * from the eye, and a counting component on each box records which action ran. The tests read the
 * current target, the hover label and the message events after stepping frames. Values such as
 * canInteract and interactId must be set after an interactable's first frame, since that frame
 * resets them.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/player/Interactable.h"
#include "game/player/Interaction.h"
#include "game/player/Look.h"
#include "game/player/PlayerWorld.h"
#include "game/presentation/NotesController.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"

// Counts the actions an interactable raises; SwitchToSecond moves its interactable to the second action.
class PlayerUseCounter : public host::Component {
  HOST_REFLECT(PlayerUseCounter)

 public:
  int first = 0;
  int second = 0;
  void First() { ++first; }
  void Second() { ++second; }
  // Looks on its own object, so the counter has to sit beside an Interactable. Id 1 selects the
  // second action.
  void SwitchToSecond() { GetComponent<Interactable>()->interactId = 1; }
};

// The actions are attached by method name, so each method needs its entry here to be found by
// "First", "Second" or "SwitchToSecond".
HOST_REGISTER(PlayerUseCounter) {
  type.Base<host::Component>()
      .Method("First", &PlayerUseCounter::First)
      .Method("Second", &PlayerUseCounter::Second)
      .Method("SwitchToSecond", &PlayerUseCounter::SwitchToSecond);
}

namespace {

using host::InputDevices;
using player_testing::PlayerWorld;

// Both pointers refer to components owned by the box's object and must not be used once that
// object is destroyed.
struct Target {
  Interactable* interactable;
  PlayerUseCounter* counter;
};

struct Rig {
  PlayerWorld world;
  glm::vec3 eye;
  Rig() {
    world.Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, "Untagged", player_testing::kGroundLayer);
    world.FinishTransition();
    world.Frames(5);
    // Read after the player has settled on the floor, because all distances in the tests are
    // measured from this point.
    eye = world.interaction().playerCamera->Position();
  }
  // A usable 1 m box whose face towards the eye is `distance` away along `direction` (+z or +x).
  Target Usable(const std::string& name, float distance, glm::vec3 direction = {0, 0, 1},
                const std::string& tag = "Interactable") {
    // The box is 1 deep, so its centre goes half a unit beyond the wanted distance: for 2.0 the
    // centre is at 2.5 and the near face at 2.0.
    host::BoxCollider& box = world.Box(name, eye + direction * (distance + 0.5f), glm::vec3(1), tag);
    box.GetOwner().isStatic = false;
    auto& interactable = box.GetOwner().AddComponent<Interactable>();
    interactable.hoverMessage = name;
    interactable.hoverMessage1 = name + " (second)";
    auto& counter = box.GetOwner().AddComponent<PlayerUseCounter>();
    interactable.onInteraction.Add(counter, "First");
    interactable.onInteraction1.Add(counter, "Second");
    return {&interactable, &counter};
  }
  // The hover text on screen, or none when hidden.
  std::optional<std::string> Hover() const {
    // A hidden label gives no value, which differs from a shown label with empty text; the unknown
    // text id case depends on that.
    host::SceneObject& label = world.Find("Hover");
    if (!label.ActiveSelf()) return std::nullopt;
    return label.GetComponent<host::Text>()->GetText();
  }
  // Down for one frame and up for the next, so each call counts as a new press.
  void PressE() {
    world.Frame([](InputDevices& d) { d.SetKey(host::Key::E, true); });
    world.Frame([](InputDevices& d) { d.SetKey(host::Key::E, false); });
  }
  // Takes the waiting messages away, so a call with its result ignored clears the list before the
  // part being tested.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& event : world.Take("message")) out.push_back(event["text"]);
    return out;
  }
};

// The reach is 3: a face at 2.99 is found and one at 3.01 is not. An unknown text id still gives a
// target, only with empty text, so the target check asks whether there is a hover value and not
// whether it has letters.
TEST(Interaction, RayCases) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> build;
    std::optional<std::string> hover;
  };
  const Case cases[] = {
      {"within range", [](Rig& r) { r.Usable("Trough", 2.99f); }, "Trough"},
      {"out of range", [](Rig& r) { r.Usable("Trough", 3.01f); }, std::nullopt},
      {"wall between",
       [](Rig& r) {
         // The wall's near face is at 1.1, in front of the trough at 2.0, so the ray meets it
         // first.
         r.world.Box("Wall", r.eye + glm::vec3(0, 0, 1.2f), {2, 2, 0.2f});
         r.Usable("Trough", 2.0f);
       },
       std::nullopt},
      {"not tagged",
       [](Rig& r) {
         r.Usable("Trough", 2.0f, {0, 0, 1}, "Untagged");
       },
       std::nullopt},
      {"no interactable",
       [](Rig& r) { r.world.Box("Crate", r.eye + glm::vec3(0, 0, 2.5f), glm::vec3(1), "Interactable"); }, std::nullopt},
      {"disabled interactable", [](Rig& r) { r.Usable("Trough", 2.0f).interactable->SetEnabled(false); }, std::nullopt},
      {"second text", [](Rig& r) { r.Usable("Trough", 2.0f).interactable->messageId = 1; }, "Trough (second)"},
      {"unknown text id", [](Rig& r) { r.Usable("Trough", 2.0f).interactable->messageId = 2; }, ""},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.build(rig);
    rig.world.Frames(2);
    EXPECT_EQ(rig.Hover(), c.hover) << c.name;
    EXPECT_EQ(rig.world.interaction().currentInteractable != nullptr, c.hover.has_value()) << c.name;
  }
}

// Several frames pass in each state, yet only three events are expected: one when the text
// appears, one when it changes and one with null when it is hidden.
TEST(Interaction, HoverEventsFollowWhatIsShown) {
  Rig rig;
  rig.world.Take("hover");
  Target trough = rig.Usable("Trough", 2.0f);
  rig.world.Frames(3);
  trough.interactable->messageId = 1;
  rig.world.Frames(3);
  rig.world.look().rotationY = 180;
  rig.world.Frames(3);
  std::vector<nlohmann::json> texts;
  for (const auto& event : rig.world.Take("hover")) texts.push_back(event["text"]);
  EXPECT_EQ(texts, (std::vector<nlohmann::json>{"Trough", "Trough (second)", nullptr}));
}

// Looking at an object whose canInteract is false does not clear the target; the trough stays
// current and E still uses it. Only a ray that finds nothing usable lets it go.
TEST(Interaction, AnUnusableObjectKeepsThePreviousTargetUntilNothingUsableIsHit) {
  Rig rig;
  Target trough = rig.Usable("Trough", 2.0f);
  Target gate = rig.Usable("Gate", 2.0f, {1, 0, 0});
  rig.world.Frame();
  gate.interactable->canInteract = false;  // after its first frame, which opens it
  rig.world.Frame();
  EXPECT_EQ(rig.Hover(), "Trough");
  rig.world.look().rotationY = 90;  // onto the gate
  rig.world.Frames(2);
  EXPECT_EQ(rig.world.interaction().currentInteractable, trough.interactable);
  EXPECT_EQ(rig.Hover(), "Trough");
  rig.PressE();
  EXPECT_EQ(trough.counter->first, 1) << "the kept target is the one used";
  EXPECT_EQ(gate.counter->first, 0);
  // Neither box lies in this direction, which is what finally clears both the target and the hover
  // text.
  rig.world.look().rotationY = 180;  // onto nothing (the body turns at the end of the next frame)
  rig.world.Frames(2);
  EXPECT_EQ(rig.Hover(), std::nullopt);
  EXPECT_EQ(rig.world.interaction().currentInteractable, nullptr);
}

// Uses the kept target from the test above: the trough is still current while the view is on the
// gate, and then it is destroyed. The press must find no target and must not fall to the gate. The
// trough's own pointers are not touched after the destroy.
TEST(Interaction, ADestroyedTargetIsNotUsed) {
  Rig rig;
  Target trough = rig.Usable("Trough", 2.0f);
  Target gate = rig.Usable("Gate", 2.0f, {1, 0, 0});
  rig.world.Frame();
  gate.interactable->canInteract = false;
  rig.world.Frame();
  rig.world.look().rotationY = 90;
  rig.world.Frame();
  ASSERT_EQ(rig.world.interaction().currentInteractable, trough.interactable);
  rig.world.engine.Destroy(trough.interactable->GetOwner());
  rig.world.Frame();  // removed at the end of this frame
  rig.PressE();
  EXPECT_EQ(rig.world.interaction().currentInteractable, nullptr);
  EXPECT_EQ(gate.counter->first, 0);
}

// The E key reaches interaction by two roads, so one press could count twice. Each way of pressing
// must give exactly one use, even when the on-screen button and the key go down in the same frame.
TEST(Interaction, UsesByButton) {
  struct Case {
    const char* name;
    std::function<void(InputDevices&, bool)> press;
    int uses;
  };
  const Case cases[] = {
      {"on-screen E", [](InputDevices& d, bool on) { d.SetVirtualButton("Button_E", on); }, 1},
      {"E key (mapped to both roads)", [](InputDevices& d, bool on) { d.SetKey(host::Key::E, on); }, 1},
      {"both in one frame",
       [](InputDevices& d, bool on) {
         d.SetVirtualButton("Button_E", on);
         d.SetKey(host::Key::E, on);
       },
       1},
      {"gamepad north (action map only)",
       [](InputDevices& d, bool on) { d.SetGamepadButton(host::GamepadButton::North, on); }, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    Target trough = rig.Usable("Trough", 2.0f);
    rig.world.Frames(2);
    // The use must come from the press itself: five more held frames and the release may not add
    // to the count.
    rig.world.Frame([&](InputDevices& d) { c.press(d, true); });
    rig.world.Frames(5);  // held: no further use
    rig.world.Frame([&](InputDevices& d) { c.press(d, false); });
    EXPECT_EQ(trough.counter->first, c.uses) << c.name;
  }
}

// A press made while the note is open is dropped and not kept for later, so after closing it the
// next press brings the count to 1, not 2.
TEST(Interaction, NothingIsUsedWhileANoteIsOpen) {
  Rig rig;
  Target trough = rig.Usable("Trough", 2.0f);
  rig.world.Frames(2);
  NotesController::instance->readingNote = true;
  rig.PressE();
  EXPECT_EQ(trough.counter->first, 0);
  NotesController::instance->readingNote = false;
  rig.PressE();
  EXPECT_EQ(trough.counter->first, 1);
}

// The message appears on the first use only, while the action runs on each use. The second half
// changes the action from within an action.
TEST(Interaction, OneTimeMessageAndTheTwoActions) {
  Rig rig;
  Target trough = rig.Usable("Trough", 2.0f);
  trough.interactable->hasInteractMessage = true;
  trough.interactable->interactMessage = "The slop smells awful";
  rig.world.Frames(2);
  rig.Messages();
  rig.PressE();
  rig.PressE();
  EXPECT_EQ(rig.Messages(), std::vector<std::string>{"The slop smells awful"});
  EXPECT_EQ(trough.counter->first, 2) << "the action runs on every use";
  EXPECT_EQ(trough.counter->second, 0);

  // An action that switches to the second one: both run in the same use, then only the second.
  trough.interactable->onInteraction.Add(*trough.counter, "SwitchToSecond");
  // The id is looked at again after the first action has run. This press therefore raises first to
  // 3, switches the id to 1 and goes on to the second action.
  rig.PressE();
  EXPECT_EQ(trough.counter->first, 3);
  EXPECT_EQ(trough.counter->second, 1);
  rig.PressE();
  EXPECT_EQ(trough.counter->first, 3);
  EXPECT_EQ(trough.counter->second, 2);

  // Any other id raises neither action.
  trough.interactable->interactId = 2;
  rig.PressE();
  EXPECT_EQ(trough.counter->first, 3);
  EXPECT_EQ(trough.counter->second, 2);
}

// The one-time message does not depend on which action is chosen, so an id with no action gives an
// object that only speaks, such as a locked door.
TEST(Interaction, InteractIdTwoShowsOnlyTheOneTimeMessage) {
  Rig rig;
  Target trough = rig.Usable("Trough", 2.0f);
  trough.interactable->hasInteractMessage = true;
  trough.interactable->interactMessage = "It's locked...";
  rig.world.Frame();
  trough.interactable->interactId = 2;  // after the first frame, which sets it to 0
  rig.world.Frame();
  rig.Messages();
  rig.PressE();
  EXPECT_EQ(rig.Messages(), std::vector<std::string>{"它锁上了..."}) << "the HUD translates its fixed messages";
  EXPECT_EQ(trough.counter->first + trough.counter->second, 0);
}

// Of the three values set beforehand only messageId survives the first frame; canInteract returns
// to true and interactId to 0. A test or scene that wants other values has to set them afterwards.
TEST(Interactable, ScenesValuesOfCanInteractAndInteractIdAreOverwrittenBeforeTheFirstFrame) {
  Rig rig;
  Target trough = rig.Usable("Trough", 2.0f);
  trough.interactable->canInteract = false;
  trough.interactable->interactId = 1;
  trough.interactable->messageId = 1;
  rig.world.Frame();
  EXPECT_TRUE(trough.interactable->canInteract);
  EXPECT_EQ(trough.interactable->interactId, 0);
  EXPECT_EQ(trough.interactable->messageId, 1);
  EXPECT_EQ(trough.interactable->GetMessage(), "Trough (second)");
  trough.interactable->DisableInteraction();
  EXPECT_FALSE(trough.interactable->canInteract);
  // No frame runs after DisableInteraction, so the hover text has to be hidden by that call
  // itself.
  EXPECT_EQ(rig.Hover(), std::nullopt);
}

}  // namespace
