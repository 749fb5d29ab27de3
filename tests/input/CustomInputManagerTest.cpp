/*
 * Runs the input manager inside a small test world and checks the public fields that it fills from
 * player 0 of the input mapping. A test changes the devices in the callback given to Frame, the
 * frame runs, and the manager's fields are read afterwards, so each Frame call is one step of
 * input. Besides button flags and axes, the tests cover the run toggle with its two images, a
 * missing mapping or player, and the life of the single instance across scene loads.
 */
#include <gtest/gtest.h>

#include "host/SceneCatalog.h"
#include "host/input/InputMappingService.h"
#include "host/ui/Image.h"
#include "input/CustomInputManager.h"
#include "input/InputWorld.h"
#include "input/UIController.h"
#include "support/TestInputMapping.h"

namespace {

using host::GamepadAxis;
using host::InputDevices;
using host::Key;
using testing_support::InputWorld;

class CustomInputManagerTest : public ::testing::Test {
 protected:
  CustomInputManager& MakeManager(InputWorld& world) {
    return world.engine.CreateObject("Input Manager").AddComponent<CustomInputManager>();
  }
  // Matches the whole text and only lines at error level, so the same words logged at another
  // level do not count.
  bool Logged(InputWorld& world, const std::string& text) {
    for (const host::LogLine& line : world.log.Captured())
      if (line.level == host::LogLevel::Error && line.text == text) return true;
    return false;
  }
};

// The defaulted comparison lets whole sequences be compared as vectors, and the stream operator
// makes a failure print the flags by name.
struct Flags {
  bool down, up, held;
  bool operator==(const Flags&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{down " << f.down << ", up " << f.up << ", held " << f.held << "}";
  }
};

// Ties one physical control to the manager fields it should drive, so that a single sequence can
// be run for all three buttons.
struct ButtonCase {
  const char* name;
  std::function<void(InputDevices&, bool)> press;
  std::function<Flags(const CustomInputManager&)> read;
};

TEST_F(CustomInputManagerTest, PressHoldReleaseSequencesSetTheFlags) {
  const std::vector<ButtonCase> cases = {
      {"E", [](InputDevices& d, bool on) { d.SetKey(Key::E, on); },
       [](const CustomInputManager& m) {
         return Flags{m.E键_Btn_OnClick, m.E键_Btn_OnClick_Up, m.E键_Btn_Pressed};
       }},
      {"Mouse0", [](InputDevices& d, bool on) { d.SetMouseButton(host::MouseButton::Left, on); },
       [](const CustomInputManager& m) {
         return Flags{m.鼠标左键_按下, m.鼠标左键_松开, m.鼠标左键_长按};
       }},
      {"R", [](InputDevices& d, bool on) { d.SetKey(Key::R, on); },
       [](const CustomInputManager& m) {
         return Flags{m.R键_Btn_OnClick, false, m.R键_Btn_Pressed};
       }},
  };
  // press, hold, hold, release, idle; then a press and release inside one frame.
  for (const ButtonCase& c : cases) {
    // A new world for each button, so no held key or flag carries over from the previous case.
    InputWorld world(testing_support::kTestInputMapping);
    CustomInputManager& manager = MakeManager(world);
    // R is read without a release flag: its reader returns false in that place, and the expected
    // rows must do the same.
    const bool hasUp = std::string(c.name) != "R";
    std::vector<Flags> seen;
    world.Frame([&](InputDevices& d) { c.press(d, true); });
    seen.push_back(c.read(manager));
    world.Frame();
    seen.push_back(c.read(manager));
    world.Frame();
    seen.push_back(c.read(manager));
    world.Frame([&](InputDevices& d) { c.press(d, false); });
    seen.push_back(c.read(manager));
    world.Frame();
    seen.push_back(c.read(manager));
    // Both changes arrive before the manager looks, so the frame has to report down and up
    // together with held already false. Comparing only the final key state would miss the tap.
    world.Frame([&](InputDevices& d) {
      c.press(d, true);
      c.press(d, false);
    });
    seen.push_back(c.read(manager));
    // Down is true only in the frame of the press and up only in the frame of the release, while
    // held spans the frames between, including that of the press.
    const std::vector<Flags> expected = {{true, false, true},   {false, false, true},  {false, false, true},
                                         {false, hasUp, false}, {false, false, false}, {true, hasUp, false}};
    EXPECT_EQ(seen, expected) << c.name;
  }
}

TEST_F(CustomInputManagerTest, OtherButtonsWentDownForOnePoll) {
  InputWorld world(testing_support::kTestInputMapping);
  CustomInputManager& manager = MakeManager(world);
  // Pointers to members let the loop read a different flag for each key.
  const std::vector<std::pair<Key, bool CustomInputManager::*>> cases = {
      {Key::G, &CustomInputManager::G键_Btn_OnClick},
      {Key::Space, &CustomInputManager::Space_Btn_OnClick},
      {Key::P, &CustomInputManager::Pause_Btn_OnClick},
      {Key::Escape, &CustomInputManager::Escape_Btn_OnClick},
      {Key::X, &CustomInputManager::引爆_Btn_OnClick}};
  for (const auto& [key, field] : cases) {
    // The capture copies the key into a variable of its own, as not every compiler lets a lambda
    // capture a structured binding directly.
    world.Frame([key = key](InputDevices& d) { d.SetKey(key, true); });
    EXPECT_TRUE(manager.*field) << host::KeyName(key);
    // The key is still held in this frame, so the flag must fall by itself and not wait for the
    // release.
    world.Frame();
    EXPECT_FALSE(manager.*field) << host::KeyName(key);
    world.Frame([key = key](InputDevices& d) { d.SetKey(key, false); });
  }
  EXPECT_TRUE(manager.跳跃_点击() == manager.Space_Btn_OnClick);
}

TEST_F(CustomInputManagerTest, AxesFillTheVectorsAndTheRotationIsDoubled) {
  InputWorld world(testing_support::kTestInputMapping);
  CustomInputManager& manager = MakeManager(world);
  world.Frame([](InputDevices& d) {
    d.SetGamepadAxis(GamepadAxis::LeftStickX, 0.25f);
    d.SetGamepadAxis(GamepadAxis::LeftStickY, -1.0f);
    d.SetGamepadAxis(GamepadAxis::RightStickX, 0.5f);
    d.SetGamepadAxis(GamepadAxis::RightStickY, -0.25f);
  });
  // The move axes are passed on unchanged with z at 0, while the rotation is doubled: 0.5 becomes
  // 1 and -0.25 becomes -0.5.
  EXPECT_EQ(manager.DirectionInput_Move(), glm::vec3(0.25f, -1.0f, 0.0f));
  EXPECT_EQ(manager.DirectionInput_Rotate(), glm::vec2(1.0f, -0.5f));
}

TEST_F(CustomInputManagerTest, TwoReleasesOfRunTurnRunningOffAndBothImagesWhite) {
  InputWorld world(testing_support::kTestInputMapping);
  CustomInputManager& manager = MakeManager(world);
  host::SceneObject& panelObject = world.engine.CreateObject("Panel");
  host::Image& fill = world.engine.CreateObject("Run fill").AddComponent<host::Image>();
  host::Image& outline = world.engine.CreateObject("Run outline").AddComponent<host::Image>();
  UIController& panel = panelObject.AddComponent<UIController>();
  panel.runImage = &fill;
  panel.runImage_outline = &outline;
  // The panel was created after the manager and never assigned to it, so the manager must have
  // found it itself. The colour checks below depend on this.
  ASSERT_EQ(manager.UIMgr.Get(), &panel);

  // One tap takes two frames, and the state is compared in between to show that the press alone
  // changes nothing.
  auto tapRun = [&] {
    const bool before = manager.Runing;
    world.Frame([](InputDevices& d) { d.SetVirtualButton("Run_Btn", true); });
    EXPECT_EQ(manager.Runing, before) << "toggles on release, not on press";
    world.Frame([](InputDevices& d) { d.SetVirtualButton("Run_Btn", false); });
  };
  tapRun();
  EXPECT_TRUE(manager.Runing);
  EXPECT_EQ(fill.color, (host::Color{0, 1, 1, 1}));
  EXPECT_EQ(outline.color, (host::Color{1, 235.0f / 255, 4.0f / 255, 1}));
  tapRun();
  EXPECT_FALSE(manager.Runing);
  EXPECT_EQ(fill.color, (host::Color{1, 1, 1, 1}));
  EXPECT_EQ(outline.color, (host::Color{1, 1, 1, 1}));
  // Without a panel the toggle still works.
  world.engine.Destroy(panelObject);
  // The manager's panel reference now names a destroyed object, so the toggle has to work without
  // painting the images.
  tapRun();
  EXPECT_TRUE(manager.Runing);
}

TEST_F(CustomInputManagerTest, NotReadyChangesNothingAndAMissingPlayerIsLoggedEachFrame) {
  {
    InputWorld world;  // the mapping is never configured
    CustomInputManager& manager = MakeManager(world);
    // Set by hand so that a manager that cleared its flags while not ready would be noticed.
    manager.E键_Btn_OnClick = true;
    world.Frame([](InputDevices& d) { d.SetKey(Key::E, true); });
    EXPECT_EQ(manager.player(), nullptr);
    EXPECT_TRUE(manager.E键_Btn_OnClick);
    EXPECT_FALSE(Logged(world, "player不为空"));
  }
  InputWorld world(testing_support::kTestInputMapping);
  CustomInputManager& manager = MakeManager(world);
  // Logged as soon as the component is added, before any frame has run.
  EXPECT_TRUE(Logged(world, "player不为空"));
  // The mapping has no player 7. The captured log is cleared next, so only lines from the two
  // following frames are counted.
  manager.playerId = 7;
  world.log.ClearCaptured();
  world.Frame([](InputDevices& d) { d.SetKey(Key::E, true); });
  world.Frame();
  EXPECT_FALSE(manager.E键_Btn_OnClick);
  size_t lines = 0;
  // The comparison adds 0 or 1. One line for each of the two frames gives 2.
  for (const host::LogLine& line : world.log.Captured()) lines += line.text == "空空空空空空";
  EXPECT_EQ(lines, 2u);
}

TEST_F(CustomInputManagerTest, DisablingRemovesEveryHandler) {
  InputWorld world(testing_support::kTestInputMapping);
  CustomInputManager& manager = MakeManager(world);
  host::InputMappingPlayer* player = world.input.Mapping().GetPlayer(0);
  // The count covers all of the manager's handlers on this player; disabling must bring it to 0,
  // or the player would go on calling a disabled component.
  EXPECT_EQ(player->SubscriptionCount(), 7u);
  manager.SetEnabled(false);
  EXPECT_EQ(player->SubscriptionCount(), 0u);
  world.Frame([](InputDevices& d) { d.SetKey(Key::E, true); });
  EXPECT_FALSE(manager.E键_Btn_Pressed);
}

TEST_F(CustomInputManagerTest, ASecondManagerInANewSceneRemovesItselfAndTheFirstKeepsItsState) {
  InputWorld world(testing_support::kTestInputMapping);
  world.engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
  world.engine.LoadSceneNow(InputWorld::DataDir() + "/ManagerScene.json");
  world.Frame();
  host::Ref<CustomInputManager> first = CustomInputManager::Instance();
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->UIMgr);
  // Turns running on, which differs from the initial state, so a first manager that was reset or
  // replaced by the second scene would show.
  world.Frame([](InputDevices& d) { d.SetVirtualButton("Run_Btn", true); });
  world.Frame([](InputDevices& d) { d.SetVirtualButton("Run_Btn", false); });
  ASSERT_TRUE(first->Runing);

  world.engine.LoadSceneNow(InputWorld::DataDir() + "/SecondManagerScene.json");
  // Gives the second manager a frame to remove itself before the managers are counted.
  world.Frame();
  EXPECT_EQ(CustomInputManager::Instance(), first);
  size_t managers = 0;
  for (host::SceneObject* object : world.engine.Objects())
    managers += object->GetComponent<CustomInputManager>() != nullptr;
  EXPECT_EQ(managers, 1u);
  EXPECT_TRUE(first->Runing);
  // The reference must be valid again after the scene change, not left on a panel that went with
  // the old scene.
  EXPECT_TRUE(first->UIMgr);
  // Still 7 and not 14: the first manager is subscribed once and the removed one left no handlers
  // behind.
  EXPECT_EQ(world.input.Mapping().GetPlayer(0)->SubscriptionCount(), 7u);
  world.Frame([](InputDevices& d) { d.SetKey(Key::E, true); });
  EXPECT_TRUE(first->E键_Btn_Pressed);
}

}  // namespace
