// The main menu's controls are bound: start loads the farm, quit ends the run, and before any
// ending the first background shows without the after-game panels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "host/ui/Button.h"

namespace {

using testing_support::TestWorld;

class MainMenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh world is a fresh run: no ending reached yet.
    world.Load("MainMenu");
    world.Run(0.5f);
  }

  host::Button& ButtonNamed(const std::string& name) {
    host::SceneObject* object = world.Find(name);
    if (!object || !object->GetComponent<host::Button>()) throw std::runtime_error("no button '" + name + "'");
    return *object->GetComponent<host::Button>();
  }

  bool Shown(const std::string& name) const {
    host::SceneObject* object = world.Find(name);
    return object && object->ActiveInHierarchy();
  }

  TestWorld world;
};

TEST_F(MainMenuScene, StartButtonLoadsTheFarmAndTheFarmRuns) {
  ButtonNamed("Start Button").Click();
  world.Run(3.0f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "Game");
  EXPECT_THAT(world.Problems(), ::testing::IsEmpty());
}

TEST_F(MainMenuScene, QuitButtonEndsTheRun) {
  ButtonNamed("Quit Button").Click();
  EXPECT_TRUE(world.engine.QuitRequested());
}

TEST_F(MainMenuScene, FirstVisitShowsTheFirstBackgroundOnly) {
  EXPECT_TRUE(Shown("Background 1"));
  for (const char* hidden : {"Background 2", "Thanks Panel", "Promotion Panel", "Knowledge Panel"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
}

}  // namespace
