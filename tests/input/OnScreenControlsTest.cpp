// The farm's on-screen controls driven the way a player drives them: touches (or the mouse) go into
// the input devices, the UI pointer feed turns them into pointer events for the touch panel, and the
// game reads the result through CustomInputManager.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "support/TestWorld.h"
#include "game/player/Interactable.h"
#include "game/player/Look.h"
#include "game/presentation/HUDController.h"
#include "host/input/OnScreenStick.h"
#include "host/physics/BoxCollider.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/Camera.h"
#include "host/ui/RectTransform.h"
#include "input/CustomInputManager.h"

namespace {

// Counts the uses of an interactable it is the action of.
class UseCounter : public host::Component {
 public:
  int uses = 0;
  void Use() { ++uses; }
};

}  // namespace

HOST_REGISTER_NAMED(UseCounter, "OnScreenControlsTest.UseCounter") {
  type.Base<host::Component>().Method("Use", &UseCounter::Use);
}

namespace {

enum class Pointer { Touch, Mouse };

std::string PointerName(const ::testing::TestParamInfo<Pointer>& info) {
  return info.param == Pointer::Touch ? "Touch" : "Mouse";
}

class OnScreenControls : public ::testing::TestWithParam<Pointer> {
 protected:
  void SetUp() override {
    // A touch player: the panel is drawn (a mouse on it keeps touch the active input).
    world.input.Devices().SetActiveDevice(host::ActiveInput::Touch);
    world.Load("Game");
    world.input.Devices().AddSource([this](host::InputDevices& devices) {
      if (next_) next_(devices);
      next_ = nullptr;
    });
    // The panel takes the pointer once the day's title card is gone.
    for (int frame = 0; frame < 60 * 30 && !Reachable("Joystick"); ++frame) world.Run(1.0f / 60.0f);
    ASSERT_TRUE(Reachable("Joystick")) << "the touch panel never came up";
    manager = CustomInputManager::instance.Get();
    ASSERT_NE(manager, nullptr);
  }

  // Runs one frame with the pointer pressed at, dragged to or lifted at `at` (view pixels, y up).
  void Press(glm::vec2 at) {
    Frame([this, at](host::InputDevices& devices) {
      if (GetParam() == Pointer::Touch) {
        devices.TouchDown(kTouchId, at);
      } else {
        devices.MoveMouseTo(at);
        devices.SetMouseButton(host::MouseButton::Left, true);
      }
    });
  }
  void Drag(glm::vec2 to) {
    Frame([this, to](host::InputDevices& devices) {
      if (GetParam() == Pointer::Touch)
        devices.TouchMove(kTouchId, to);
      else
        devices.MoveMouseTo(to);
    });
  }
  void Lift() {
    Frame([this](host::InputDevices& devices) {
      if (GetParam() == Pointer::Touch)
        devices.TouchUp(kTouchId);
      else
        devices.SetMouseButton(host::MouseButton::Left, false);
    });
  }
  void Frame(std::function<void(host::InputDevices&)> feed = {}) {
    next_ = std::move(feed);
    world.Run(1.0f / 60.0f);
  }

  // The named element is shown and the first under the pointer at its centre.
  bool Reachable(const std::string& name) {
    host::SceneObject* object = world.Find(name);
    if (!object || !object->ActiveInHierarchy()) return false;
    const std::vector<host::UiHit> hits = world.ui.Raycast(CentreOf(name), world.input.Devices().ViewSize());
    return !hits.empty() && hits.front().object == object;
  }

  // Centre of a touch-panel element on the view, in pixels.
  glm::vec2 CentreOf(const std::string& name) {
    host::SceneObject* object = world.Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    EXPECT_TRUE(object->ActiveInHierarchy()) << name;
    const auto* rect = object->GetComponent<host::RectTransform>();
    auto corners = rect ? rect->ScreenCorners(world.input.Devices().ViewSize()) : std::nullopt;
    EXPECT_TRUE(corners.has_value()) << name;
    return corners ? ((*corners)[0] + (*corners)[2]) * 0.5f : glm::vec2{};
  }

  static constexpr long long kTouchId = 7;
  testing_support::TestWorld world;
  CustomInputManager* manager = nullptr;

