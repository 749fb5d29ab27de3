/*
 * Drives input actions from JSON text to the state a game would read, with simulated devices in
 * place of real ones. Tests load an asset through the service, enable it, and then advance time
 * with Frame, which feeds the devices before the service updates. Actions are queried after a
 * frame, since their pressed and released answers hold for that frame alone. The last two tests
 * need no frames: they check failed lookups and the messages for malformed assets.
 */
#include <gtest/gtest.h>

#include "host/input/ActionMapService.h"
#include "host/input/InputActionAsset.h"
#include "host/input/InputDevices.h"
#include "host/platform/Logger.h"

namespace {

using host::InputActionAsset;
using host::InputDevices;
using host::Key;

// One map shared by the tests. The four parts directly follow their composite, because a part with
// no composite before it is refused. "Pad" is only a binding group here, while "Keys" is also a
// control scheme, which the scheme lookups rely on. Some groups start with a semicolon and some do
// not, so both spellings have to load.
const char* const kAsset = R"json({
  "name": "Test",
  "maps": [{
    "name": "Walk", "id": "m1",
    "actions": [
      {"name": "Move", "type": "Value", "id": "a1", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "Jump", "type": "Button", "id": "a2"},
      {"name": "Use", "type": "Button", "id": "a3", "interactions": "Hold(duration=0.5)"}
    ],
    "bindings": [
      {"name": "WASD", "path": "2DVector", "action": "Move", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "groups": ";Keys", "action": "Move", "isPartOfComposite": true},
      {"name": "down", "path": "<Keyboard>/s", "groups": ";Keys", "action": "Move", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "groups": ";Keys", "action": "Move", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "groups": ";Keys", "action": "Move", "isPartOfComposite": true},
      {"path": "<Gamepad>/leftStick", "groups": ";Pad", "action": "Move"},
      {"path": "<Keyboard>/space", "groups": "Keys", "action": "Jump"},
      {"path": "<Gamepad>/buttonSouth", "groups": "Pad", "action": "Jump"},
      {"path": "<XRController>/trigger", "groups": "XR", "action": "Jump"},
      {"path": "<Keyboard>/e", "groups": "Keys", "action": "Use"}
    ]
  }],
  "controlSchemes": [{"name": "Keys", "bindingGroup": "Keys", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]}]
})json";

// Each test gets a fresh fixture, so no key, asset or clock value carries over. The logger and the
// devices are declared before the service because its initializer uses both.
class ActionMap : public ::testing::Test {
 protected:
  void SetUp() override { log.SetEcho(false); }
  // One frame: feed, then the service works out every action.
  void Frame(const std::function<void(InputDevices&)>& feed = {}) {
    // The clock is simulated, so hold durations do not depend on how fast the test runs. The first
    // frame is at 0.1 s.
    now += 0.1;
    // Input has to arrive between BeginFrame and EndFrame, and the service updates last so that it
    // sees the finished frame.
    devices.BeginFrame(now);
    if (feed) feed(devices);
    devices.EndFrame();
    service.Update();
  }

  host::Logger log;
  InputDevices devices;
  host::ActionMapService service{devices, log};
  double now = 0.0;
};

