/*
 * Runs the on-screen controls inside a whole engine: simulated touches and mouse input go in
 * through a device source, the UI finds the element under the pointer, the control sets its
 * virtual input, and the mapping turns that into the actions read from player 0. All of this has
 * to happen within a single Step, since the tests read the actions straight after the frame. They
 * also check that a mouse used on the UI is kept from the game until it is released.
 */
#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/input/InputServices.h"
#include "host/input/OnScreenButton.h"
#include "host/input/OnScreenStick.h"
#include "host/input/OnScreenTouchPad.h"
#include "host/input/UiPointerFeed.h"
#include "host/platform/Logger.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace {

using host::InputDevices;

// A 1280 × 720 screen with a pixel-sized canvas and the game's input mapping.
class InputOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    ui.Attach(engine);
    input.Attach(engine);
    // A fatal failure in SetUp skips the test body, so no test goes on to dereference a missing
    // player.
    ASSERT_TRUE(input.LoadMapping(std::string(PIGFARM_SOURCE_CONTENT_DIR) + "/input/mapping.json"));
    input.Devices().AddSource([this](InputDevices& d) {
      // The exchange empties next before the feed runs, so a feed acts in one frame only and later
      // frames stay idle.
      if (next) std::exchange(next, nullptr)(d);
    });
    host::SceneObject& root = engine.CreateObject("Canvas");
    host::Canvas& canvas = root.AddComponent<host::Canvas>();
    // One canvas unit is one pixel, so the positions given to the controls and to the touches can
    // be compared directly.
    canvas.scaleMode = host::CanvasScaleMode::ConstantPixelSize;
    canvasTransform = &root.GetTransform();
  }

  // A control centred at `centre` (pixels), `size` wide and high.
  template <class T>
  T& Control(const std::string& name, glm::vec2 centre, float size) {
    host::SceneObject& object = engine.CreateObject(name, canvasTransform);
    auto& rect = object.AddComponent<host::RectTransform>();
    // Both anchors sit in the parent's bottom-left corner. The rectangle therefore keeps its size,
    // and its position is measured from the same origin as the touches.
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.anchoredPosition = centre;
    rect.sizeDelta = glm::vec2(size);
    object.AddComponent<host::Image>();
    T& control = object.AddComponent<T>();
    control.controlName = name;
    return control;
  }

  // The feed is stored here and called by the device source during Step, at the point where real
  // input would arrive.
  void Frame(std::function<void(InputDevices&)> feed = {}) {
    next = std::move(feed);
    engine.Step(1.0f / 60);
  }
  host::InputMappingPlayer& Player() { return *input.Mapping().GetPlayer(0); }

  host::Logger log;
  host::UiSystem ui;
  host::InputServices input{log};
  // Declared after the log, UI and input services, so it is destroyed before them, as members are
  // destroyed in reverse order.
  host::Engine engine{log};
  host::UiPointerFeed feed{input.Devices(), ui};
  host::Transform* canvasTransform = nullptr;
  std::function<void(InputDevices&)> next;
};

TEST_F(InputOnScreen, ATouchedButtonFeedsItsActionForAsLongAsItIsHeld) {
  Control<host::OnScreenButton>("Button_E", {100, 100}, 100);
  // The button covers 50 to 150 on both axes, so (120, 90) hits it away from its centre.
  Frame([](InputDevices& d) { d.TouchDown(1, {120, 90}); });
  EXPECT_TRUE(Player().GetButtonDown("E_Down_BtnAction"));
  Frame();
  EXPECT_TRUE(Player().GetButton("E_Down_BtnAction"));
  EXPECT_FALSE(Player().GetButtonDown("E_Down_BtnAction"));
  Frame([](InputDevices& d) { d.TouchUp(1); });
  EXPECT_TRUE(Player().GetButtonUp("E_Down_BtnAction"));
  // A touch beside the button does nothing.
  Frame([](InputDevices& d) { d.TouchDown(2, {300, 300}); });
  EXPECT_FALSE(Player().GetButton("E_Down_BtnAction"));
}

TEST_F(InputOnScreen, AMouseClickOnAButtonIsNotAlsoAMouseButtonOfTheMapping) {
  Control<host::OnScreenButton>("Button_Pause", {100, 100}, 100);
  Frame([](InputDevices& d) {
    // The move and the press come in the same frame, so the hit test has to use the new position
    // for the click to reach the button.
    d.MoveMouseTo({100, 100});
    d.SetMouseButton(host::MouseButton::Left, true);
  });
  EXPECT_TRUE(Player().GetButtonDown("PauseAction"));
  EXPECT_FALSE(Player().GetButton("Mouse0"));
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, false); });
  EXPECT_FALSE(Player().GetButton("PauseAction"));
  // Away from the controls the left button is the fire button again.
  Frame([](InputDevices& d) {
    d.MoveMouseTo({600, 600});
    d.SetMouseButton(host::MouseButton::Left, true);
  });
  EXPECT_TRUE(Player().GetButtonDown("Mouse0"));
}