 private:
  std::function<void(host::InputDevices&)> next_;
};

TEST_P(OnScreenControls, ADragOnTheJoystickMovesThePlayersMoveAxes) {
  const glm::vec2 centre = CentreOf("Joystick");
  const auto* stick = world.Find("Joystick")->GetComponent<host::OnScreenStick>();
  ASSERT_NE(stick, nullptr);
  // The stick's full range in view pixels: its canvas units scaled from 1920 x 1080 to the view.
  const float range = stick->movementRange * world.input.Devices().ViewSize().y / 1080.0f;

  Press(centre);
  EXPECT_NEAR(manager->moveVector.x, 0.0f, 1e-4f);
  EXPECT_NEAR(manager->moveVector.y, 0.0f, 1e-4f);

  struct Case {
    glm::vec2 offset;  // of the drag from the centre, in stick ranges
    glm::vec2 move;    // the move axes then
  };
  for (const Case& step :
       {Case{{1.0f, 0.0f}, {1.0f, 0.0f}}, Case{{0.0f, 0.5f}, {0.0f, 0.5f}}, Case{{-0.3f, -0.4f}, {-0.3f, -0.4f}},
        Case{{0.0f, -3.0f}, {0.0f, -1.0f}}}) {  // beyond the range: held at its edge
    Drag(centre + step.offset * range);
    EXPECT_NEAR(manager->moveVector.x, step.move.x, 0.02f) << step.offset.x << ", " << step.offset.y;
    EXPECT_NEAR(manager->moveVector.y, step.move.y, 0.02f) << step.offset.x << ", " << step.offset.y;
  }

  Lift();
  EXPECT_NEAR(glm::length(glm::vec2(manager->moveVector)), 0.0f, 1e-4f);
}

TEST_P(OnScreenControls, ATapOnTheUseButtonReachesItsActionOnce) {
  // Something to use, right in front of the player's eyes.
  host::Camera* camera = host::Camera::Main(world.engine);
  ASSERT_NE(camera, nullptr);
  const host::Transform& eye = camera->GetOwner().GetTransform();
  auto& box = world.engine.CreateObject("Test Crate");
  box.tag = "Interactable";
  box.GetTransform().SetPosition(eye.Position() + eye.Forward() * 0.8f);
  box.AddComponent<host::BoxCollider>().size = glm::vec3(0.4f);
  auto& counter = box.AddComponent<UseCounter>();
  box.AddComponent<Interactable>().onInteraction.Add(counter, "Use");
  Frame();
  Frame();
  ASSERT_EQ(counter.uses, 0);

  ASSERT_TRUE(Reachable("Button_E"));
  const glm::vec2 button = CentreOf("Button_E");
  int clickFrames = 0;
  Press(button);
  clickFrames += manager->E键_Btn_OnClick;
  for (int i = 0; i < 3; ++i) {
    Frame();  // held
    clickFrames += manager->E键_Btn_OnClick;
  }
  Lift();
  clickFrames += manager->E键_Btn_OnClick;
  EXPECT_TRUE(manager->E键_Btn_OnClick_Up);
  Frame();
  clickFrames += manager->E键_Btn_OnClick;

  EXPECT_EQ(clickFrames, 1);
  EXPECT_EQ(counter.uses, 1);
}

TEST_P(OnScreenControls, APressOnThePauseButtonPausesWithoutTurningTheView) {
  const float yaw = Look::instance->rotationY;
  const float pitch = Look::instance->rotationX;
  ASSERT_TRUE(Reachable("Button_Pause"));
  const glm::vec2 button = CentreOf("Button_Pause");
  Press(button);
  Drag(button + glm::vec2(30.0f, -20.0f));  // a shaky press that slides off the button
  Lift();
  Frame();
  EXPECT_TRUE(HUDController::instance->pauseMenuOpen);
  EXPECT_FLOAT_EQ(Look::instance->rotationY, yaw);
  EXPECT_FLOAT_EQ(Look::instance->rotationX, pitch);
  EXPECT_EQ(world.input.Devices().ActiveDevice(), host::ActiveInput::Touch);
}

INSTANTIATE_TEST_SUITE_P(Pointers, OnScreenControls, ::testing::Values(Pointer::Touch, Pointer::Mouse), PointerName);

}  // namespace
