/*
 * Tests what happens when the player uses the bed, and the key that returns the player to the
 * spawn point. Sleep either shows one message and leaves the day alone, or shows none and moves
 * the day on. The conditions are set directly on the objective manager and the door, then the
 * outcome is read from the message events and DayManager.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/TestScenes.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/PlayerBed.h"
#include "game/world/Door.h"
#include "host/Transform.h"
#include "host/input/InputDevices.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

// The first four fields set up the evening and the last one gives the expected outcome.
struct BedCase {
  bool choresDone;
  bool dinnerRequired;
  bool ateDinner;
  bool doorOpen;
  const char* shown;  // nullptr: the day advances
};

// Chores are checked first, then dinner, then the door. The second row has both hunger and an open
// door, and only hunger is reported. The fourth skips dinner because it is not required, so the
// door is what stops the player.
TEST(PlayerBedTest, RefusalsComeInOrderAndOtherwiseTheDayAdvances) {
  const BedCase cases[] = {
      {false, true, true, true, "我还有更多事要做..."},
      {true, true, false, true, "我饿了..."},
      {true, true, true, true, "我应该关上门..."},
      {true, false, false, true, "我应该关上门..."},
      {true, false, false, false, nullptr},
      {true, true, true, false, nullptr},
  };
  for (const BedCase& c : cases) {
    // A new world for each row brings the day back to 1 and leaves no messages from the row
    // before.
    TestWorld world{TestScenes()};
    world.Load("Game");
    world.Step(1);
    auto& objectives = *ObjectiveManager::instance;
    objectives.eatDinner = c.dinnerRequired;
    if (c.choresDone)
      for (const char* name : {"eatbreakfast", "wheat", "wheat", "wheat", "feedpigs", "slaughterpig", "visitfamily"})
        objectives.CompleteObjective(name);
    if (c.ateDinner) objectives.CompleteObjective("eatdinner");
    // Sets the door's state directly, as Sleep is to be judged by isOpen without anyone having to
    // work the door.
    world.Object("Farmhouse Door").GetComponent<Door>()->isOpen = c.doorOpen;
    world.Object("Bed").GetComponent<PlayerBed>()->Sleep();
    const auto messages = world.Events("message");
    if (c.shown) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0]["text"], c.shown);
      EXPECT_EQ(DayManager::instance->currentDay, 1);
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(DayManager::instance->currentDay, 2);
    }
  }
}

TEST(SpawnManagerTest, F10PutsThePlayerBackAtTheSpawnPointWithoutChangingTheDay) {
  TestWorld world{TestScenes()};
  world.Load("Game");
  world.Step(1);
  auto& player = world.Object("Player").GetTransform();
  // The player has to start away from the spawn point, or the check after the key press would
  // prove nothing.
  EXPECT_GT(glm::distance(player.Position(), glm::vec3(1, 1, 2)), 1.0f);
  // The counter lives across calls, so F10 is down in the first call and up from the second on: a
  // single press.
  world.input.Devices().AddSource([](host::InputDevices& devices) {
    static int frame = 0;
    devices.SetKey(host::Key::F10, ++frame == 1);
  });
  world.Step(2);
  EXPECT_LT(glm::distance(player.Position(), glm::vec3(1, 1, 2)), 1e-4f);
  EXPECT_EQ(DayManager::instance->currentDay, 1);
  // The one event belongs to the day already under way; a second would mean that the return had
  // started a day again.
  EXPECT_EQ(world.Events("day").size(), 1u);
}

}  // namespace
