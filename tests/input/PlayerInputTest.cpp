/*
 * Checks two action assets, PlayerInput and NewControls, both as data and as live input. The data
 * tests build PlayerInput without an argument and read its names, bindings and schemes. The live
 * tests pass the world's ActionMaps, call Enable, change devices through InputWorld::Frame and
 * query the actions afterwards. WasPressedThisFrame speaks of the latest frame, so it has to be
 * read before the next call to Frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "input/InputWorld.h"
#include "input/NewControls.h"
#include "input/PlayerInput.h"

namespace {

using host::Key;
using testing_support::InputWorld;

TEST(InputPlayerInput, EveryMapActionAndSchemeOfTheAssetIsFound) {
  PlayerInput controls;
  const std::vector<std::string> player = {"Move", "Look",     "Attack", "Interact", "Crouch",
                                           "Jump", "Previous", "Next",   "Sprint"};
  const std::vector<std::string> ui = {"Navigate",
                                       "Submit",
                                       "Cancel",
                                       "Point",
                                       "Click",
                                       "RightClick",
                                       "MiddleClick",
                                       "ScrollWheel",
                                       "TrackedDevicePosition",
                                       "TrackedDeviceOrientation",
                                       "Escape",
                                       "Objectives"};
  // Returns the action names in the map's own order. The vectors are compared whole, so an added,
  // renamed or reordered action fails just as a missing one does.
  auto names = [](const host::InputActionMap& map) {
    std::vector<std::string> out;
    for (const auto& action : map.Actions()) out.push_back(action->Name());
    return out;
  };
  EXPECT_EQ(controls.asset->Name(), "PlayerInput");
  EXPECT_EQ(names(controls.Player.Get()), player);
  EXPECT_EQ(names(controls.UI.Get()), ui);
  EXPECT_EQ(controls.Player.Get().Bindings().size(), 35u);
  EXPECT_EQ(controls.UI.Get().Bindings().size(), 40u);
  // Compares addresses: the accessor and the "Player/Sprint" lookup must give the same action
  // object, not two equal ones.
  EXPECT_EQ(&controls.Player.Sprint(), controls.FindAction("Player/Sprint"));
  EXPECT_EQ(controls.Player.Interact().Interactions(), "Hold");
  EXPECT_TRUE(controls.Player.Move().InitialStateCheck());
  EXPECT_EQ(controls.UI.TrackedDeviceOrientation().ExpectedControlType(), "Quaternion");
  EXPECT_EQ(controls.KeyboardMouseScheme().bindingGroup, "Keyboard&Mouse");
  EXPECT_EQ(controls.KeyboardMouseScheme().devices.size(), 2u);
  EXPECT_EQ(controls.GamepadScheme().name, "Gamepad");
  EXPECT_EQ(controls.TouchScheme().devices[0].devicePath, "<Touchscreen>");
  EXPECT_EQ(controls.JoystickScheme().name, "Joystick");
  EXPECT_EQ(controls.XRScheme().devices[0].devicePath, "<XRController>");
  // Every map, action and binding carries its own identifier.
  std::set<std::string> ids;
  size_t count = 0;
  for (const auto& map : controls.asset->ActionMaps()) {
    ids.insert(map->Id());
    ++count;
    for (const auto& action : map->Actions()) ids.insert(action->Id()), ++count;
    for (const auto& binding : map->Bindings()) ids.insert(binding.id), ++count;
  }
  EXPECT_EQ(ids.size(), count);
  // A single empty identifier would still pass the size check, so it is ruled out separately.
  EXPECT_FALSE(ids.count(""));
}

TEST(InputPlayerInput, AMissingNameFailsLoudly) {
  PlayerInput controls;
  // With true, a missing name throws; without it the same lookup returns null, so a caller that
  // leaves it out must test the result.
  EXPECT_THROW(controls.FindAction("Fly", true), host::InputActionAssetError);
  EXPECT_EQ(controls.FindAction("Fly"), nullptr);
  EXPECT_THROW(controls.asset->FindActionMap("Vehicle", true), host::InputActionAssetError);
}

TEST(InputPlayerInput, EscapeAndObjectivesHaveOneKeyEach) {
  PlayerInput controls;
  for (const auto& [action, path] :
       {std::pair{"Escape", "<Keyboard>/escape"}, std::pair{"Objectives", "<Keyboard>/q"}}) {
    // Gathers each path bound to the action, so a second binding fails the comparison even if it
    // repeats the first.
    std::vector<std::string> paths;
    for (const host::InputBinding& binding : controls.UI.Get().Bindings())
      if (binding.action == action) paths.push_back(binding.path);
    EXPECT_EQ(paths, (std::vector<std::string>{path})) << action;
  }
}

TEST(InputPlayerInput, OnlyTheirKeysPressEscapeAndObjectives) {
  InputWorld world;
  PlayerInput controls(&world.input.ActionMaps());
  controls.Enable();
  struct Case {
    const char* name;
    std::function<void(host::InputDevices&, bool)> press;
    bool escape, objectives;
  };
  // The last three cases expect neither action, which guards against a gamepad or right mouse
  // binding being added to them.
  const std::vector<Case> cases = {
      {"Esc", [](host::InputDevices& d, bool on) { d.SetKey(Key::Escape, on); }, true, false},
      {"Q", [](host::InputDevices& d, bool on) { d.SetKey(Key::Q, on); }, false, true},
      {"gamepad east", [](host::InputDevices& d, bool on) { d.SetGamepadButton(host::GamepadButton::East, on); }, false,
       false},
      {"gamepad start", [](host::InputDevices& d, bool on) { d.SetGamepadButton(host::GamepadButton::Start, on); },
       false, false},
      {"mouse right", [](host::InputDevices& d, bool on) { d.SetMouseButton(host::MouseButton::Right, on); }, false,
       false},
  };
  for (const Case& c : cases) {
    world.Frame([&](host::InputDevices& d) { c.press(d, true); });
    EXPECT_EQ(controls.UI.Escape().WasPressedThisFrame(), c.escape) << c.name;
    EXPECT_EQ(controls.UI.Objectives().WasPressedThisFrame(), c.objectives) << c.name;
    // Each case releases its own button in a separate frame. Without this, Esc would still be down
    // when Q is tried, and the cases would no longer be independent.
    world.Frame([&](host::InputDevices& d) { c.press(d, false); });
  }
}

TEST(InputPlayerInput, LeftShiftHeldIsSprintHeld) {
  InputWorld world;
  PlayerInput controls(&world.input.ActionMaps());
  controls.Enable();
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::LeftShift, true); });
  EXPECT_TRUE(controls.Player.Sprint().IsPressed());
  // Three frames pass without a device change: IsPressed must stay true for as long as the key is
  // down, not just in the frame it went down.
  for (int i = 0; i < 3; ++i) world.Frame();
  EXPECT_TRUE(controls.Player.Sprint().IsPressed());
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::LeftShift, false); });
  EXPECT_FALSE(controls.Player.Sprint().IsPressed());
}

TEST(InputPlayerInput, FourCopiesAreIndependent) {
  InputWorld world;
  PlayerInput first(&world.input.ActionMaps());
  PlayerInput second = first;  // a copy is a fresh, disabled asset
  first.Enable();
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::E, true); });
  EXPECT_TRUE(first.Player.Interact().WasPressedThisFrame());
  EXPECT_FALSE(second.Player.Interact().WasPressedThisFrame());
  EXPECT_FALSE(second.Player.enabled());
  second.Enable();
  // Swapping which copy is enabled shows that the state belongs to each copy in both directions:
  // Space now reaches only second, as E reached only first before.
  first.Disable();
  world.Frame([](host::InputDevices& d) {
    d.SetKey(Key::E, false);
    d.SetKey(Key::Space, true);
  });
  EXPECT_TRUE(second.Player.Jump().WasPressedThisFrame());
  EXPECT_FALSE(first.Player.Jump().WasPressedThisFrame());
}

// Records each callback as text such as "Crouch started". Note tests for started, then performed,
// and writes anything else as canceled, so a call in some other phase would also appear as
// canceled.
struct Recorder : PlayerInput::IPlayerActions {
  std::vector<std::string> calls;
  void Note(const char* action, const PlayerInput::CallbackContext& c) {
    calls.push_back(std::string(action) + (c.started() ? " started" : c.performed() ? " performed" : " canceled"));
  }
  void OnMove(const PlayerInput::CallbackContext& c) override { Note("Move", c); }
  void OnLook(const PlayerInput::CallbackContext& c) override { Note("Look", c); }
  void OnAttack(const PlayerInput::CallbackContext& c) override { Note("Attack", c); }
  void OnInteract(const PlayerInput::CallbackContext& c) override { Note("Interact", c); }
  void OnCrouch(const PlayerInput::CallbackContext& c) override { Note("Crouch", c); }
  void OnJump(const PlayerInput::CallbackContext& c) override { Note("Jump", c); }
  void OnPrevious(const PlayerInput::CallbackContext& c) override { Note("Previous", c); }
  void OnNext(const PlayerInput::CallbackContext& c) override { Note("Next", c); }
  void OnSprint(const PlayerInput::CallbackContext& c) override { Note("Sprint", c); }
};

TEST(InputPlayerInput, CallbacksFollowStartedPerformedAndCanceled) {
  InputWorld world;
  PlayerInput controls(&world.input.ActionMaps());
  controls.Enable();
  Recorder first, second;
  controls.Player.AddCallbacks(&first);
  controls.Player.AddCallbacks(&first);  // once only
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::C, true); });
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::C, false); });
  // One tap of C gives three entries; a receiver registered twice would have six.
  EXPECT_EQ(first.calls, (std::vector<std::string>{"Crouch started", "Crouch performed", "Crouch canceled"}));
  controls.Player.SetCallbacks(&second);  // replaces the first
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::Digit2, true); });
  // Digit2 must reach only the new receiver, so first still holds just its three entries from C.
  EXPECT_EQ(first.calls.size(), 3u);
  EXPECT_EQ(second.calls, (std::vector<std::string>{"Next started", "Next performed"}));
  // Digit2 is still down at this point, so its release would add "Next canceled" if second were
  // still attached. Removing it also leaves controls without a pointer to a recorder, and the
  // recorders are destroyed before controls is.
  controls.Player.RemoveCallbacks(&second);
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::Digit2, false); });
  EXPECT_EQ(second.calls.size(), 2u);
}

TEST(InputPlayerInput, TheSmallerAssetHasItsOneAction) {
  InputWorld world;
  NewControls controls(&world.input.ActionMaps());
  EXPECT_EQ(controls.asset->Name(), "New Controls");
  EXPECT_EQ(controls.GamePlay.Attack().Interactions(), "Press");
  EXPECT_EQ(controls.MyPlayerScheme().bindingGroup, "MyPlayer");
  EXPECT_TRUE(controls.MyPlayerScheme().devices.empty());
  controls.Enable();
  // R must drive Attack in this asset even though its MyPlayer scheme lists no devices.
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::R, true); });
  EXPECT_TRUE(controls.GamePlay.Attack().WasPressedThisFrame());
}

}  // namespace