// Runs one continuous sequence in which every step starts from the devices as the previous step
// left them, so the order of the table matters. The action counts as held while any of its
// controls is down: letting go of Space changes nothing while South is held, and the release comes
// with the last control.
TEST_F(ActionMap, ButtonPressedThisFrameAndHeld) {
  auto asset = service.Load(kAsset, "test.json");
  asset->Enable();
  host::InputAction& jump = *asset->FindAction("Jump", true);
  struct Step {
    std::function<void(InputDevices&)> feed;
    bool pressed, held, released;
  };
  const std::vector<Step> steps = {
      {[](InputDevices& d) { d.SetKey(Key::Space, true); }, true, true, false},
      {{}, false, true, false},
      // A second control of the same action while the first is held is no new press.
      {[](InputDevices& d) { d.SetGamepadButton(host::GamepadButton::South, true); }, false, true, false},
      {[](InputDevices& d) { d.SetKey(Key::Space, false); }, false, true, false},
      {[](InputDevices& d) { d.SetGamepadButton(host::GamepadButton::South, false); }, false, false, true},
      {[](InputDevices& d) {
         // Both changes fall within one frame. The tap must still report a press and a release,
         // although the key is already up when the action is read.
         d.SetKey(Key::Space, true);
         d.SetKey(Key::Space, false);
       },
       true, false, true},
      {{}, false, false, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Frame(steps[i].feed);
    EXPECT_EQ(jump.WasPressedThisFrame(), steps[i].pressed) << "step " << i;
    EXPECT_EQ(jump.IsPressed(), steps[i].held) << "step " << i;
    EXPECT_EQ(jump.WasReleasedThisFrame(), steps[i].released) << "step " << i;
  }
}

TEST_F(ActionMap, CompositeGivesANormalizedVectorAndTheStrongestBindingWins) {
  auto asset = service.Load(kAsset, "test.json");
  asset->Enable();
  host::InputAction& move = *asset->FindAction("Walk/Move", true);
  // W and D together make (1, 1), whose length of 1.414 is scaled to 1, giving 0.7071 on each
  // axis.
  Frame([](InputDevices& d) {
    d.SetKey(Key::W, true);
    d.SetKey(Key::D, true);
  });
  EXPECT_NEAR(move.ReadVector2().x, 0.70710678f, 1e-6);
  EXPECT_NEAR(move.ReadVector2().y, 0.70710678f, 1e-6);
  Frame([](InputDevices& d) { d.SetKey(Key::A, true); });  // left and right cancel
  EXPECT_EQ(move.ReadVector2(), glm::vec2(0.0f, 1.0f));
  // The keys must be let go first, or the composite would outweigh the stick. The exact 0.3 also
  // shows that the small deflection arrives unscaled.
  Frame([](InputDevices& d) {
    for (Key k : {Key::W, Key::A, Key::D}) d.SetKey(k, false);
    d.SetGamepadAxis(host::GamepadAxis::LeftStickX, 0.3f);
  });
  EXPECT_EQ(move.ReadVector2(), glm::vec2(0.3f, 0.0f));
}

// Both assets come from the same text and see the same key press, so a difference between them can
// only come from their own enabled state.
TEST_F(ActionMap, CopiesOfOneAssetAreEnabledAndDisabledIndependently) {
  auto first = service.Load(kAsset, "first");
  auto second = service.Load(kAsset, "second");
  first->Enable();
  second->Enable();
  second->Disable();
  Frame([](InputDevices& d) { d.SetKey(Key::Space, true); });
  EXPECT_TRUE(first->FindAction("Jump")->WasPressedThisFrame());
  EXPECT_FALSE(second->FindAction("Jump")->WasPressedThisFrame());
  EXPECT_FALSE(second->FindAction("Jump")->IsPressed());
  // Dropping an asset must also take it off the service's count. The closing Frame runs an update
  // after that, to show that the service copes with the asset being gone.
  first.reset();
  EXPECT_EQ(service.AssetCount(), 1u);
  Frame();
}

// Space is bound to Jump through the "Keys" group and South through "Pad", so under the mask only
// the second press may reach the action.
TEST_F(ActionMap, ABindingMaskKeepsOneGroup) {
  auto asset = service.Load(kAsset, "test.json");
  asset->SetBindingMask(host::InputBinding::MaskByGroup("Pad"));
  asset->Enable();
  Frame([](InputDevices& d) { d.SetKey(Key::Space, true); });
  EXPECT_FALSE(asset->FindAction("Jump")->IsPressed());
  Frame([](InputDevices& d) { d.SetGamepadButton(host::GamepadButton::South, true); });
  EXPECT_TRUE(asset->FindAction("Jump")->WasPressedThisFrame());
}

TEST_F(ActionMap, ButtonsAlreadyDownWhenEnabledWaitForANewPress) {
  auto asset = service.Load(kAsset, "test.json");
  // Space goes down while the asset is still disabled and stays down through the first enabled
  // frame. Only the release and the second press that follow make a new press.
  Frame([](InputDevices& d) { d.SetKey(Key::Space, true); });
  asset->Enable();
  Frame();
  EXPECT_FALSE(asset->FindAction("Jump")->WasPressedThisFrame());
  Frame([](InputDevices& d) { d.SetKey(Key::Space, false); });
  Frame([](InputDevices& d) { d.SetKey(Key::Space, true); });
  EXPECT_TRUE(asset->FindAction("Jump")->WasPressedThisFrame());
}

TEST_F(ActionMap, HoldStartsOnPressPerformsAfterItsDurationAndCancelsOnRelease) {
  auto asset = service.Load(kAsset, "test.json");
  asset->Enable();
  host::InputAction& use = *asset->FindAction("Use");
  std::vector<std::string> calls;
  auto record = [&](const char* what) {
    // `what` is copied because it is a parameter that is gone by the time the callback runs, while
    // `calls` is shared by reference so that all three callbacks add to one list in order.
    return [&calls, what](const host::InputAction::CallbackContext&) { calls.push_back(what); };
  };
  use.started.Add(record("started"));
  use.performed.Add(record("performed"));
  use.canceled.Add(record("canceled"));
  Frame([](InputDevices& d) { d.SetKey(Key::E, true); });  // t 0.1
  EXPECT_TRUE(use.WasPressedThisFrame());                  // pressed whatever the interaction
  Frame();                                                 // 0.2
  Frame();                                                 // 0.3
  Frame();                                                 // 0.4
  Frame();                                                 // 0.5
  // Four frames after the press only 0.4 s have passed, so the hold of 0.5 s is not yet complete.
  EXPECT_EQ(calls, (std::vector<std::string>{"started"}));
  Frame();  // 0.6: held 0.5 s
  EXPECT_TRUE(use.WasPerformedThisFrame());
  Frame([](InputDevices& d) { d.SetKey(Key::E, false); });
  EXPECT_EQ(calls, (std::vector<std::string>{"started", "performed", "canceled"}));
}

// A plain lookup answers null for an unknown name. Passing true turns the same miss into an
// exception, for maps as well as actions.
TEST_F(ActionMap, LookupsOfMissingNamesFailLoudly) {
  auto asset = service.Load(kAsset, "test.json");
  EXPECT_EQ(asset->FindAction("Fly"), nullptr);
  EXPECT_THROW(asset->FindAction("Fly", true), host::InputActionAssetError);
  EXPECT_THROW(asset->FindActionMap("Swim", true), host::InputActionAssetError);
  EXPECT_THROW(asset->FindActionMap("Walk")->FindAction("Fly", true), host::InputActionAssetError);
  EXPECT_EQ(asset->FindControlSchemeIndex("Keys"), 0);
  EXPECT_EQ(asset->FindControlSchemeIndex("Pad"), -1);
}

TEST_F(ActionMap, BadAssetsAreRefusedNamingThePlace) {
  // Pairs of asset text and the start of the expected message. A map is named by its index until
  // its name is known, and by that name afterwards.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{", "bad.json: not valid JSON"},
      {R"({"maps": [{"actions": []}]})", "bad.json: maps[0]: 'name' is missing"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Trigger"}]}]})",
       "bad.json: map 'M', actions[0]: unknown action type 'Trigger'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A", "interactions": "Tap"}]}]})",
       "bad.json: map 'M', actions[0]: unknown interaction 'Tap'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "<Keyboard>/hyper", "action": "A"}]}]})",
       "bad.json: map 'M', bindings[0]: control path '<Keyboard>/hyper': the keyboard has no key 'hyper'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "<Keyboard>/w", "action": "B"}]}]})",
       "bad.json: map 'M', bindings[0]: no action 'B' in map 'M'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"name": "up", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})",
       "bad.json: map 'M', bindings[0]: part 'up' follows no composite"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"name": "C", "path": "3DVector", "action": "A", "isComposite": true}]}]})",
       "bad.json: map 'M', bindings[0]: unknown composite type '3DVector'"},
  };
  for (const auto& [text, prefix] : cases) {
    try {
      InputActionAsset::FromJson(text, "bad.json");
      // Records the failure without leaving the loop, so the remaining cases are still tried.
      ADD_FAILURE() << "accepted " << text;
    } catch (const host::InputActionAssetError& error) {
      // Only the beginning is compared, which leaves the message free to add detail, such as what
      // the JSON parser objected to.
      EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix) << error.what();
    }
  }
}

}  // namespace
