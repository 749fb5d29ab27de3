/*
 * Checks InputMappingService, which turns device state into named axis and button actions for
 * numbered players according to a JSON configuration. Devices close their frame first and the
 * service then updates from them; the fixture's Frame keeps that order, and one test lets the
 * engine do it. Values are read by polling the player or arrive through subscribed member
 * functions. Other tests feed in faulty configurations and compare the error text, which names the
 * source and the place. The last one loads the configuration from the content directory and checks
 * its actions and which keys must stay out of it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/input/InputMappingService.h"
#include "host/platform/Logger.h"
#include "support/TempDir.h"

namespace {

using host::InputActionEventData;
using host::InputActionEventType;
using host::InputDevices;
using host::InputMappingService;
using host::Key;
using host::UpdateLoopType;
using nlohmann::json;

// The single player has id 3 although it is first in the list, so a lookup by position instead of
// by id would be noticed. Horizontal has five controls and Fire has two, which lets the tests
// combine several controls of one action.
const json kConfig = json::parse(R"({
  "actions": [{"name": "Horizontal", "type": "axis"}, {"name": "Fire", "type": "button"}],
  "players": [{"id": 3, "name": "Three", "elements": [
    {"action": "Horizontal", "control": "<Keyboard>/d"},
    {"action": "Horizontal", "control": "<Keyboard>/a", "invert": true},
    {"action": "Horizontal", "control": "<Gamepad>/leftStick/x", "deadZone": 0.2},
    {"action": "Horizontal", "control": "<Gamepad>/rightStick/x", "range": "positive"},
    {"action": "Horizontal", "control": "<Mouse>/delta/x", "perSecond": true, "scale": 0.01},
    {"action": "Fire", "control": "<Mouse>/leftButton"},
    {"action": "Fire", "control": "<OnScreen>/FireButton"}
  ]}]
})");

class InputMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
  }
  // The devices must finish their frame before the service updates, since it reads their closed
  // state. The same delta moves the clock and goes to Update, which keeps per-second controls
  // consistent with the time that passed.
  void Frame(const std::function<void(InputDevices&)>& feed = {}, float delta = 0.1f) {
    now += delta;
    devices.BeginFrame(now);
    if (feed) feed(devices);
    devices.EndFrame();
    service.Update(delta);
  }

  host::Logger log;
  InputDevices devices;
  // Declared after devices and log because it is constructed from them, and members are
  // initialised in the order of their declaration.
  InputMappingService service{devices, log};
  double now = 0.0;
};

TEST_F(InputMapping, ReadyOnceConfiguredWithItsNumberedPlayers) {
  EXPECT_FALSE(service.IsReady());
  // Asking before Configure is allowed and gives null, as does an id that no player has.
  EXPECT_EQ(service.GetPlayer(3), nullptr);
  service.Configure(kConfig, "test");
  EXPECT_TRUE(service.IsReady());
  ASSERT_NE(service.GetPlayer(3), nullptr);
  EXPECT_EQ(service.GetPlayer(3)->Name(), "Three");
  EXPECT_EQ(service.GetPlayer(0), nullptr);
  // An action name missing from the configuration throws instead of reading as 0, so a misspelt
  // name cannot pass for an idle axis.
  EXPECT_THROW(service.GetPlayer(3)->GetAxis("Vertical"), std::invalid_argument);
}

TEST_F(InputMapping, AxisValuesFollowRangesDeadZonesAndInversion) {
  service.Configure(kConfig, "test");
  host::InputMappingPlayer& player = *service.GetPlayer(3);
  struct Case {
    const char* name;
    std::function<void(InputDevices&)> feed;
    float expected;
  };
  // The dead zone of 0.2 is cut off and the rest stretched to the full range: 0.15 gives 0, and
  // 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. In the last case the left stick gives -0.5 and the
  // right one 0.8; the larger magnitude is taken, not the sum of 0.3.
  const std::vector<Case> cases = {
      {"d", [](InputDevices& d) { d.SetKey(Key::D, true); }, 1.0f},
      {"a and d cancel",
       [](InputDevices& d) {
         d.SetKey(Key::A, true);
         d.SetKey(Key::D, true);
       },
       0.0f},
      {"a", [](InputDevices& d) { d.SetKey(Key::A, true); }, -1.0f},
      {"stick inside dead zone", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickX, 0.15f); }, 0.0f},
      {"stick past dead zone", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickX, 0.6f); }, 0.5f},
      {"negative half of a positive range",
       [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::RightStickX, -0.7f); }, 0.0f},
      {"mouse per second",
       [](InputDevices& d) {
         d.MoveMouse({0, 0}, {5, 0});
       },
       0.5f},  // 5 px in 0.1 s × 0.01
      {"strongest wins",
       [](InputDevices& d) {
         d.SetGamepadAxis(host::GamepadAxis::LeftStickX, -0.6f);
         d.SetGamepadAxis(host::GamepadAxis::RightStickX, 0.8f);
       },
       0.8f},
  };
  for (const Case& c : cases) {
    // Each case gets its own devices and service, because keys and sticks keep their state and
    // would leak into the next case.
    InputDevices fresh;
    InputMappingService own(fresh, log);
    own.Configure(kConfig, "test");
    fresh.BeginFrame(1.0);
    c.feed(fresh);
    fresh.EndFrame();
    own.Update(0.1f);
    // The tolerance covers float rounding in the dead zone and per-second arithmetic.
    EXPECT_NEAR(own.GetPlayer(3)->GetAxis("Horizontal"), c.expected, 1e-5) << c.name;
  }
  (void)player;
}

TEST_F(InputMapping, ButtonsGoDownAndUpOncePerPress) {
  service.Configure(kConfig, "test");
  host::InputMappingPlayer& player = *service.GetPlayer(3);
  struct Step {
    std::function<void(InputDevices&)> feed;
    bool down, held, up;
  };
  // The steps share one state. The mouse presses Fire, and FireButton joining two steps later
  // gives no second down, because the action is already held.
  const std::vector<Step> steps = {
      {[](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); }, true, true, false},
      {{}, false, true, false},
      {[](InputDevices& d) { d.SetVirtualButton("FireButton", true); }, false, true, false},
      {[](InputDevices& d) {
         // Both controls let go in the same frame, and the action reports a single up.
         d.SetMouseButton(host::MouseButton::Left, false);
         d.SetVirtualButton("FireButton", false);
       },
       false, false, true},
      {{}, false, false, false},
      {[](InputDevices& d) {
         // A press and release inside one frame must not get lost: down and up are both reported
         // while held stays false.
         d.SetVirtualButton("FireButton", true);
         d.SetVirtualButton("FireButton", false);
       },
       true, false, true},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Frame(steps[i].feed);
    EXPECT_EQ(player.GetButtonDown("Fire"), steps[i].down) << "step " << i;
    EXPECT_EQ(player.GetButton("Fire"), steps[i].held) << "step " << i;
    EXPECT_EQ(player.GetButtonUp("Fire"), steps[i].up) << "step " << i;
  }
}

TEST_F(InputMapping, AMouseHeldByAnOnScreenControlDoesNotCount) {
  service.Configure(kConfig, "test");
  // The claim is made by a sampler, so it is renewed in every frame. The button is then down on
  // the device, yet the mapping must not see it as Fire.
  devices.AddControlSampler([](InputDevices& d) { d.ClaimMouse(); });
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); });
  EXPECT_FALSE(service.GetPlayer(3)->GetButtonDown("Fire"));
}

// Records the calls in order with the action name, so one vector comparison checks the kind,
// number and order of the events.
struct Listener {
  std::vector<std::string> calls;
  void Held(InputActionEventData data) { calls.push_back("held " + data.actionName); }
  void Released(InputActionEventData data) { calls.push_back("released " + data.actionName); }
};

TEST_F(InputMapping, HeldEventsRepeatWhileDownAndReleaseComesOnce) {
  service.Configure(kConfig, "test");
  host::InputMappingPlayer& player = *service.GetPlayer(3);
  Listener listener;
  // The player receives a bare pointer to the listener, which is a local of the test. No frame may
  // run after the listener is gone while its subscriptions remain.
  player.AddInputEventDelegate(&listener, &Listener::Held, UpdateLoopType::Update, InputActionEventType::ButtonPressed,
                               "Fire");
  player.AddInputEventDelegate(&listener, &Listener::Released, UpdateLoopType::Update,
                               InputActionEventType::ButtonJustReleased, "Fire");
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); });
  Frame();
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, false); });
  Frame();
  // Four frames give three calls: held in the press frame and again in the next, released in the
  // third without a further held, and nothing in the idle fourth.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"held Fire", "held Fire", "released Fire"}));
  // An unknown action is refused when subscribing, so the mistake does not show up merely as a
  // handler that is never called.
  EXPECT_THROW(player.AddInputEventDelegate(&listener, &Listener::Held, UpdateLoopType::Update,
                                            InputActionEventType::ButtonPressed, "Jump"),
               std::invalid_argument);
}

TEST_F(InputMapping, RemovingAHandlerRemovesEveryOneOfItsSubscriptions) {
  service.Configure(kConfig, "test");
  host::InputMappingPlayer& player = *service.GetPlayer(3);
  Listener listener;
  player.AddInputEventDelegate(&listener, &Listener::Held, UpdateLoopType::Update, InputActionEventType::ButtonPressed,
                               "Fire");
  // The same handler subscribes a second time for another event, which gives the removal below two
  // matches.
  player.AddInputEventDelegate(&listener, &Listener::Held, UpdateLoopType::Update,
                               InputActionEventType::ButtonJustReleased, "Fire");
  player.AddInputEventDelegate(&listener, &Listener::Released, UpdateLoopType::Update,
                               InputActionEventType::ButtonJustReleased, "Fire");
  // A match needs the same object and the same method, whatever the event type. Both Held
  // subscriptions go, and Released on the same object stays.
  EXPECT_EQ(player.RemoveInputEventDelegate(&listener, &Listener::Held), 2u);
  EXPECT_EQ(player.SubscriptionCount(), 1u);
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); });
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, false); });
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"released Fire"}));
}

TEST_F(InputMapping, AttachedItUpdatesInTheInputPhase) {
  service.Configure(kConfig, "test");
  // A local of the test, so it is destroyed before the fixture's devices and service that are
  // attached to it.
  host::Engine engine(log);
  devices.Attach(engine);
  service.Attach(engine);
  devices.AddSource([](InputDevices& d) { d.SetKey(Key::D, true); });
  // One step has to run the source, close the devices' frame and update the mapping in that order;
  // any other order would leave the axis at 0 until the next step.
  engine.Step(1.0f / 60);
  EXPECT_EQ(engine.FindService<InputMappingService>(), &service);
  EXPECT_FLOAT_EQ(service.GetPlayer(3)->GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputMapping, BadConfigurationsAreRefusedNamingThePlace) {
  // Each pair is a configuration and its complete message, with list positions counted from 0. The
  // deadzone row differs from the real key in one capital letter: unknown keys are refused, so a
  // misspelt setting is not silently ignored. The id 5000000000 exceeds 2147483647 and must be
  // refused rather than wrapped.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"players": []})", "cfg.json: 'actions' is missing"},
      {R"({"actions": [{"name": "A", "type": "trigger"}], "players": []})",
       "cfg.json: actions[0]: 'type' must be \"axis\" or \"button\", got \"trigger\""},
      {R"({"actions": [], "players": [{"id": 0, "elements": [{"action": "Jump", "control": "<Keyboard>/space"}]}]})",
       "cfg.json: players[0].elements[0]: no action 'Jump' in 'actions'"},
      {R"({"actions": [{"name": "A", "type": "axis"}], "players": [{"id": 0, "elements": [{"action": "A", "control": "<Gamepad>/leftStick"}]}]})",
       "cfg.json: players[0].elements[0]: control '<Gamepad>/leftStick' is two-dimensional: name one part (/x or /y)"},
      {R"({"actions": [{"name": "A", "type": "axis"}], "players": [{"id": 0, "elements": [{"action": "A", "control": "<Keyboard>/w", "deadzone": 0.1}]}]})",
       "cfg.json: players[0].elements[0]: unknown key 'deadzone'"},
      {R"({"actions": [], "players": [{"id": 1, "elements": []}, {"id": 1, "elements": []}]})",
       "cfg.json: players[1]: a second player with id 1"},
      {R"({"actions": [], "players": [{"id": 5000000000, "elements": []}]})",
       "cfg.json: players[0]: 'id' is out of the 32-bit integer range, got 5000000000"},
      {R"({"actions": [{"name": "A", "type": "axis"}], "players": [{"id": 0, "elements": [{"action": "A", "control": "<Mouse>/delta/x", "scale": 1e30}]}]})",
       "cfg.json: players[0].elements[0]: 'scale' must be from -1000 to 1000, got 1e+30"},
  };
  for (const auto& [text, message] : cases) {
    InputMappingService fresh(devices, log);
    try {
      fresh.Configure(json::parse(text), "cfg.json");
      // Reached when Configure did not throw. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted " << text;
    } catch (const host::InputMappingError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
    // A refused configuration must not leave the service looking usable.
    EXPECT_FALSE(fresh.IsReady());
  }
}

TEST_F(InputMapping, AHugeControlPathIsQuotedShortly) {
  // The path holds two million characters, so an error that quoted it whole would flood the log.
  const std::string text =
      R"({"actions": [{"name": "A", "type": "axis"}], "players": [{"id": 0, "elements": [{"action": "A", "control": "<Keyboard>/)" +
      std::string(2'000'000, 'q') + R"("}]}]})";
  InputMappingService fresh(devices, log);
  try {
    fresh.Configure(json::parse(text), "cfg.json");
    ADD_FAILURE() << "accepted";
  } catch (const host::InputMappingError& error) {
    EXPECT_LT(std::string(error.what()).size(), 400u);
    // rfind with position 0 can match at the very start only, so this checks the prefix: the
    // message still names the place and the beginning of the path.
    EXPECT_EQ(std::string(error.what()).rfind("cfg.json: players[0].elements[0]: control path '<Keyboard>/qqq", 0), 0u);
  }
}

TEST_F(InputMapping, AFileWithANumberBeyondDoubleIsRefusedNamingTheFileAndThePlace) {
  testing_support::TempDir dir;
  testing_support::WriteFile(
      dir / "mapping.json",
      "{\"actions\": [{\"name\": \"A\", \"type\": \"axis\"}],\n \"players\": [{\"id\": 0, \"elements\": "
      "[{\"action\": \"A\", \"control\": \"<Keyboard>/w\", \"scale\": 1e999}]}]}");
  InputMappingService fresh(devices, log);
  try {
    fresh.LoadFile(dir / "mapping.json");
    ADD_FAILURE() << "accepted";
  } catch (const host::InputMappingError& error) {
    // A double ends near 1.8e308, so 1e999 has no value to report and the message quotes the text
    // as written. Lines and columns count from 1, and column 89 of the second line is where the
    // number starts.
    EXPECT_EQ(std::string(error.what()), (dir / "mapping.json").string() +
                                             ": the number 1e999 at line 2, column 89 is beyond the range of double");
  }
}

// The game's configuration: every action the mobile input manager reads, and no key that the action
// maps already turn into the same behaviour (Esc pauses, E interacts and closes notes, Q shows tasks).
TEST_F(InputMapping, TheGameConfigurationHasEveryActionAndLeavesActionMapKeysAlone) {
  service.LoadFile(std::string(PIGFARM_SOURCE_CONTENT_DIR) + "/input/mapping.json");
  // Names and kinds are checked together, because an action that exists with the wrong kind would
  // be just as unusable to its readers.
  const std::vector<std::pair<const char*, host::InputMappingActionType>> actions = {
      {"H1_Action", host::InputMappingActionType::Axis},
      {"V1_Action", host::InputMappingActionType::Axis},
      {"RotateHorizontal", host::InputMappingActionType::Axis},
      {"RotateVertical", host::InputMappingActionType::Axis},
      {"E_Down_BtnAction", host::InputMappingActionType::Button},
      {"Mouse0", host::InputMappingActionType::Button},
      {"R_Down_BtnAction", host::InputMappingActionType::Button},
      {"G_Down_BtnAction", host::InputMappingActionType::Button},
      {"Space_BtnAction", host::InputMappingActionType::Button},
      {"PauseAction", host::InputMappingActionType::Button},
      {"Escape", host::InputMappingActionType::Button},
      {"Explode", host::InputMappingActionType::Button},
      {"Run", host::InputMappingActionType::Button}};
  for (const auto& [name, type] : actions) {
    int index = service.ActionIndex(name);
    // Fatal, since the next line uses the index and a negative one means the action was not found.
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(service.ActionType(index), type) << name;
  }
  ASSERT_NE(service.GetPlayer(0), nullptr);
  // Controls that must not move any of the listed button actions. Each function takes the wanted
  // state, so the loop can press and release with the same entry.
  const std::vector<std::function<void(InputDevices&, bool)>> presses = {
      [](InputDevices& d, bool down) { d.SetKey(Key::Escape, down); },
      [](InputDevices& d, bool down) { d.SetKey(Key::E, down); },
      [](InputDevices& d, bool down) { d.SetKey(Key::Q, down); },
      [](InputDevices& d, bool down) { d.SetGamepadButton(host::GamepadButton::North, down); },
      [](InputDevices& d, bool down) { d.SetKey(Key::LeftShift, down); },
  };
  for (const auto& press : presses) {
    Frame([&](InputDevices& d) { press(d, true); });
    for (const auto& [name, type] : actions) {
      if (type == host::InputMappingActionType::Button) {
        // Every listed button is checked for every press, so a stray binding to any of these
        // actions shows up by name.
        EXPECT_FALSE(service.GetPlayer(0)->GetButton(name)) << name;
      }
    }
    // Released before the next round, so that a failure belongs to one control and the keys do not
    // pile up.
    Frame([&](InputDevices& d) { press(d, false); });
  }
  // The on-screen buttons and the keys that belong to the mapping do reach it.
  Frame([](InputDevices& d) {
    // On-screen controls are addressed by their plain name here; no widget is needed to exercise
    // the mapping.
    d.SetVirtualButton("Button_Pause", true);
    d.SetVirtualButton("Button_E", true);
    d.SetKey(Key::W, true);
  });
  EXPECT_TRUE(service.GetPlayer(0)->GetButtonDown("PauseAction"));
  EXPECT_TRUE(service.GetPlayer(0)->GetButtonDown("E_Down_BtnAction"));
  EXPECT_FLOAT_EQ(service.GetPlayer(0)->GetAxis("V1_Action"), 1.0f);
}

}  // namespace
