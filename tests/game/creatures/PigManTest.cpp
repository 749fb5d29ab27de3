// The pig man and the farm gate's awakener on the shipped farm: waking, the chase, the attack and the
// player's death, the fatal shot, and both endings back to the main menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/TestWorld.h"
#include "game/creatures/PigManAI.h"
#include "game/creatures/PigmanAwakener.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/presentation/HUDController.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioSource.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Collider.h"

namespace {

// Holds the farm scene and a direct pointer to the pig man's component, so tests can read its
// state and shorten its delays in place.
class PigMan : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(4.0f);  // past the morning's transition screen
    pigMan = world.Find("Pig Man")->GetComponent<PigManAI>();
    // Start-up events are taken out of the capture here, so what a test takes later comes from its
    // own actions.
    for (const char* type : {"sound", "screen", "message", "scene"}) world.Take(type);
  }

  host::Transform& Player() { return world.Find("Player")->GetTransform(); }
  // The move is a teleport followed by 0.1 s of frames, which lets triggers react to the new
  // place. That time counts towards any running delay, so tests that measure delays must add it.
  void PlayerTo(const glm::vec3& where) {
    Player().SetPosition(where);
    world.Run(0.1f);
  }
  // The player on the road, the pig man awake further along it.
  void AwakeOnTheRoad(float distance) {
    // Both stand on the line x = 0, the pig man `distance` further along z. The delay is cut to
    // 0.5 s before the gate flag is set, and 0.6 s of frames then carry him just past waking.
    PlayerTo({0, 0.1f, 60});
    pigMan->GetTransform().SetPosition({0, 0, 60 + distance});
    pigMan->awakeningDelay = 0.5f;
    ObjectiveManager::instance->farmGateOpened = true;
    world.Run(0.6f);
    ASSERT_TRUE(pigMan->awakened);
  }
  // Taking the events removes them, so a second call reports the screens shown since the first.
  // Events that hide a screen are skipped.
  std::vector<std::string> Screens() {
    std::vector<std::string> shown;
    for (const auto& screen : world.Take("screen"))
      if (screen["shown"] == true) shown.push_back(screen["name"]);
    return shown;
  }
  // False as soon as either half is off, so a false result does not prove that both looking and
  // moving are locked.
  bool PlayerInControl() { return Look::instance->lookEnabled && Movement::instance->movementEnabled; }

  testing_support::TestWorld world;
  PigManAI* pigMan = nullptr;
};

TEST_F(PigMan, DormantUntilTheGateThenAwakeOnceAfterTheDelay) {
  const glm::vec3 start = pigMan->GetTransform().Position();
  const glm::quat facing = pigMan->GetTransform().Rotation();
  // Standing on the road side is not enough: with the gate flag unset, two seconds must leave his
  // position and rotation exactly as they were.
  PlayerTo({0, 0.1f, 66});
  world.Run(2.0f);
  EXPECT_FALSE(pigMan->agent->Enabled());
  EXPECT_EQ(pigMan->GetTransform().Position(), start);
  EXPECT_EQ(pigMan->GetTransform().Rotation(), facing);

  // Through the awakener from the farm side to the road side.
  auto& awakener = *world.Find("Pigman Awakener")->GetComponent<PigmanAwakener>();
  PlayerTo({0, 0.1f, 31});
  PlayerTo({0, 0.1f, 35});
  EXPECT_TRUE(ObjectiveManager::instance->farmGateOpened);
  EXPECT_FALSE(awakener.thisCollider->IsTrigger());  // the way back is a wall now
  EXPECT_FALSE(awakener.messageTrigger->Enabled());
  world.Run(1.0f);
  EXPECT_TRUE(awakener.messageTrigger->Enabled());
  PlayerTo({0, 0.1f, 33});  // back into the message volume
  std::vector<std::string> messages;
  for (const auto& message : world.Take("message")) messages.push_back(message["text"]);
  EXPECT_THAT(messages, ::testing::Contains(HUDController::Translate("No turning back now", world.services.language)));
  // The step to z = 35 took 0.1 s, the wait 1.0 s and the step back 0.1 s. Running the delay less
  // 1.7 s therefore stops 0.5 s short of waking, and the next second ends 0.5 s beyond it.
  world.Run(pigMan->awakeningDelay - 1.7f);  // 1.2 s have passed since the pass
  EXPECT_FALSE(pigMan->awakened);
  world.Run(1.0f);
  EXPECT_TRUE(pigMan->awakened);
  EXPECT_TRUE(pigMan->agent->Enabled());
}

