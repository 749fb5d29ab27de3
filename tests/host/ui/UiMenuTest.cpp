/*
 * Loads a small scene of menu widgets and drives it both through the widgets' own methods and
 * through pointer events given in screen coordinates. Input goes from the UI system to a button or
 * slider, which then runs the calls stored in the scene and after them the listeners added in
 * code. The probe object in the scene is one target of those stored calls and keeps them as
 * strings, so most tests compare its whole list to prove what ran, in which order, and that
 * nothing else did. The last test reaches label texts through the type registry by name instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Slider.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"
#include "host/ui/UiProbe.h"
#include "host/ui/UiSystem.h"

namespace {

using Calls = std::vector<std::string>;

// The menu fixture: a 1920 x 1080 canvas with a start button (400 x 100, 100 above the centre), a
// volume slider (600 x 40, 100 below the centre) and a half-transparent panel in the top-right corner.
class UiMenu : public ::testing::Test {
 protected:
  // The catalog has to be in place before the load, since the scene is asked for by name. The UI
  // system is attached and sized first, so the scene's widgets come up in a UI whose screen is
  // already 1920 x 1080.
  void SetUp() override {
    log.SetEcho(false);
    ui.Attach(engine);
    ui.SetScreenSize({1920, 1080});
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
    engine.LoadSceneNow("UiMenu");
    probe = Find("Probe").GetComponent<ui_testing::UiProbe>();
  }

  // Throws when no object has the name, so callers can use the returned reference without a check.
  // With duplicate names the first in the engine's order wins.
  host::SceneObject& Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return *object;
    throw std::runtime_error("no object " + name);
  }

  // Declaration order matters here: the engine is built from the log, and members are destroyed in
  // reverse, so the engine goes first while both the log and the UI system still exist.
  host::UiSystem ui;
  host::Logger log;
  host::Engine engine{log};
  ui_testing::UiProbe* probe = nullptr;
};

TEST_F(UiMenu, SceneFieldsArriveAndTheSliderKeepsItsValueWhateverTheFieldOrder) {
  auto* slider = Find("Volume").GetComponent<host::Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 60.0f);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 100.0f);
  EXPECT_TRUE(slider->WholeNumbers());
  // The fill's right anchor is the value as a fraction of the range: 60 of 0 to 100 gives 0.6.
  EXPECT_FLOAT_EQ(Find("Fill").GetComponent<host::RectTransform>()->anchorMax.x, 0.6f);
  auto* label = Find("Label").GetComponent<host::Text>();
  EXPECT_EQ(label->GetText(), "<b>Start</b> game");
  EXPECT_EQ(label->DisplayedText(), "Start game");
  EXPECT_EQ(label->alignment, host::TextAnchor::MiddleCenter);
  EXPECT_EQ(Find("Start").GetComponent<host::Image>()->color,
            (host::Color{0x33 / 255.0f, 0x44 / 255.0f, 0x55 / 255.0f, 1}));
  EXPECT_TRUE(probe->calls.empty());  // the silent clamp at creation notifies no one
}

TEST_F(UiMenu, ClickRaisesTheSceneCallsThenTheCodeListenersInOrder) {
  auto* button = Find("Start").GetComponent<host::Button>();
  Calls order;
  // The listener stores how many calls the probe holds at the moment it runs, so "first 1" proves
  // that the scene's ping had already happened.
  int first = button->AddListener([&] { order.push_back("first " + std::to_string(probe->calls.size())); });
  button->AddListener([&] { order.push_back("second"); });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(probe->calls, (Calls{"ping"}));
  // The click's effect on the scene is more than the ping: the panel is inactive afterwards too.
  EXPECT_FALSE(Find("Panel").ActiveSelf());
  EXPECT_EQ(order, (Calls{"first 1", "second"}));  // after the scene's call

  // Removing by id leaves the other listener in place. The two refused clicks below, one not
  // interactable and one on an inactive object, must add nothing, so only the last click adds a
  // ping and a "second".
  button->RemoveListener(first);
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  button->SetInteractable(true);
  Find("Start").SetActive(false);
  EXPECT_FALSE(button->Click());
  Find("Start").SetActive(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(probe->calls, (Calls{"ping", "ping"}));
  EXPECT_EQ(order, (Calls{"first 1", "second", "second"}));
}

TEST_F(UiMenu, SliderChangesReachTheSceneMethodWithTheValue) {
  auto* slider = Find("Volume").GetComponent<host::Slider>();
  // The slider uses whole numbers, so 72.4 is stored and reported as 72. The next 72 is no change,
  // the silent 10 is not reported, and 0 then differs from 10 and is.
  slider->SetValue(72.4f);
  slider->SetValue(72.0f);
  slider->SetValueWithoutNotify(10);
  slider->SetValue(0);
  EXPECT_EQ(probe->calls, (Calls{"take 72", "take 0"}));
}

TEST_F(UiMenu, PressAndReleaseOverTheSameButtonClicks) {
  // Screen y grows upwards: the centre is (960, 540), so the button lies at y 640 and the slider
  // at y 440. The slider runs from x 660 to 1260, and x 810 is 150 of its 600 units along.
  const glm::vec2 onStart{960, 640}, offStart{960, 300}, onVolume{960 - 150, 440};
  ui.PointerDown(0, onStart);
  EXPECT_EQ(Find("Start").GetComponent<host::Button>()->State(), host::SelectionState::Pressed);
  ui.PointerUp(0, onStart);
  EXPECT_EQ(probe->calls, (Calls{"ping"}));

  // The first click switched the panel off. It is put back, and its corner is away from the points
  // used here.
  Find("Panel").SetActive(true);
  ui.PointerDown(0, onStart);
  ui.PointerMove(0, offStart);  // dragged off the button
  ui.PointerUp(0, offStart);
  ui.PointerDown(1, offStart);  // pressed elsewhere, released on it
  ui.PointerUp(1, onStart);
  EXPECT_EQ(probe->calls, (Calls{"ping"}));

  // Pressing a slider's track sets the value from the place: a quarter of the way along.
  ui.PointerDown(2, onVolume);
  // Checked before the release: the press alone already sets the value.
  EXPECT_EQ(probe->calls, (Calls{"ping", "take 25"}));
  // The pointer ends at x 1110, which is 450 of 600 along, so the value is 75. Its y of 640 is
  // over the start button, yet no ping follows, because the press began on the slider.
  ui.PointerMove(2, onVolume + glm::vec2(300, 200));  // drags follow along the axis only
  ui.PointerUp(2, onVolume + glm::vec2(300, 200));
  EXPECT_EQ(probe->calls, (Calls{"ping", "take 25", "take 75"}));
}

TEST_F(UiMenu, TheHighlightTintFollowsThePointerAndLeavesWithIt) {
  auto* button = Find("Start").GetComponent<host::Button>();
  auto* image = Find("Start").GetComponent<host::Image>();
  // A move without a press is enough to hover. The state and the image's tint are checked
  // separately, as the button has to pass its state on to the image.
  ui.PointerMove(0, {960, 640});
  EXPECT_TRUE(ui.IsPointerOverUi(0));
  EXPECT_EQ(ui.HoveredObject(0), &Find("Start"));
  EXPECT_EQ(button->State(), host::SelectionState::Highlighted);
  EXPECT_EQ(image->Tint(), button->colors.highlightedColor);
  ui.PointerLeave(0);
  EXPECT_EQ(button->State(), host::SelectionState::Normal);
  EXPECT_FALSE(ui.IsPointerOverUi(0));
  // Selected by the keys, it shows as under the pointer until the selection moves on.
  button->SetSelected(true);
  EXPECT_EQ(image->Tint(), button->colors.highlightedColor);
  button->SetSelected(false);
  EXPECT_EQ(image->Tint(), button->colors.normalColor);
  button->SetInteractable(false);
  EXPECT_EQ(image->Tint(), button->colors.disabledColor);
}

TEST_F(UiMenu, LabelTextsAreReachedByNameAsTheTranslationLayerDoes) {
  auto* label = Find("Label").GetComponent<host::Text>();
  auto& sign = Find("Probe").AddComponent<host::TextMesh>();
  sign.SetText("Pig Farm");
  // Both kinds are handled through the common base pointer, so the type has to be found from the
  // object at run time rather than from the pointer's static type.
  for (host::Object* owner : {static_cast<host::Object*>(label), static_cast<host::Object*>(&sign)}) {
    const host::TypeInfo& type = *host::Registry::Global().RuntimeType(*owner);
    const host::MemberInfo* text = type.FindMember("text");
    // An assertion, not an expectation, because the next lines dereference the member.
    ASSERT_NE(text, nullptr) << type.Name();
    EXPECT_TRUE(text->CanRead() && text->CanWrite()) << type.Name();
    std::string before = text->Get(owner).To<std::string>();
    text->Set(owner, host::Value::From("<b>" + before + "</b>"));
  }
  EXPECT_EQ(label->GetText(), "<b><b>Start</b> game</b>");
  EXPECT_EQ(label->DisplayedText(), "Start game");
  EXPECT_EQ(sign.GetText(), "<b>Pig Farm</b>");
  // One revision comes from SetText and one from the write by name, so a registry write counts as
  // a change just as a direct call does.
  EXPECT_EQ(sign.Revision(), 2u);
}

}  // namespace
