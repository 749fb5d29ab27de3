/*
 * Checks where canvas elements land on the screen and which of them a point hits. Tests build a
 * small hierarchy through Element and ImageOn, then compare pixel corners, or the names returned
 * by a raycast, with values worked out by hand. Layout is computed for the screen size passed to
 * each call, so one hierarchy can be tried on several screens. Pixel coordinates start at the
 * bottom left with y pointing up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/platform/Logger.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace {

// UI built in code on a canvas with a 1920 x 1080 reference resolution, matching width and height
// half and half.
class UiLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    ui.Attach(engine);
    canvas = &engine.CreateObject("Canvas").AddComponent<host::Canvas>();
  }

  // Without a parent the element goes directly under the fixture's canvas. Creation order matters
  // to the tests, since later siblings lie on top of earlier ones.
  host::RectTransform& Element(const std::string& name, host::SceneObject* parent = nullptr) {
    host::SceneObject& object = engine.CreateObject(name, &(parent ? *parent : canvas->GetOwner()).GetTransform());
    return object.AddComponent<host::RectTransform>();
  }
  // The size is the full size only while both anchors coincide; with stretched anchors it is added
  // to the anchored span.
  host::Image& ImageOn(host::RectTransform& rect, glm::vec2 size, glm::vec2 position = {0, 0}) {
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect.GetOwner().AddComponent<host::Image>();
  }
  std::vector<std::string> NamesAt(glm::vec2 point, glm::vec2 screen = {1920, 1080}) {
    std::vector<std::string> names;
    for (const host::UiHit& hit : ui.Raycast(point, screen)) names.push_back(hit.object->name);
    return names;
  }

  // Declared before the engine, so the UI system is still alive while the engine destroys its
  // canvases and graphics.
  host::UiSystem ui;
  host::Logger log;
  host::Engine engine{log};
  host::Canvas* canvas = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(UiLayout, ScaleFollowsWidthAndHeightHalfAndHalf) {
  // The two ratios are blended as powers: (width / 1920)^(1 - match) * (height / 1080)^match. On
  // 1920 x 540 they are 1 and 0.5, so match 0 gives 1, match 1 gives 0.5 and the middle gives
  // their geometric mean.
  struct Case {
    glm::vec2 screen;
    float match, expected;
  } cases[] = {
      {{1920, 1080}, 0.5f, 1.0f}, {{3840, 2160}, 0.5f, 2.0f},
      {{960, 540}, 0.5f, 0.5f},   {{1920, 540}, 0.5f, 0.70710678f},  // sqrt(1 * 0.5)
      {{1920, 540}, 0.0f, 1.0f},  {{1920, 540}, 1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // In this mode the factor is taken as it stands and the screen size has no influence.
  canvas->scaleMode = host::CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({640, 480}), 1.5f);
}

TEST_F(UiLayout, AnchorsAndPivotPlaceRectanglesOnTwoScreens) {
  // Bottom-right corner button, a bar stretched along the top with margins, a centred panel with a
  // child pinned to its top-left, and a child scaled about its pivot.
  host::RectTransform& corner = Element("Corner");
  // Anchor and pivot are both the bottom-right corner, so the rectangle's own corner sits at (1920
  // - 20, 20) and it extends 200 to the left, starting at x = 1700.
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 0};
  ImageOn(corner, {200, 100}, {-20, 20});
  host::RectTransform& bar = Element("Bar");
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  // The anchors span the full width, so -40 means 1920 - 40 = 1880 wide, centred with 20 left on
  // each side. The top is at 1080 - 10 = 1070 and the bottom at 990.
  ImageOn(bar, {-40, 80}, {0, -10});
  host::RectTransform& panel = Element("Panel");
  ImageOn(panel, {800, 600});
  host::RectTransform& pin = Element("Pin", &panel.GetOwner());
  pin.anchorMin = pin.anchorMax = pin.pivot = {0, 1};
  // The panel's top-left is (560, 840). The offset moves the pin's top-left to (570, 830), and its
  // bottom is 50 lower at 780.
  ImageOn(pin, {50, 50}, {10, -10});
  host::RectTransform& grown = Element("Grown", &panel.GetOwner());
  grown.pivot = {0, 0};
  grown.GetTransform().localScale = {2, 3, 1};
  // The pivot stays on the panel's centre (960, 540) while the scale stretches 10 x 10 to 20 x 30
  // up and to the right.
  ImageOn(grown, {10, 10});

  struct Case {
    glm::vec2 screen;
    std::vector<std::pair<host::RectTransform*, std::array<float, 4>>> expected;  // x, y, width, height in pixels
  };
  // At 3840 x 2160 every canvas unit is two pixels.
  const Case cases[] = {
      {{1920, 1080},
       {{&corner, {1700, 20, 200, 100}},
        {&bar, {20, 990, 1880, 80}},
        {&panel, {560, 240, 800, 600}},
        {&pin, {570, 780, 50, 50}},
        {&grown, {960, 540, 20, 30}}}},
      {{3840, 2160},
       {{&corner, {3400, 40, 400, 200}},
        {&bar, {40, 1980, 3760, 160}},
        {&panel, {1120, 480, 1600, 1200}},
        {&pin, {1140, 1560, 100, 100}},
        {&grown, {1920, 1080, 40, 60}}}},
  };
  for (const Case& c : cases)
    for (const auto& [rect, box] : c.expected) {
      // Corner 0 is the bottom left and corner 2 the one diagonally opposite, so their difference
      // is the size. The result is optional and has to be checked before use.
      auto corners = rect->ScreenCorners(c.screen);
      ASSERT_TRUE(corners);
      std::string what = rect->GetOwner().name + " at " + std::to_string(int(c.screen.x));
      EXPECT_NEAR((*corners)[0].x, box[0], 1e-3f) << what;
      EXPECT_NEAR((*corners)[0].y, box[1], 1e-3f) << what;
      EXPECT_NEAR((*corners)[2].x - (*corners)[0].x, box[2], 1e-3f) << what;
      EXPECT_NEAR((*corners)[2].y - (*corners)[0].y, box[3], 1e-3f) << what;
    }
  // Hit tests agree with the rectangles on the larger screen.
  EXPECT_EQ(NamesAt({3420, 60}, {3840, 2160}), (Names{"Corner"}));
  // The point lies in both rectangles; the child is listed before its parent because it is drawn
  // over it.
  EXPECT_EQ(NamesAt({1150, 1600}, {3840, 2160}), (Names{"Pin", "Panel"}));
}

TEST_F(UiLayout, RaycastListsTopmostFirstAndSkipsWhatCannotBeHit) {
  host::Image& back = ImageOn(Element("Back"), {400, 400});
  ImageOn(Element("Front"), {200, 200});
  host::RectTransform& group = Element("Group");
  group.sizeDelta = {1000, 1000};
  host::Image& inGroup = ImageOn(Element("InGroup", &group.GetOwner()), {100, 100});
  host::Image& glass = ImageOn(Element("Glass"), {300, 300});
  // The glass is the topmost image at the centre, so it would head the list below if this flag
  // were ignored.
  glass.raycastTarget = false;
  const glm::vec2 centre{960, 540};
  EXPECT_EQ(NamesAt(centre), (Names{"InGroup", "Front", "Back"}));  // Group has no graphic
  // Deactivating the group also takes out its child, although the child itself is still active.
  group.GetOwner().SetActive(false);
  back.SetEnabled(false);
  EXPECT_EQ(NamesAt(centre), (Names{"Front"}));
  group.GetOwner().SetActive(true);
  inGroup.GetOwner().SetActive(false);
  back.SetEnabled(true);
  // The point is x = 1110: Front ends at 1060 and Back at 1160.
  EXPECT_EQ(NamesAt(centre + glm::vec2(150, 0)), (Names{"Back"}));  // outside Front, inside Back
  EXPECT_TRUE(NamesAt({10, 10}).empty());

  // A second canvas sorted above takes the point first; a disabled canvas takes nothing.
  auto& overlay = engine.CreateObject("Overlay").AddComponent<host::Canvas>();
  overlay.sortingOrder = 5;
  host::SceneObject& cover = engine.CreateObject("Cover", &overlay.GetTransform());
  cover.AddComponent<host::Image>();  // no RectTransform: fills the canvas
  EXPECT_EQ(NamesAt(centre), (Names{"Cover", "Front", "Back"}));
  // Below the first canvas's order the same cover moves to the end of the hits, so the canvas
  // order outranks the order of elements within a canvas.
  overlay.sortingOrder = -1;
  EXPECT_EQ(NamesAt(centre), (Names{"Front", "Back", "Cover"}));
  overlay.SetEnabled(false);
  EXPECT_EQ(NamesAt(centre), (Names{"Front", "Back"}));
  // Draw order is the reverse: bottom first.
  std::vector<std::string> drawn;
  for (const host::UiDrawItem& item : ui.DrawList({1920, 1080})) drawn.push_back(item.graphic->GetOwner().name);
  // Glass is drawn although it cannot be hit. InGroup is missing because it is inactive, and Cover
  // because its canvas is disabled.
  EXPECT_EQ(drawn, (Names{"Back", "Front", "Glass"}));
}

TEST_F(UiLayout, RotatedElementsAreHitInsideTheirTurnedRectangle) {
  host::RectTransform& bar = Element("Bar");
  ImageOn(bar, {400, 20});
  bar.GetTransform().localRotation = host::EulerToQuat({0, 0, 90});  // stands upright
  // Upright, the bar covers x from 950 to 970 and y from 340 to 740. The second point would be hit
  // if the rotation were ignored, since the flat bar reaches x = 1160.
  EXPECT_EQ(NamesAt({960, 700}), (Names{"Bar"}));
  EXPECT_TRUE(NamesAt({1100, 540}).empty());
}

TEST_F(UiLayout, WorldSpaceCanvasIsHitThroughTheMainCamera) {
  host::SceneObject& eye = engine.CreateObject("Eye");
  // A world-space canvas needs a camera to turn the screen point into a ray, and the tag makes
  // this one the main camera.
  eye.tag = "MainCamera";
  eye.AddComponent<host::Camera>();
  host::SceneObject& sign = engine.CreateObject("Sign");
  sign.GetTransform().localPosition = {0, 0, 10};
  sign.GetTransform().localScale = glm::vec3(0.01f);
  auto& world = sign.AddComponent<host::Canvas>();
  world.renderMode = host::CanvasRenderMode::WorldSpace;
  sign.AddComponent<host::RectTransform>().sizeDelta = {400, 200};  // 4 x 2 world units
  host::SceneObject& face = engine.CreateObject("Face", &sign.GetTransform());
  face.AddComponent<host::Image>();
  ImageOn(Element("Hud"), {100, 100});

  EXPECT_EQ(NamesAt({960, 540}), (Names{"Hud", "Face"}));  // screen space above world space
  ASSERT_EQ(ui.Raycast({960, 540}, {1920, 1080}).size(), 2u);
  // The distance is measured from the ray's origin on the near plane, 0.3 in front of the camera,
  // and not from the camera itself.
  EXPECT_NEAR(ui.Raycast({960, 540}, {1920, 1080})[1].distance, 10.0f - 0.3f, 1e-3f);
  // Hud ends at x = 1010, so here the ray reaches the sign alone.
  EXPECT_EQ(NamesAt({1100, 540}), (Names{"Face"}));
  EXPECT_TRUE(NamesAt({1900, 540}).empty());
  sign.GetTransform().localRotation = host::EulerToQuat({0, 180, 0});  // turned away: not hit
  // The half turn leaves the sign covering the same pixels, so the empty result comes from its
  // facing and not from a missed rectangle.
  EXPECT_EQ(NamesAt({1100, 540}), Names{});
}

}  // namespace
