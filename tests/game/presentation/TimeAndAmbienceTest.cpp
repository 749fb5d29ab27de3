/*
 * Checks sky, fog, sun and ambience volume against the running "Game" scene, and the doorway
 * volumes that tell the ambience which side the player is on. Each test loads a fresh world, lets
 * simulated time pass, and reads results through the managers' static instances. Time must advance
 * in the right amounts, because the start-up sequence changes the light and starts the loop on its
 * own schedule.
 */
#include <gtest/gtest.h>

#include "support/TestScenes.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/AmbienceManager.h"
#include "game/presentation/IndoorToggler.h"
#include "game/presentation/TimeManager.h"
#include "host/audio/AudioSource.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CharacterController.h"
#include "host/render/Light.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

class TimeAndAmbienceTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Load("Game"); }
  host::AudioSource& Source() { return *AmbienceManager::instance->audioSource; }
  TestWorld world{TestScenes()};
};

TEST_F(TimeAndAmbienceTest, DayLoopStartsWhenTheTransitionLiftsAndIsSoftenedIndoors) {
  world.Run(2.0f);
  EXPECT_FALSE(Source().IsPlaying());
  EXPECT_FLOAT_EQ(world.Object("Sun").GetComponent<host::Light>()->intensity, 1.2f);
  world.Run(2.2f);  // the preload's day call, 1 s + 3 s after the start
  ASSERT_TRUE(Source().IsPlaying());
  EXPECT_FLOAT_EQ(Source().volume, 0.5f);
  // The side is written directly, without the toggler, so the next frame must pick it up: the same
  // loop goes from 0.5 to 1.0.
  AmbienceManager::instance->isIndoors = false;
  world.Step(1);
  EXPECT_FLOAT_EQ(Source().volume, 1.0f);
}

TEST_F(TimeAndAmbienceTest, NightFallsWhenTheWorkIsDone) {
  world.Run(4.5f);
  auto& objectives = *ObjectiveManager::instance;
  // Wheat is listed three times because each call counts one stalk. No frame runs between the last
  // call and the checks, so nightfall must happen inside CompleteObjective.
  for (const char* name : {"eatbreakfast", "wheat", "wheat", "wheat", "feedpigs", "slaughterpig", "visitfamily"})
    objectives.CompleteObjective(name);
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");
  EXPECT_FLOAT_EQ(world.renderSettings.fogDensity, 0.08f);
  EXPECT_TRUE(world.renderSettings.fog);
  EXPECT_FLOAT_EQ(world.Object("Sun").GetComponent<host::Light>()->intensity, 0.1f);
  EXPECT_FLOAT_EQ(AmbienceManager::instance->currentVolume, 0.8f);
  // The player is still indoors, which halves the night level: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Source().volume, 0.4f);
}

TEST_F(TimeAndAmbienceTest, StartingAtNightEndsTheStartUpAtNight) {
  TimeManager::instance->startDuringDay = false;
  world.Step(1);
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");
  world.Run(0.5f);
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");  // still the preload
  world.Run(0.6f);
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");
  EXPECT_FLOAT_EQ(world.renderSettings.fogDensity, 0.08f);
}

TEST_F(TimeAndAmbienceTest, ThePlayerLeavingADoorwayVolumeSetsItsSide) {
  world.Step(1);
  auto& doorway = world.engine.CreateObject("Doorway");
  // The box spans 8.5 to 11.5 on x and z, so the move of 6 along x carries the player clear of it.
  doorway.GetTransform().SetPosition({10, 1, 10});  // around the player
  auto& volume = doorway.AddComponent<host::BoxCollider>();
  volume.size = {3, 3, 3};
  volume.SetTrigger(true);
  doorway.AddComponent<IndoorToggler>().indoorSide = false;
  int changes = 0;
  const auto id = IndoorToggler::indoorStateChanged.Add([&] { ++changes; });
  world.Step(2);
  EXPECT_TRUE(AmbienceManager::instance->isIndoors);
  world.Object("Player").GetComponent<host::CharacterController>()->Move({6, 0, 0});
  world.Step(2);
  // The event is static and the handler holds a reference to a local counter, so it must be
  // removed before the test returns.
  IndoorToggler::indoorStateChanged.Remove(id);
  EXPECT_FALSE(AmbienceManager::instance->isIndoors);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(world.LogCount("indoor state change attempted"), 1);
}

}  // namespace
