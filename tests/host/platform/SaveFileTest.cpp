/*
 * Checks that a state written through SaveFile reads back unchanged, that a save which can't be
 * used is moved out of the way with a reason, and that a process killed while saving leaves a
 * whole save. The tests share a fixture with a temporary folder and a capturing logger, and each
 * SaveFile is given a content digest that the file has to match. Each state repeats one generation
 * number throughout, so comparing it with a freshly built state of that generation exposes a
 * mixture of two saves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "host/platform/Logger.h"
#include "host/platform/SaveFile.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

namespace {

using host::SaveFile;
using nlohmann::json;

// A state big enough that a write takes a while, and tells its generation.
json StateOf(int generation) {
  json state = {{"generation", generation}, {"objects", json::array()}};
  for (int i = 0; i < 2000; ++i)
    state["objects"].push_back({{"path", "Farm/Wheat#" + std::to_string(i)}, {"n", generation}});
  return state;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
  }
  testing_support::TempDir dir;
  host::Logger log;
};

TEST_F(SaveFileTest, AWrittenStateReadsBackAndCanBeRemoved) {
  const SaveFile file(dir.Path(), "digest-a", log);
  EXPECT_FALSE(file.Exists());
  // A folder without a save is a normal case: there is no state and the problem stays empty, which
  // tells it apart from an unusable save.
  const SaveFile::ReadResult none = file.Read();
  EXPECT_FALSE(none.state.has_value());
  EXPECT_TRUE(none.problem.empty());
  ASSERT_TRUE(file.Write(StateOf(3)));
  const SaveFile::ReadResult read = file.Read();
  ASSERT_TRUE(read.state.has_value());
  EXPECT_EQ(*read.state, StateOf(3));
  EXPECT_TRUE(file.Remove());
  EXPECT_FALSE(file.Exists());
}

TEST_F(SaveFileTest, AnUnusableSaveIsSetAsideWithTheReason) {
  // The store below expects version 1 and digest-a. The third text is cut short and its reason is
  // empty; find("") succeeds at position 0 of any string, so for that row only the check for a
  // non-empty problem counts.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{\"version\": 1, \"content\": \"digest-b\", \"state\": {}}", "other game content"},
      {"{\"version\": 2, \"content\": \"digest-a\", \"state\": {}}", "version 1"},
      {"{\"version\": 1, \"content\": \"digest-a\"", ""},
      {"[1, 2]", "not a JSON object"},
      {"{\"version\": 1, \"content\": \"digest-a\"}", "\"state\""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing_support::WriteFile(dir / "save.json", c.text);
    const SaveFile file(dir.Path(), "digest-a", log);
    const SaveFile::ReadResult read = file.Read();
    EXPECT_FALSE(read.state.has_value());
    EXPECT_NE(read.problem, "");
    EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
    EXPECT_FALSE(file.Exists());
    // Files set aside earlier stay in the folder, so the expected number grows with each case,
    // from 1 to 5.
    EXPECT_TRUE(std::filesystem::exists(dir / ("save.json.unreadable-" + std::to_string(++n))));
  }
}

// Kills a saving process with SIGKILL at random moments and checks that what is left always reads:
// the last save that finished or the one under way, never a broken file.
TEST_F(SaveFileTest, ASaveKilledAtRandomMomentsLeavesTheOldOrTheNewSave) {
  const char* configured = std::getenv("PIGFARM_SETTINGS_KILLS");
  // Text that is not a number gives 0 here, and then no round runs.
  const int kills = configured ? std::atoi(configured) : 5;
  std::mt19937 random(2611);
  // The child reads a generation before it writes and gives up without one, so generation 0 must
  // be in place first.
  ASSERT_TRUE(SaveFile(dir.Path(), "d", log).Write(StateOf(0)));
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    const std::chrono::microseconds delay(std::uniform_int_distribution<int>(0, 20000)(random));
    const testing_support::KilledWriter saver = testing_support::KillWhileWriting(
        [this](const std::function<void()>& finished) {
          host::Logger childLog;
          childLog.SetEcho(false);
          const SaveFile file(dir.Path(), "d", childLog);
          const SaveFile::ReadResult read = file.Read();
          if (!read.state) return;
          // Continues from the file: after generation 4 the child writes 5. The loop ends only
          // when a write fails, and then the child exits unkilled and the test fails.
          for (int generation = (*read.state)["generation"].get<int>() + 1; file.Write(StateOf(generation));
               ++generation)
            finished();
        },
        1, delay);
    ASSERT_EQ(saver.problem, "");
    ASSERT_TRUE(saver.killed) << "the saving process ended by itself with " << saver.status;
    ASSERT_GE(saver.finished, 1);  // it ran: one save finished

    const SaveFile file(dir.Path(), "d", log);
    // This check must follow the construction of the SaveFile, which clears the leftover away.
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json.tmp"));  // a cut-short save's leftover is removed
    const SaveFile::ReadResult read = file.Read();
    ASSERT_TRUE(read.state.has_value()) << read.problem;
    EXPECT_EQ(*read.state, StateOf((*read.state)["generation"].get<int>()));
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json.unreadable-1"));
  }
}

}  // namespace