TEST_F(InputOnScreen, AClickOrDragThatStartsOnAnyUiElementNeverReachesTheGame) {
  // A plain element such as a menu button or a slider's track: not an on-screen control.
  host::SceneObject& panel = engine.CreateObject("Menu Button", canvasTransform);
  auto& rect = panel.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
  rect.anchoredPosition = {200, 200};
  rect.sizeDelta = {200, 100};
  panel.AddComponent<host::Image>();
  // The pointer arrives a frame before the press, so its motion is over when the button checks
  // begin. The element covers 100 to 300 across and 150 to 250 up.
  Frame([](InputDevices& d) { d.MoveMouseTo({200, 200}); });
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); });
  EXPECT_FALSE(Player().GetButton("Mouse0"));
  EXPECT_FALSE(Player().GetButton("R_Down_BtnAction"));
  Frame([](InputDevices& d) { d.MoveMouseTo({600, 200}); });  // dragged off the element, still held
  // What counts is where the press began: the pointer is now outside the element and has moved 400
  // pixels, yet none of it turns the view.
  EXPECT_FLOAT_EQ(Player().GetAxis("RotateHorizontal"), 0.0f);
  EXPECT_FALSE(Player().GetButton("Mouse0"));
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, false); });
  // Mouse0 never went down for the game, so it must not report an up either.
  EXPECT_FALSE(Player().GetButtonUp("Mouse0"));
  // Once released, the mouse is the game's again.
  Frame([](InputDevices& d) { d.MoveMouseTo({700, 200}); });
  EXPECT_GT(Player().GetAxis("RotateHorizontal"), 0.0f);
  Frame([](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); });
  EXPECT_TRUE(Player().GetButtonDown("Mouse0"));
}

TEST_F(InputOnScreen, TheStickGivesItsOffsetAndTheTouchPadItsMotion) {
  host::OnScreenStick& stick = Control<host::OnScreenStick>("Joystick", {200, 200}, 200);
  // Sets how far the stick can travel, in pixels; the output is the offset divided by this range.
  stick.movementRange = 50.0f;
  Control<host::OnScreenTouchPad>("TouchPad", {900, 300}, 400);
  Frame([](InputDevices& d) {
    d.TouchDown(1, {200, 200});
    d.TouchDown(2, {900, 300});
  });
  Frame([](InputDevices& d) {
    d.TouchMove(1, {225, 300});  // 25 right, 100 up: clamped to the range
    d.TouchMove(2, {930, 300});
  });
  // The offset (25, 100) is about 103 long and is shortened to 50 in the same direction. Divided
  // by the range, that gives about (0.243, 0.970), a vector of length 1.
  EXPECT_NEAR(Player().GetAxis("H1_Action"), 25.0f / std::sqrt(25.0f * 25 + 100 * 100), 1e-5);
  EXPECT_NEAR(Player().GetAxis("V1_Action"), 100.0f / std::sqrt(25.0f * 25 + 100 * 100), 1e-5);
  // 30 px in 1/60 s at the file's scale of 0.002 per pixel per second.
  EXPECT_NEAR(Player().GetAxis("RotateHorizontal"), 30.0f * 60 * 0.002f, 1e-3);
  // With both fingers still down but not moving, the pad falls back to 0 because it reports
  // motion, while the stick keeps its offset.
  Frame();
  EXPECT_FLOAT_EQ(Player().GetAxis("RotateHorizontal"), 0.0f);
  EXPECT_GT(Player().GetAxis("V1_Action"), 0.9f);
  Frame([](InputDevices& d) { d.TouchUp(1); });
  EXPECT_FLOAT_EQ(Player().GetAxis("V1_Action"), 0.0f);
}

TEST_F(InputOnScreen, HidingAHeldControlReleasesIt) {
  host::OnScreenButton& button = Control<host::OnScreenButton>("Button_R", {100, 100}, 100);
  Frame([](InputDevices& d) { d.TouchDown(1, {100, 100}); });
  ASSERT_TRUE(Player().GetButton("R_Down_BtnAction"));
  // The finger stays down and no TouchUp follows, so the release must come from the control being
  // deactivated. Otherwise the action would stay held with nothing visible to let go of.
  button.GetOwner().SetActive(false);
  Frame();
  EXPECT_FALSE(Player().GetButton("R_Down_BtnAction"));
  EXPECT_TRUE(Player().GetButtonUp("R_Down_BtnAction"));
}

}  // namespace
