/*
 * Checks that the Inputs component turns device presses into its static events, once per press.
 * Each test subscribes through Listen, drives the devices frame by frame and compares the names
 * its handlers pushed into calls. The events are static and outlive the fixture, so a handler must
 * be gone before the next test starts.
 */
#include <gtest/gtest.h>

#include "input/InputWorld.h"
#include "input/Inputs.h"

namespace {

using host::Key;
using testing_support::InputWorld;

class InputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    inputs = &world.engine.CreateObject("Inputs").AddComponent<Inputs>();
    // Handlers of the static events are added per test and removed in TearDown.
  }
  void TearDown() override {
    // The handlers capture the fixture, so one left behind would write into a destroyed calls
    // vector in a later test.
    for (auto [event, id] : handlers) event->Remove(id);
  }
  void Listen(host::StaticEvent<>& event, std::function<void()> handler) {
    handlers.emplace_back(&event, event.Add(std::move(handler)));
  }

  InputWorld world;
  Inputs* inputs = nullptr;
  std::vector<std::string> calls;
  std::vector<std::pair<host::StaticEvent<>*, host::StaticEvent<>::HandlerId>> handlers;
};

TEST_F(InputEvents, EachActionRaisesItsEvent) {
  Listen(Inputs::leftInput, [&] { calls.push_back("left"); });
  Listen(Inputs::exitNoteInput, [&] { calls.push_back("exitNote"); });
  Listen(Inputs::escapeInput, [&] { calls.push_back("escape"); });
  Listen(Inputs::objectivesInput, [&] { calls.push_back("objectives"); });
  const std::vector<std::pair<std::function<void(host::InputDevices&, bool)>, const char*>> cases = {
      {[](host::InputDevices& d, bool on) { d.SetMouseButton(host::MouseButton::Left, on); }, "left"},
      {[](host::InputDevices& d, bool on) { d.SetKey(Key::Enter, on); }, "left"},
      {[](host::InputDevices& d, bool on) { d.SetKey(Key::E, on); }, "exitNote"},
      {[](host::InputDevices& d, bool on) { d.SetGamepadButton(host::GamepadButton::North, on); }, "exitNote"},
      {[](host::InputDevices& d, bool on) { d.SetKey(Key::Escape, on); }, "escape"},
      {[](host::InputDevices& d, bool on) { d.SetKey(Key::Q, on); }, "objectives"},
  };
  // Enter and the left mouse button both give "left", E and gamepad North both give "exitNote".
  // The release frame must add nothing, so press, hold and release leave exactly one entry.
  for (const auto& [press, expected] : cases) {
    calls.clear();
    world.Frame([&](host::InputDevices& d) { press(d, true); });
    world.Frame();  // held: no second event
    world.Frame([&](host::InputDevices& d) { press(d, false); });
    EXPECT_EQ(calls, (std::vector<std::string>{expected}));
  }
}

TEST_F(InputEvents, AllFourQueriesAreReadBeforeAnyEventAndEscapeComesFirst) {
  // The pause handler switches the component's asset off; the objectives press of the same frame still counts.
  Listen(Inputs::escapeInput, [&] {
    calls.push_back("pause");
    inputs->controls->Disable();
  });
  Listen(Inputs::objectivesInput, [&] { calls.push_back("objectives"); });
  world.engine.Time().SetTimeScale(0.0f);  // a paused game still raises them
  world.Frame([](host::InputDevices& d) {
    d.SetKey(Key::Q, true);
    d.SetKey(Key::Escape, true);
  });
  // The feed sets Q before Escape, yet "pause" is expected first, so the order comes from the
  // component and not from the devices.
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "objectives"}));
}

TEST_F(InputEvents, NothingIsRaisedWhileDisabledOrWithoutTheComponent) {
  Listen(Inputs::escapeInput, [&] { calls.push_back("escape"); });
  inputs->SetEnabled(false);
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::Escape, true); });
  // Releasing Escape here makes the later press a fresh one, so the last frame really tests the
  // destroyed component and not a key that was merely held.
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::Escape, false); });
  world.engine.Destroy(inputs->GetOwner());
  world.Frame([](host::InputDevices& d) { d.SetKey(Key::Escape, true); });
  EXPECT_TRUE(calls.empty());
}

}  // namespace