TEST_F(PigMan, ChasesWithFootstepsAndStandsWithinReach) {
  AwakeOnTheRoad(20.0f);
  world.Run(1.0f);
  EXPECT_TRUE(pigMan->isMoving);
  EXPECT_TRUE(pigMan->startedMoving);
  EXPECT_TRUE(pigMan->animator->GetBool("IsMoving"));
  EXPECT_TRUE(pigMan->footstepsSource->IsPlaying());
  EXPECT_LT(pigMan->GetTransform().Position().z, 80.0f - 1.0f);
  // Facing the player, yaw only.
  const glm::vec3 forward = pigMan->GetTransform().Forward();
  // The player is at the lower z, so facing him means a forward z close to -1; -0.99 allows about
  // 8 degrees.
  EXPECT_LT(forward.z, -0.99f);

  // Within reach but outside the attack sphere of the player's body: it stands.
  pigMan->attackRange = 3.0f;
  pigMan->GetTransform().SetPosition(Player().Position() + glm::vec3(0, 0, 2.9f));
  world.Run(1.0f);
  EXPECT_FALSE(pigMan->isMoving);
  EXPECT_FALSE(pigMan->footstepsSource->IsPlaying());
  EXPECT_FALSE(pigMan->animator->GetBool("IsMoving"));
}

TEST_F(PigMan, TheAttackKillsThePlayerAndTheFirstEndingReturnsToTheMenu) {
  AwakeOnTheRoad(1.0f);
  world.Run(1.0f / 60.0f);
  ASSERT_TRUE(pigMan->hasAttacked);
  EXPECT_FALSE(PlayerInControl());
  EXPECT_FALSE(HUDController::instance->canPause);
  host::Transform& camera = world.Find("Main Camera")->GetTransform();
  const glm::vec3 toTarget = glm::normalize(pigMan->attackCameraTarget->Position() - camera.Position());
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.999 allows
  // about 2.6 degrees off the target.
  EXPECT_GT(glm::dot(camera.Forward(), toTarget), 0.999f);
  // Read after the attack has begun but before the fall, so it is the standing height the drop is
  // measured from.
  const float eyeHeight = camera.Position().y;

  world.Run(pigMan->playerDiesDelay + pigMan->fallDuration + 0.1f);
  EXPECT_NEAR(camera.Position().y, eyeHeight - pigMan->playerDiesFallMultiplier, 1e-3f);
  EXPECT_TRUE(Screens().empty());
  world.Run(pigMan->endScreenDelay);
  EXPECT_THAT(Screens(), ::testing::ElementsAre("end1"));
  EXPECT_TRUE(world.services.state.finishedGame);
  EXPECT_TRUE(GameState::hasKnowledge(world.settings));
  // The delay is read before the scene changes. After the run the test asks only the engine,
  // because `pigMan` belongs to the farm scene.
  world.Run(pigMan->exitGameDelay + 3.5f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
}

TEST_F(PigMan, AShotBeforeTheFallSavesThePlayerAndTheSecondEndingFollows) {
  AwakeOnTheRoad(1.0f);
  world.Run(1.0f / 60.0f);
  ASSERT_TRUE(pigMan->hasAttacked);
  host::Transform& camera = world.Find("Main Camera")->GetTransform();
  const float eyeHeight = camera.Position().y;
  // Half the delay puts the shot between the attack, which has locked the controls, and the fall.
  world.Run(pigMan->playerDiesDelay / 2);
  pigMan->GetShot();
  pigMan->GetShot();  // nothing more
  EXPECT_TRUE(PlayerInControl());
  EXPECT_TRUE(HUDController::instance->canPause);
  EXPECT_FALSE(pigMan->agent->Enabled());
  world.Run(pigMan->endScreenDelay2 + 0.1f);
  EXPECT_NEAR(camera.Position().y, eyeHeight, 1e-3f);
  EXPECT_THAT(Screens(), ::testing::ElementsAre("end2"));
  EXPECT_TRUE(world.services.state.finishedGame);
  world.Run(pigMan->exitGameDelay2 + 3.5f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
}

TEST_F(PigMan, ShotInItsSleepItStaysDown) {
  PlayerTo({0, 0.1f, 60});
  pigMan->awakeningDelay = 1.0f;
  ObjectiveManager::instance->farmGateOpened = true;
  world.Run(0.2f);
  pigMan->GetShot();
  // 0.2 s of the 1 s wake-up delay are already gone, so this run has to cover at least the
  // remaining 0.8 s for the check on `awakened` to mean anything.
  world.Run(pigMan->endScreenDelay2 + 0.2f);  // past the wake-up it had scheduled
  EXPECT_FALSE(pigMan->awakened);
  EXPECT_FALSE(pigMan->agent->Enabled());
  EXPECT_THAT(Screens(), ::testing::ElementsAre("end2"));
}

}  // namespace
