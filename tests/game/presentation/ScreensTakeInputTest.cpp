// On the shipped farm, with the bread in hand: while a note is read, a click, the item key or the
// trigger eat nothing and fire nothing, and nothing under the crosshair is used; once the note is
// closed the same click eats. Input is scripted through the real devices, as a player presses it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/player/Interactable.h"
#include "game/player/Interaction.h"
#include "game/player/ItemManager.h"
#include "game/player/Look.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/NotesController.h"
#include "game/presentation/OptionsMenu.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/input/InputScript.h"
#include "host/ui/Image.h"
#include "host/physics/CharacterController.h"
#include "input/ModalScreen.h"
#include "support/TestWorld.h"
#include "support/FarmRoutes.h"

namespace {

// From the spawn point to the kitchen table; the bread is taken at 6 s.
const std::string kTakeTheBread = std::string(testing_support::kFromTheBedToTheBread) + "at 6.0 key tap e\n";

class ScreensTakeInput : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.input.Devices().AddSource([this](host::InputDevices& devices) {
      if (script_) script_->Feed(devices.Now(), devices);
    });
  }
  void Play(const std::string& text, float seconds) {
    script_ = host::InputScript::Parse(text, "test script");
    world.Run(seconds);
  }
  // The letter in the mailbox (the note page of the same name is not tagged).
  host::SceneObject& MailboxLetter() {
    for (host::SceneObject* object : world.ObjectsNamed("Letter 1"))
      if (object->tag == "Interactable") return *object;
    throw std::out_of_range("no letter in the mailbox");
  }
  // Puts the player a step in front of the mailbox, the letter under the crosshair.
  void StandAtTheMailbox() {
    host::SceneObject& player = *world.engine.FindWithTag("Player");
    const glm::vec3 letter = MailboxLetter().GetTransform().Position();
    auto* body = player.GetComponent<host::CharacterController>();
    body->SetEnabled(false);
    player.GetTransform().SetPosition({letter.x - 1.2f, player.GetTransform().Position().y, letter.z});
    body->SetEnabled(true);
    Look& look = *player.GetComponent<Look>();
    look.rotationY = 90.0f;  // facing +x, the letter's side
    world.Step();
    const glm::vec3 eye = player.GetComponent<Interaction>()->playerCamera->Position();
    look.rotationX = glm::degrees(std::atan2(eye.y - letter.y, letter.x - eye.x));
    world.Step(2);
  }
  const Interactable* Hovered() {
    return world.engine.FindWithTag("Player")->GetComponent<Interaction>()->currentInteractable.Get();
  }

  // Every screen over the play, with how it comes up and goes away.
  struct Screen {
    const char* screen;
    std::function<void()> open;
    std::function<void()> close;
  };
  std::vector<Screen> Screens() {
    HUDController& hud = *HUDController::instance;
    return {
        {"pause", [&hud] { hud.TogglePauseMenu(); }, [&hud] { hud.TogglePauseMenu(); }},
        {"note", [] { NotesController::instance->ShowNote(3); },
         [this] {
           world.Run(0.2f);
           NotesController::instance->ExitNote();
           world.Run(0.2f);
         }},
        {"options", [] { OptionsMenu::instance->Open(); }, [] { OptionsMenu::instance->Close(); }},
        {"transition", [&hud] { hud.TransitionScreen(); }, [&hud] { hud.EndTransitionScreen(); }},
        {"end screen", [&hud] { hud.ShowEndScreen(); }, [&hud] { hud.endScreen->SetActive(false); }},
        {"second end screen", [&hud] { hud.ShowEndScreen2(); }, [&hud] { hud.endScreen2->SetActive(false); }},
        {"fade", [&hud] { hud.fadeToBlack->GetOwner().SetActive(true); },
         [&hud] { hud.fadeToBlack->GetOwner().SetActive(false); }},
    };
  }
  // A script line at `offset` seconds from now.
  std::string At(float offset, const std::string& line) const {
    return "at " + std::to_string(world.engine.Time().UnscaledTime() + offset) + " " + line + "\n";
  }
  host::SceneObject& Player() { return *world.engine.FindWithTag("Player"); }
  // Puts the player `metres` away from where they stand, across the room.
  void MovePlayerBy(const glm::vec3& offset) {
    host::SceneObject& player = Player();
    auto* body = player.GetComponent<host::CharacterController>();
    body->SetEnabled(false);
    player.GetTransform().SetPosition(player.GetTransform().Position() + offset);
    body->SetEnabled(true);
  }

  testing_support::TestWorld world;

 private:
  std::optional<host::InputScript> script_;
};

