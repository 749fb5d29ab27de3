/*
 * Checks how UIController shows and hides the touch controls from the flags its callers pass, and
 * how panels register in the manager's UIMgr. The fixture creates the manager before the panel,
 * then fills the panel's slots with child objects of the same names. Tests call the panel and
 * compare what Shown reads back, so expected lists must follow the order of Slots.
 */
#include <gtest/gtest.h>

#include "input/CustomInputManager.h"
#include "input/InputWorld.h"
#include "input/UIController.h"

namespace {

using testing_support::InputWorld;

class UIControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = &world.engine.CreateObject("Input Manager").AddComponent<CustomInputManager>();
    host::SceneObject& root = world.engine.CreateObject("Touch Panel");
    panel = &root.AddComponent<UIController>();
    for (auto [name, slot] : Slots()) {
      host::SceneObject& control = world.engine.CreateObject(name, &root.GetTransform());
      panel->*slot = &control;
    }
  }

  // Pairs each slot's name with a pointer to its member, so SetUp can fill the slots and Shown can
  // read them from one table. A control left out here would be neither created nor checked.
  static std::vector<std::pair<std::string, host::Ref<host::SceneObject> UIController::*>> Slots() {
    return {{"Button_E", &UIController::Button_E},       {"Button_G", &UIController::Button_G},
            {"Button_R", &UIController::Button_R},       {"Button_Mouse0", &UIController::Button_Mouse0},
            {"Button_跳跃", &UIController::Button_跳跃}, {"Button_Pause", &UIController::Button_Pause},
            {"TouchPad", &UIController::TouchPad},       {"Button_左键", &UIController::Button_左键},
            {"Joystick", &UIController::Joystick},       {"Button_Escape", &UIController::Button_Escape},
            {"Explode_Btn", &UIController::Explode_Btn}, {"Run_Btn", &UIController::Run_Btn},
            {"tipText", &UIController::tipText}};
  }
  // Names of the shown controls, in slot order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto [name, slot] : Slots())
      if ((panel->*slot)->ActiveSelf()) out.push_back(name);
    return out;
  }

  InputWorld world;
  CustomInputManager* manager = nullptr;
  UIController* panel = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(UIControllerTest, ShowAndHideFollowTheCallersFlags) {
  // Start from everything shown, as a scene would have it.
  const Names untouched = {"Button_跳跃", "Button_Escape", "Explode_Btn", "tipText"};
  struct Step {
    const char* caller;
    std::function<void(UIController&)> before;
    bool isOpen, isOpen_E;
    Names shown;
  };
  // The steps share one panel and must run in this order. isPickItem, set in the fourth step,
  // still shows Button_Mouse0 in the sixth, and isCanShoot, set in the sixth, still shows
  // Button_左键 in the seventh.
  const std::vector<Step> steps = {
      {"HUD hides before its first frame", {}, false, false, untouched},
      {"transition ends",
       {},
       true,
       false,
       {"Button_E", "Button_G", "Button_R", "Button_跳跃", "Button_Pause", "TouchPad", "Joystick", "Button_Escape",
        "Explode_Btn", "Run_Btn", "tipText"}},
      {"note opens", {}, false, true, {"Button_E", "Button_跳跃", "Button_Escape", "Explode_Btn", "tipText"}},
      {"item picked up, note closes",
       [](UIController& p) { p.isPickItem = true; },
       true,
       false,
       {"Button_E", "Button_G", "Button_R", "Button_Mouse0", "Button_跳跃", "Button_Pause", "TouchPad", "Joystick",
        "Button_Escape", "Explode_Btn", "Run_Btn", "tipText"}},
      {"pause opens with an item carried", {}, false, false, untouched},
      {"pause closes with the handgun",
       [](UIController& p) { p.isCanShoot = true; },
       true,
       false,
       {"Button_E", "Button_G", "Button_R", "Button_Mouse0", "Button_跳跃", "Button_Pause", "TouchPad", "Button_左键",
        "Joystick", "Button_Escape", "Explode_Btn", "Run_Btn", "tipText"}},
      {"item used, then hidden and shown again",
       [](UIController& p) {
         // The hide below leaves only the untouched controls, so the step's own call has to bring
         // the rest back. With isPickItem cleared, Button_Mouse0 stays hidden.
         p.isPickItem = false;
         p.ShowOrClose_AllUI(false, false, false, false);
       },
       true,
       false,
       {"Button_E", "Button_G", "Button_R", "Button_跳跃", "Button_Pause", "TouchPad", "Button_左键", "Joystick",
        "Button_Escape", "Explode_Btn", "Run_Btn", "tipText"}},
  };
  for (const Step& step : steps) {
    if (step.before) step.before(*panel);
    panel->ShowOrClose_AllUI(step.isOpen, step.isOpen_E, false, false);
    EXPECT_EQ(Shown(), step.shown) << step.caller;
    EXPECT_EQ(panel->IsActive_InputUI, step.isOpen) << step.caller;
  }
  // The captured log spans all the steps, and one error line with exactly this text is enough.
  bool logged = false;
  for (const host::LogLine& line : world.log.Captured())
    logged |= line.level == host::LogLevel::Error && line.text == "操作页面：isOpen=False";
  EXPECT_TRUE(logged);
}

TEST_F(UIControllerTest, SingleButtonOperations) {
  // ShowOrClose_R_Btn is checked through Button_Mouse0, not Button_R, and ShowTip is expected to
  // leave tipText hidden.
  panel->ShowOrClose_R_Btn(false);
  panel->ShowOrClose_Explode_Btn(false);
  panel->ShowTip();
  EXPECT_FALSE(panel->Button_Mouse0->ActiveSelf());
  EXPECT_FALSE(panel->Explode_Btn->ActiveSelf());
  EXPECT_FALSE(panel->tipText->ActiveSelf());
  // Hidden by hand first, so the check after Show_左键 cannot pass on the control's earlier state.
  panel->Button_左键->SetActive(false);
  panel->Show_左键();
  EXPECT_TRUE(panel->Button_左键->ActiveSelf());
  panel->HideTipText();
  EXPECT_FALSE(panel->tipText->ActiveSelf());
}

TEST_F(UIControllerTest, TheFirstPanelRegistersUntilItIsGone) {
  EXPECT_EQ(manager->UIMgr.Get(), panel);
  host::SceneObject& second = world.engine.CreateObject("Second Panel");
  second.AddComponent<UIController>();
  EXPECT_EQ(manager->UIMgr.Get(), panel);
  world.engine.Destroy(panel->GetOwner());
  world.Frame();
  // The second panel still exists but does not move up: the slot stays empty until another panel
  // is added, here the third.
  EXPECT_EQ(manager->UIMgr, nullptr);
  UIController& third = world.engine.CreateObject("Third Panel").AddComponent<UIController>();
  EXPECT_EQ(manager->UIMgr.Get(), &third);
}

}  // namespace
