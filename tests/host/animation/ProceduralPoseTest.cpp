/*
 * Checks how ProceduralPose moves a pig's body from its animator's parameters: bobbing while
 * moving, one lunge per attack, and tipping over when dead. The fixture loads the same kind of
 * scene as a game would and steps it in frames of a sixtieth of a second. The tests measure the
 * body's offset from rest and its tilt, and compare them with the pose's own public settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/MathUtil.h"
#include "host/animation/Animator.h"
#include "host/animation/ProceduralPose.h"
#include "host/platform/Logger.h"

namespace {

// A pig whose "Body" child is posed from its animator's parameters.
class AnimationPose : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
    engine.LoadSceneNow(PIGFARM_TEST_DATA_DIR "/animation/Pig.json");
    for (host::SceneObject* object : engine.Objects()) {
      if (object->name == "Pig") pig = object;
      if (object->name == "Body") body = &object->GetTransform();
    }
    ASSERT_TRUE(pig && body);
    animator = pig->GetComponent<host::Animator>();
    pose = pig->GetComponent<host::ProceduralPose>();
    ASSERT_TRUE(animator && pose);
    // One frame runs before the test body, so the tests start from a pose that has been updated
    // once.
    engine.Step(1.0f / 60);
  }
  void Frame() { engine.Step(1.0f / 60); }
  // Degrees the body is tipped from its creature's up.
  float Tilt() const {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // hence the clamp below.
    const float cosine = glm::dot(body->Up(), pig->GetTransform().Up());
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
  }
  glm::vec3 Offset() const { return body->localPosition - rest; }

  host::Logger log;
  host::Engine engine{log};
  host::SceneObject* pig = nullptr;
  host::Transform* body = nullptr;
  host::Animator* animator = nullptr;
  host::ProceduralPose* pose = nullptr;
  // Must match the Body's local position in the scene file, as Offset is measured from it.
  const glm::vec3 rest{0.0f, 0.5f, 0.0f};
};

TEST_F(AnimationPose, WhileMovingTheBodyBobsAndSwaysThenSettlesAtRest) {
  EXPECT_EQ(body->localPosition, rest);
  animator->SetBool("IsMoving", true);
  float highest = 0.0f;
  float lowest = 1.0f;
  float tilt = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // 12 frames are 0.2 s, the blend time; earlier offsets are still scaled down and would make
    // the minimum meaningless.
    if (i >= 12) lowest = std::min(lowest, Offset().y);  // once blended in
    highest = std::max(highest, Offset().y);
    tilt = std::max(tilt, Tilt());
  }
  EXPECT_GT(highest, 0.8f * pose->bobHeight);
  EXPECT_LE(highest, pose->bobHeight + 1e-5f);
  EXPECT_LT(lowest, 0.2f * pose->bobHeight);  // it comes down between hops
  EXPECT_GT(tilt, 0.8f * pose->swayAngle);
  EXPECT_FLOAT_EQ(pose->MoveWeight(), 1.0f);

  engine.Time().SetTimeScale(0.0f);  // a paused game freezes the pose
  const glm::vec3 frozen = body->localPosition;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(body->localPosition, frozen);
  engine.Time().SetTimeScale(1.0f);

  animator->SetBool("IsMoving", false);
  // 13 frames are 0.217 s, one more than the blend strictly needs, which leaves room for rounding.
  for (int i = 0; i < 13; ++i) Frame();  // blendTime 0.2 s
  EXPECT_FLOAT_EQ(pose->MoveWeight(), 0.0f);
  EXPECT_EQ(body->localPosition, rest);
  EXPECT_LT(Tilt(), 1e-3f);
}

TEST_F(AnimationPose, WithAWalkSpeedTheBodyWalksWhileItsObjectMoves) {
  pose->walkSpeed = 0.1f;
  for (int i = 0; i < 30; ++i) {
    // IsMoving is never set in this test, so the weight can only come from the distance covered
    // per frame. The object moves before the step so that the step sees it.
    pig->GetTransform().Translate({0.0f, 0.0f, 1.0f / 60.0f});  // 1 m/s
    Frame();
  }
  EXPECT_FLOAT_EQ(pose->MoveWeight(), 1.0f);
  for (int i = 0; i < 13; ++i) {
    pig->GetTransform().Translate({0.0f, 0.0f, 0.05f / 60.0f});  // slower than walkSpeed
    Frame();
  }
  EXPECT_FLOAT_EQ(pose->MoveWeight(), 0.0f);
  EXPECT_EQ(body->localPosition, rest);
}

TEST_F(AnimationPose, TheAttackTriggerPlaysOneLungeAndIsConsumed) {
  animator->SetTrigger("Attack");
  Frame();
  EXPECT_FALSE(animator->GetTrigger("Attack"));
  EXPECT_TRUE(pose->IsLunging());
  float reach = 0.0f;
  // The frame limit ends the loop even if the lunge never does. The offset is read before
  // stepping, so the lunge's first frame counts too.
  for (int i = 0; i < 30 && pose->IsLunging(); ++i) {
    reach = std::max(reach, Offset().z);
    Frame();
  }
  EXPECT_NEAR(reach, pose->lungeDistance, 0.01f);
  EXPECT_FALSE(pose->IsLunging());
  EXPECT_EQ(body->localPosition, rest);
  Frame();
  EXPECT_EQ(body->localPosition, rest);  // once only
}

TEST_F(AnimationPose, DeadTipsTheBodyOverAndHoldsItThere) {
  animator->SetTrigger("Dead");
  // 40 frames are 0.667 s, past the end of the fall.
  for (int i = 0; i < 40; ++i) Frame();  // deathDuration 0.6 s
  EXPECT_TRUE(pose->IsDead());
  EXPECT_NEAR(Tilt(), pose->deathAngle, 0.5f);

  animator->SetBool("IsMoving", true);
  animator->SetTrigger("Attack");
  // Half a second is longer than the movement blend, so a bob or lunge would have shown by now.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(Tilt(), pose->deathAngle, 0.5f);
  EXPECT_EQ(body->localPosition, rest);
  EXPECT_TRUE(animator->GetTrigger("Attack"));  // the dead take no more triggers
}

}  // namespace