TEST_F(ScreensTakeInput, WhileANoteIsReadNoPressReachesTheWorldAndTheClosingPressUsesNothing) {
  Play(kTakeTheBread, 6.3f);
  ItemManager& hand = *ItemManager::instance;
  ASSERT_TRUE(hand.currentItem) << "the bread was not taken";
  ASSERT_EQ(hand.currentItemId, 0);
  StandAtTheMailbox();
  ASSERT_EQ(Hovered(), MailboxLetter().GetComponent<Interactable>());
  world.Take("interact");
  world.Take("objective");

  // Read the letter, then press every button that uses the world while it is open; E closes it.
  const float now = world.engine.Time().UnscaledTime();
  auto at = [now](float offset, const std::string& line) {
    return "at " + std::to_string(now + offset) + " " + line + "\n";
  };
  Play(at(0.1f, "key tap e") + at(0.4f, "mouse tap left") + at(0.5f, "key tap r") +
           at(0.6f, "gamepad axis rightTrigger 1") + at(0.65f, "gamepad axis rightTrigger 0") + at(0.8f, "key tap e") +
           at(0.8f, "mouse tap left"),
       0.7f);
  EXPECT_TRUE(NotesController::instance->readingNote);
  EXPECT_TRUE(ModalScreen::WorldInputBlocked(world.engine));
  world.Run(0.3f);  // the closing press, with a click in the same frame
  EXPECT_FALSE(NotesController::instance->NoteOpen());
  const auto used = world.Take("interact");
  ASSERT_EQ(used.size(), 1u);  // the letter, when it was read
  EXPECT_EQ(used[0]["object"], "Letter 1");
  EXPECT_TRUE(world.Take("objective").empty()) << "the bread was eaten under the note";
  EXPECT_TRUE(hand.currentItem);
  for (const auto& sound : world.Take("sound")) EXPECT_NE(sound["clip"], "glock");

  // The note is gone: the same click eats.
  const float later = world.engine.Time().UnscaledTime();
  Play("at " + std::to_string(later + 0.3f) + " mouse tap left\n", 0.5f);
  const auto eaten = world.Take("objective");
  ASSERT_EQ(eaten.size(), 1u);
  EXPECT_EQ(eaten[0]["name"], "eatbreakfast");
  EXPECT_FALSE(ModalScreen::WorldInputBlocked(world.engine));
}

TEST_F(ScreensTakeInput, EveryScreenKeepsTheWorldsButtonsFromTheWorld) {
  Play(kTakeTheBread, 5.9f);  // the bread under the crosshair, not yet taken
  ASSERT_TRUE(Hovered());
  const std::vector<Screen> cases = Screens();
  world.Take("interact");
  for (const Screen& c : cases) {
    c.open();
    world.Step();
    EXPECT_TRUE(ModalScreen::WorldInputBlocked(world.engine)) << c.screen;
    const float now = world.engine.Time().UnscaledTime();
    auto at = [now](float offset, const std::string& line) {
      return "at " + std::to_string(now + offset) + " " + line + "\n";
    };
    // The use key, the gamepad's use button, the item key and click, the trigger.
    Play(at(0.0f, "key tap e") + at(0.05f, "gamepad tap buttonNorth") + at(0.1f, "key tap r") +
             at(0.15f, "mouse tap left") + at(0.2f, "gamepad axis rightTrigger 1") +
             at(0.25f, "gamepad axis rightTrigger 0"),
         0.35f);
    EXPECT_TRUE(world.Take("interact").empty()) << c.screen;
    c.close();
    world.Step();
    EXPECT_FALSE(ModalScreen::WorldInputBlocked(world.engine)) << c.screen;
  }
  EXPECT_TRUE(world.Take("objective").empty());
  for (const auto& sound : world.Take("sound")) EXPECT_NE(sound["clip"], "glock");
  // With every screen gone the bread is there to take.
  const float now = world.engine.Time().UnscaledTime();
  Play("at " + std::to_string(now + 0.1f) + " key tap e\n", 0.3f);
  const auto used = world.Take("interact");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]["object"], "Bread");
}

TEST_F(ScreensTakeInput, TheDebugRespawnWaitsForEveryScreenToGo) {
  world.Run(3.5f);  // the day's transition screen is over
  const glm::vec3 spawn = Player().GetTransform().Position();
  MovePlayerBy({-1.5f, 0.0f, 0.5f});
  const glm::vec3 away = Player().GetTransform().Position();
  for (const Screen& c : Screens()) {
    c.open();
    world.Step();
    Play(At(0.05f, "key tap f10"), 0.2f);
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), away), 0.05f)
        << "F10 moved the player under " << c.screen;
    c.close();
    world.Step();
  }
  // In play F10 puts the player back at the spawn point.
  Play(At(0.05f, "key tap f10"), 0.2f);
  EXPECT_LT(glm::distance(Player().GetTransform().Position(), spawn), 0.05f);
}

TEST_F(ScreensTakeInput, TheTaskListOpensOnlyInPlay) {
  world.Run(3.5f);  // the day's transition screen is over
  world.Take("objectives");
  for (const Screen& c : Screens()) {
    c.open();
    world.Step();
    // The task key and the gamepad's Select.
    Play(At(0.05f, "key tap q") + At(0.1f, "gamepad tap select"), 0.2f);
    EXPECT_TRUE(world.Take("objectives").empty()) << "the task list opened under " << c.screen;
    c.close();
    world.Step();
  }
  Play(At(0.05f, "key tap q"), 0.2f);
  const auto shown = world.Take("objectives");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0]["text"].is_null());
}

}  // namespace
