/*
 * Checks the typed parameters of an Animator loaded from a test scene: their defaults, the
 * warnings for wrong names or kinds, and the life of a trigger. The fixture loads the scene, picks
 * out the pig's animator and captures the log, which Warnings filters by level.
 */
#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/animation/Animator.h"
#include "host/animation/ProceduralPose.h"
#include "host/platform/Logger.h"

namespace {

class AnimationParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    // Capture starts before the scene loads, so warnings from loading would show up in Warnings
    // too.
    log.SetCapture(true);
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
    engine.LoadSceneNow(PIGFARM_TEST_DATA_DIR "/animation/Pig.json");
    for (host::SceneObject* object : engine.Objects())
      if (object->name == "Pig") animator = object->GetComponent<host::Animator>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // pointer unchecked.
    ASSERT_NE(animator, nullptr);
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : log.Captured())
      if (line.level == host::LogLevel::Warning) out.push_back(line.text);
    return out;
  }

  host::Logger log;
  host::Engine engine{log};
  host::Animator* animator = nullptr;
};

TEST_F(AnimationParameters, DeclaredParametersStartFromTheirDefaultsAndKeepWhatIsSet) {
  EXPECT_FALSE(animator->GetBool("IsMoving"));
  EXPECT_TRUE(animator->GetBool("Hungry"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator->GetInteger("Hunger"), 3);
  // Each new value differs from the default checked above, so a setter that did nothing would be
  // caught.
  animator->SetBool("IsMoving", true);
  animator->SetFloat("Speed", 0.25f);
  animator->SetInteger("Hunger", -1);
  EXPECT_TRUE(animator->GetBool("IsMoving"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
  EXPECT_EQ(animator->GetInteger("Hunger"), -1);
  EXPECT_TRUE(animator->HasParameter("Attack", host::AnimatorParameterType::Trigger));
  EXPECT_FALSE(animator->HasParameter("Attack", host::AnimatorParameterType::Bool));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationParameters, UnknownNamesAndWrongKindsWarnOnceAndChangeNothing) {
  // Six wrong calls must leave two warnings, one for the unknown name and one for the wrong kind.
  for (int i = 0; i < 3; ++i) {
    animator->SetBool("IsMovin", true);
    animator->SetBool("Attack", true);
  }
  EXPECT_FALSE(animator->GetBool("IsMovin"));
  // Attack is a declared trigger, so this read is valid and shows that SetBool did not set it.
  EXPECT_FALSE(animator->GetTrigger("Attack"));
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "Animator on 'Pig': no parameter 'IsMovin' (declared: IsMoving Attack Dead Speed Hunger Hungry)",
                "Animator on 'Pig': parameter 'Attack' is a Trigger, not a Bool"}));
}

TEST_F(AnimationParameters, ATriggerStaysSetUntilConsumedOrReset) {
  // Without a pose driver nothing takes the trigger.
  engine.Destroy(*animator->GetOwner().GetComponent<host::ProceduralPose>());
  // Lets a frame pass after the destroy, before the trigger is set.
  engine.Step(1.0f / 60);
  animator->SetTrigger("Attack");
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_TRUE(animator->GetTrigger("Attack"));
  // Consuming returns whether the trigger was set and clears it, so a second call returns false.
  EXPECT_TRUE(animator->ConsumeTrigger("Attack"));
  EXPECT_FALSE(animator->ConsumeTrigger("Attack"));
  EXPECT_FALSE(animator->GetTrigger("Attack"));
  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  EXPECT_FALSE(animator->ConsumeTrigger("Attack"));
}

}  // namespace
