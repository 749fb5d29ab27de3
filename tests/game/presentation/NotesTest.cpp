// Reading notes on the shipped farm: the pages, the frozen player, the grace periods and the two chest
// notes that count as read once closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/NotesController.h"
#include "host/SceneObject.h"
#include "input/Inputs.h"

namespace {

// gtest builds a new fixture for each test, so every test starts on its own farm, four seconds in.
class Notes : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(4.0f);  // past the morning's transition screen
    // Drops the screen events of the start-up, so the first test can count exactly two: one for
    // opening the note, one for closing it.
    world.Take("screen");
  }
  NotesController& Controller() { return *NotesController::instance; }
  bool PlayerFree() { return Controller().movement->movementEnabled && Controller().look->lookEnabled; }
  std::vector<bool> PagesShown() {
    std::vector<bool> shown;
    for (const auto& page : Controller().noteObjects) shown.push_back(page->ActiveSelf());
    return shown;
  }
  void PressExit() {
    // Raises the exit event itself, with no key behind it, then runs one 60 Hz frame, which counts
    // towards the times the tests wait for.
    Inputs::exitNoteInput.Raise();
    world.Run(1.0f / 60.0f);
  }

  testing_support::TestWorld world;
};

TEST_F(Notes, ANoteOpensAtOnceAndClosesOnlyAfterItsFirstTenthOfASecond) {
  ASSERT_TRUE(PlayerFree());
  Controller().ShowNote(1);
  EXPECT_THAT(PagesShown(), ::testing::ElementsAre(false, true, false, false, false, false));
  EXPECT_FALSE(PlayerFree());
  EXPECT_TRUE(Controller().readingNote);
  PressExit();
  EXPECT_TRUE(Controller().noteObjects[1]->ActiveSelf());

  // The refused press already ran 1/60 s, so the next one comes about 0.117 s after opening, just
  // past the tenth of a second.
  world.Run(0.1f);
  PressExit();
  EXPECT_THAT(PagesShown(), ::testing::Each(false));
  EXPECT_TRUE(PlayerFree());
  EXPECT_TRUE(Controller().readingNote);  // the closing press must not also use the world
  world.Run(0.15f);
  EXPECT_FALSE(Controller().readingNote);
  int exits = 0;
  for (const host::LogLine& line : world.log.Captured()) exits += line.text == "Exitting note";
  // Two presses were made, but the refused one must not log an exit.
  EXPECT_EQ(exits, 1);
  const auto screens = world.Take("screen");
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0]["shown"], true);
  EXPECT_EQ(screens[1]["shown"], false);
}

TEST_F(Notes, TheDrawingAndTheMapCountAsReadWhenClosed) {
  for (int note : {4, 5}) {
    Controller().ShowNote(note);
    world.Run(0.2f);
    // Opening the note must not set its flag; the closing press does.
    EXPECT_FALSE(note == 4 ? Controller().drawingSeen : Controller().mapSeen) << note;
    PressExit();
    EXPECT_TRUE(note == 4 ? Controller().drawingSeen : Controller().mapSeen) << note;
    world.Run(0.2f);  // closed for good
  }
  EXPECT_TRUE(Controller().ChestContentsRead());
}

TEST_F(Notes, ANumberWithoutAPageStillFreezesThePlayerUntilClosed) {
  // -1 lies outside the six pages, 0 to 5, so none is shown, yet the freeze and the closing press
  // work as for a real note.
  Controller().ShowNote(-1);
  EXPECT_THAT(PagesShown(), ::testing::Each(false));
  EXPECT_FALSE(PlayerFree());
  world.Run(0.2f);
  PressExit();
  EXPECT_TRUE(PlayerFree());
}

TEST_F(Notes, ASecondNoteReplacesThePageAndRestartsTheGracePeriod) {
  Controller().ShowNote(0);
  // Long enough to use up the first note's grace period, so the press refused below can only be
  // held off by the second note's own.
  world.Run(0.2f);
  Controller().ShowNote(3);
  EXPECT_THAT(PagesShown(), ::testing::ElementsAre(false, false, false, true, false, false));
  PressExit();
  EXPECT_TRUE(Controller().noteObjects[3]->ActiveSelf());
  world.Run(0.1f);
  PressExit();
  EXPECT_FALSE(Controller().noteObjects[3]->ActiveSelf());
}

TEST_F(Notes, ThePauseMenuHidesTheNoteAndClosingItReturnsToTheNoteStillFrozen) {
  Controller().ShowNote(2);
  world.Run(0.2f);
  HUDController::instance->TogglePauseMenu();
  EXPECT_THAT(PagesShown(), ::testing::Each(false));  // the menu is not drawn across the letter
  PressExit();                                        // a press meant for the menu leaves the note
  HUDController::instance->TogglePauseMenu();
  EXPECT_FALSE(PlayerFree());
  EXPECT_THAT(PagesShown(), ::testing::ElementsAre(false, false, true, false, false, false));
  // Closes the note with no wait after the menu: coming back from it does not start a new grace
  // period, as a second ShowNote does.
  PressExit();
  EXPECT_THAT(PagesShown(), ::testing::Each(false));
  EXPECT_TRUE(PlayerFree());
}

}  // namespace
