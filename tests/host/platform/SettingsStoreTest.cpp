/*
 * Checks the settings store against real files in a temporary folder: typed values that survive a
 * reload, events for changes, and what becomes of damaged files, stray temporary files and
 * interrupted saves. Changes stay in memory until Save, which goes through settings.json.tmp and a
 * rename, so many tests save with one store and open another on the same folder to see what
 * reached the disk. Opening a store reads the file, sets an unusable one aside under a numbered
 * name and clears a leftover temporary file. The stores of a test share one captured log, so tests
 * that count messages depend on everything logged before.
 */
#include "host/platform/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

namespace host {
namespace {

using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

class PlatformSettings : public ::testing::Test {
 protected:
  // Capture has to be on before a test opens its first store, because opening one can already log.
  PlatformSettings() {
    log.SetEcho(false);
    log.SetCapture(true);
  }

  std::filesystem::path File() const { return dir / "settings.json"; }
  // Returns copies in the order they were logged, so the result stays usable after the captured
  // log is cleared.
  std::vector<LogLine> LinesAt(LogLevel level) const {
    std::vector<LogLine> lines;
    for (const LogLine& line : log.Captured()) {
      if (line.level == level) lines.push_back(line);
    }
    return lines;
  }

  TempDir dir;
  Logger log;
};

TEST_F(PlatformSettings, KeepsTypesAcrossSaveAndReload) {
  {
    // This store is gone before the file is read again, so the second one can get its values only
    // from disk.
    SettingsStore store(dir.Path(), log);
    EXPECT_FALSE(store.Dirty());
    store.SetInt("HasKnowledge", 1);
    store.SetFloat("MasterVolume", 37.5f);
    store.SetFloat("MouseSensitivity", 0.1f);
    store.SetString("Name", "农夫");
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());
  }
  // Compares the exact text because floats must be written in their short form: 0.1f widened to
  // double would print as 0.10000000149011612, yet the file has to say 0.1 and still read back as
  // the same float.
  EXPECT_EQ(ReadFile(File()),
            "{\n"
            "  \"version\": 1,\n"
            "  \"values\": {\n"
            "    \"HasKnowledge\": {\n      \"type\": \"int\",\n      \"value\": 1\n    },\n"
            "    \"MasterVolume\": {\n      \"type\": \"float\",\n      \"value\": 37.5\n    },\n"
            "    \"MouseSensitivity\": {\n      \"type\": \"float\",\n      \"value\": 0.1\n    },\n"
            "    \"Name\": {\n      \"type\": \"string\",\n      \"value\": \"农夫\"\n    }\n"
            "  }\n"
            "}\n");

  SettingsStore store(dir.Path(), log);
  EXPECT_EQ(store.GetInt("HasKnowledge"), 1);
  EXPECT_EQ(store.GetFloat("MasterVolume"), 37.5f);
  EXPECT_EQ(store.GetFloat("MouseSensitivity"), 0.1f);
  EXPECT_EQ(store.GetString("Name"), "农夫");
  // Saving and reopening a good file logs nothing at all.
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(PlatformSettings, ReadsOfAnotherTypeConvertOnlyIntToFloat) {
  SettingsStore store(dir.Path(), log);
  store.SetInt("i", 7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "12");

  // An int widens to float, so 7 reads as 7.0. The other mismatches give nullopt, even the text
  // "12", and the keys still count as present.
  EXPECT_EQ(store.GetFloat("i"), 7.0f);
  EXPECT_EQ(store.GetInt("f"), std::nullopt);
  EXPECT_EQ(store.GetString("f"), std::nullopt);
  EXPECT_EQ(store.GetInt("s"), std::nullopt);
  EXPECT_EQ(store.GetFloat("s"), std::nullopt);
  EXPECT_EQ(store.GetString("i"), std::nullopt);
  EXPECT_EQ(store.GetInt("missing"), std::nullopt);
  for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store.Has(key)) << key;
  EXPECT_FALSE(store.Has("missing"));

  // Setting a key again replaces its type along with its value, so the old int can no longer be
  // read.
  store.SetString("i", "now a string");
  EXPECT_EQ(store.GetInt("i"), std::nullopt);
  EXPECT_EQ(store.GetString("i"), "now a string");

  // JSON has no way to write NaN, so the store refuses it, keeps the earlier 2.5 and warns.
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
  // The count covers the whole test, so it also shows that the mismatched reads above raised no
  // warning.
  ASSERT_EQ(LinesAt(LogLevel::Warning).size(), 1u);
}

TEST_F(PlatformSettings, EmitsASettingEventForEachChange) {
  EventStream events;
  events.SetCapture(true);
  SettingsStore store(dir.Path(), log, &events);
  store.SetFloat("MasterVolume", 60.0f);
  store.SetFloat("MouseSensitivity", 0.3f);
  store.SetInt("HasKnowledge", 1);
  store.SetString("Font", "wqy");
  EXPECT_TRUE(store.Delete("Font"));
  // Deleting a key that is not there returns false and emits nothing, which is why the list below
  // holds a single null event for Font.
  EXPECT_FALSE(store.Delete("Font"));
  store.DeleteAll();

  std::vector<std::string> lines;
  for (const auto& event : events.Captured()) lines.push_back(event.dump());
  // Four sets, one delete and three events from DeleteAll make eight lines. DeleteAll reports one
  // null per key in name order, so HasKnowledge comes first although it was set third.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"t":0.0,"frame":0,"type":"setting","key":"MasterVolume","value":60.0})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"MouseSensitivity","value":0.3})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"HasKnowledge","value":1})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"Font","value":"wqy"})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"Font","value":null})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"HasKnowledge","value":null})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"MasterVolume","value":null})",
                       R"({"t":0.0,"frame":0,"type":"setting","key":"MouseSensitivity","value":null})",
                   }));
  EXPECT_FALSE(store.Has("MasterVolume"));
}

TEST_F(PlatformSettings, SetsAsideAnUnusableFileAndStartsEmpty) {
  // The position in this table is also the number of the copy set aside: the first text ends up in
  // settings.json.corrupt-1, the last in settings.json.corrupt-13.
  const std::string unusable[] = {
      "{\"version\": 1, \"values\": {",                                            // cut short
      "",                                                                          // empty
      "[1, 2, 3]",                                                                 // not an object
      R"({"values": {}})",                                                         // no version
      R"({"version": 2, "values": {}})",                                           // unknown version
      R"({"version": 1, "values": []})",                                           // values not an object
      R"({"version": 1, "values": {"a": 3}})",                                     // entry not an object
      R"({"version": 1, "values": {"a": {"type": "bool", "value": true}}})",       // unknown type
      R"({"version": 1, "values": {"a": {"type": "int", "value": 1.5}}})",         // int holding a float
      R"({"version": 1, "values": {"a": {"type": "int", "value": 3000000000}}})",  // beyond 32 bits
      R"({"version": 1, "values": {"a": {"type": "float", "value": "x"}}})",       // float holding a string
      R"({"version": 1, "values": {"a": {"type": "float", "value": 1e300}}})",     // beyond float
      R"({"version": 1, "values": {"a": {"type": "string"}}})",                    // no value
  };
  int n = 0;
  for (const std::string& text : unusable) {
    SCOPED_TRACE(text);
    ++n;
    WriteFile(File(), text);
    // Without this the warnings of earlier rounds would add up and the count of one below would
    // fail.
    log.ClearCaptured();

    SettingsStore store(dir.Path(), log);
    // One bad entry refuses the whole file, so the store starts with no values rather than with
    // those that could be read.
    EXPECT_FALSE(store.Has("a"));
    const auto aside = dir / ("settings.json.corrupt-" + std::to_string(n));
    EXPECT_TRUE(std::filesystem::exists(aside));
    // The copy must hold the refused text byte for byte, so that nothing the player had is lost.
    EXPECT_EQ(ReadFile(aside), text);
    EXPECT_FALSE(std::filesystem::exists(File()));
    const auto warnings = LinesAt(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0].text, HasSubstr(File().string()));
    EXPECT_THAT(warnings[0].text, HasSubstr(aside.string()));

    // The store works normally afterwards.
    store.SetInt("a", n);
    EXPECT_TRUE(store.Save());
    // A fresh store reads the number back from disk, which shows that the save took the place left
    // free by the refused file. The next round then overwrites that file with its own bad text.
    EXPECT_EQ(SettingsStore(dir.Path(), log).GetInt("a"), n);
  }
  // Earlier copies were never overwritten.
  EXPECT_EQ(ReadFile(dir / "settings.json.corrupt-1"), unusable[0]);
}

TEST_F(PlatformSettings, NamesTheLineAndColumnOfBadJson) {
  // In the fourth line the value starts at column 10, after four spaces, the quoted key, the colon
  // and a space. The u at column 12 is the last character before the word breaks off, and that is
  // the place the warning has to name.
  WriteFile(File(), "{\n  \"version\": 1,\n  \"values\": {\n    \"a\": tru\n  }\n}\n");
  SettingsStore store(dir.Path(), log);
  const auto warnings = LinesAt(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0].text, HasSubstr("line 4, column 12"));
}

TEST_F(PlatformSettings, FailedSaveLogsThePathAndKeepsTheOldFile) {
  {
    SettingsStore store(dir.Path(), log);
    store.SetInt("HasKnowledge", 1);
    ASSERT_TRUE(store.Save());
  }
  // Taken before the failing save, to prove later that not a byte of the old file changed.
  const std::string saved = ReadFile(File());
  // A folder where the temporary file must go makes the save fail (even for root).
  std::filesystem::create_directory(dir / "settings.json.tmp");

  SettingsStore store(dir.Path(), log);
  store.SetInt("HasKnowledge", 0);
  EXPECT_FALSE(store.Save());
  // A failed save leaves the changes marked as unsaved; otherwise the retry below would find
  // nothing to write.
  EXPECT_TRUE(store.Dirty());
  const auto errors = LinesAt(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].text, HasSubstr((dir / "settings.json.tmp").string()));
  EXPECT_EQ(ReadFile(File()), saved);

  // With the obstacle gone the same store saves successfully, without any value being set again.
  std::filesystem::remove(dir / "settings.json.tmp");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(dir.Path(), log).GetInt("HasKnowledge"), 0);
}

TEST_F(PlatformSettings, LeftoverTemporaryFileIsRemovedAtStart) {
  {
    SettingsStore store(dir.Path(), log);
    store.SetFloat("MasterVolume", 42.0f);
    ASSERT_TRUE(store.Save());
  }
  // What a save cut off before its rename leaves behind.
  WriteFile(dir / "settings.json.tmp", "{\n  \"version\": 1,\n  \"values\": {\n    \"MasterVol");

  SettingsStore store(dir.Path(), log);
  // The value comes from settings.json; the half-written temporary file is never taken as a newer
  // version of it.
  EXPECT_EQ(store.GetFloat("MasterVolume"), 42.0f);
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
  // Clearing the leftover gives one plain line and no warning, since the player's settings are
  // intact.
  ASSERT_EQ(log.Captured().size(), 1u);
  EXPECT_EQ(log.Captured()[0].level, LogLevel::Plain);
  EXPECT_THAT(log.Captured()[0].text, HasSubstr("settings.json.tmp', left by a settings save that was cut short"));
  // A full save afterwards must again end with no temporary file, as the rename moves it onto
  // settings.json.
  store.SetFloat("MasterVolume", 43.0f);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
  EXPECT_EQ(SettingsStore(dir.Path(), log).GetFloat("MasterVolume"), 43.0f);
}

TEST_F(PlatformSettings, SaveNeverWritesThroughALinkAtTheTemporaryPath) {
  // A second folder, so that the link's target lies outside the one the store manages.
  TempDir outside;
  WriteFile(outside / "victim", "precious");
  SettingsStore store(dir.Path(), log);
  // Planted after the store opened (the stale-file clean-up has run): the save must still not follow it.
  std::filesystem::create_symlink(outside / "victim", dir / "settings.json.tmp");
  store.SetInt("HasKnowledge", 1);
  ASSERT_TRUE(store.Save());
  // Opening the temporary path in the ordinary way would follow the link and overwrite this file.
  EXPECT_EQ(ReadFile(outside / "victim"), "precious");
  // symlink_status looks at the link itself. A plain exists follows it, and would report a link
  // whose target is gone as absent.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "settings.json.tmp")));
  // Had the link been kept and renamed, settings.json itself would now be a link to the outside
  // file.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File())));
  EXPECT_EQ(SettingsStore(dir.Path(), log).GetInt("HasKnowledge"), 1);
}

TEST_F(PlatformSettings, LinkAtTheTemporaryPathIsRemovedAtStartWithoutTouchingItsTarget) {
  TempDir outside;
  WriteFile(outside / "victim", "precious");
  // This time the link is there before the store opens, so it is the clean-up at start that meets
  // it and must delete the link, not what it points to.
  std::filesystem::create_symlink(outside / "victim", dir / "settings.json.tmp");
  SettingsStore store(dir.Path(), log);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "settings.json.tmp")));
  EXPECT_EQ(ReadFile(outside / "victim"), "precious");
}

TEST_F(PlatformSettings, SettingsFileThatIsNotARegularFileIsSetAsideWithoutWaiting) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // opening it for reading would wait for a writer
  SettingsStore store(dir.Path(), log);
  const auto warnings = LinesAt(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0].text, HasSubstr("is not a regular file (a FIFO)"));
  // The FIFO is renamed like any other unusable file. That frees the settings path, so the save
  // below can create an ordinary file there.
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "settings.json.corrupt-1"));
  store.SetInt("HasKnowledge", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(dir.Path(), log).GetInt("HasKnowledge"), 1);
}

TEST_F(PlatformSettings, RefusedFileIsNamedWithThePlaceAndAShortExcerpt) {
  struct Case {
    std::string text;
    std::string place;
  };
  // The number in the first text starts at column 59. In the second, the outer object is level 1
  // and the first bracket, at column 12, is level 2, so level 129 is the 128th bracket, at 12 +
  // 127 = 139. The third has a key of 100000 letters, of which the message needs to show only the
  // beginning.
  const Case cases[] = {
      {"{\"version\": 1, \"values\": {\"a\": {\"type\": \"float\", \"value\": 1e999}}}",
       "the number 1e999 at line 1, column 59 is beyond the range of double"},
      {"{\"version\": 1,\n \"values\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
       "nested deeper than 128 levels at line 2, column 139"},
      {"{\"version\": 1, \"values\": {\"" + std::string(100000, 'k') + "\\u0001\": 1}}", "values.\"kkkkkkkkkk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    WriteFile(File(), c.text);
    log.ClearCaptured();
    SettingsStore store(dir.Path(), log);
    const auto warnings = LinesAt(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0].text, HasSubstr(File().string()));
    EXPECT_THAT(warnings[0].text, HasSubstr(c.place));
    // Bounds the whole message, path included, so that neither the huge key nor the 10000 brackets
    // can flood the log.
    EXPECT_LT(warnings[0].text.size(), 600u);
  }
}

TEST_F(PlatformSettings, SaveKilledAtAnyMomentLeavesAWholeFile) {
  {
    SettingsStore store(dir.Path(), log);
    store.SetInt("generation", 0);
    store.SetString("payload", std::string(100000, 'a'));
    ASSERT_TRUE(store.Save());
  }
  // Saves bigger and bigger generations until killed, five of them at least.
  const testing_support::KilledWriter saver = testing_support::KillWhileWriting(
      [this](const std::function<void()>& finished) {
        Logger childLog;
        childLog.SetEcho(false);
        SettingsStore store(dir.Path(), childLog);
        for (int generation = 1;; ++generation) {
          store.SetInt("generation", generation);
          // Length and letter both follow the generation: 5 gives 100005 times f. A payload left
          // over from another save therefore does not match the number beside it.
          store.SetString("payload", std::string(100000 + generation, static_cast<char>('a' + generation % 26)));
          // Returning ends the child without a kill, which the check of saver.killed below reports
          // as a failure.
          if (!store.Save()) return;
          finished();
        }
      },
      5, std::chrono::microseconds(0));
  ASSERT_EQ(saver.problem, "");
  ASSERT_TRUE(saver.killed) << "the saving process ended by itself with " << saver.status;
  ASSERT_GE(saver.finished, 5);

  SettingsStore store(dir.Path(), log);
  EXPECT_TRUE(log.Captured().empty());
  const auto generation = store.GetInt("generation");
  ASSERT_TRUE(generation.has_value());
  // Five saves were reported finished before the kill, so an older generation would mean that a
  // finished save was lost.
  EXPECT_GE(*generation, 5);
  EXPECT_EQ(store.GetString("payload"), std::string(100000 + *generation, static_cast<char>('a' + *generation % 26)));
}

// The payload that goes with a generation, so that a file mixing two saves shows.
std::string PayloadOf(int generation) {
  // The length repeats after 5000 generations and the letter after 26, but not together: 0 gives
  // 50000 times a, while 5000 gives 50000 times i.
  return std::string(50000 + generation % 5000, static_cast<char>('a' + generation % 26));
}

// Kills a saving process with SIGKILL at random moments, PIGFARM_SETTINGS_KILLS times (5 unless set;
// scripts/soak --kills N runs the long form), and checks after each kill that the file holds the
// settings of the last save that finished or of the one under way, never a mixture or nothing.
TEST_F(PlatformSettings, SaveKilledAtRandomMomentsLeavesTheOldOrTheNewSettings) {
  const char* configured = std::getenv("PIGFARM_SETTINGS_KILLS");
  const int kills = configured ? std::atoi(configured) : 5;
  // A fixed seed repeats the same series of delays from run to run, although the point in a save
  // where each kill lands still varies.
  std::mt19937 random(2212);
  {
    SettingsStore store(dir.Path(), log);
    store.SetInt("generation", 0);
    store.SetString("payload", PayloadOf(0));
    ASSERT_TRUE(store.Save());
  }
  int killedMidSave = 0;
  int last = 0;  // the generation in the file
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    const std::chrono::microseconds delay(std::uniform_int_distribution<int>(0, 20000)(random));
    const testing_support::KilledWriter saver = testing_support::KillWhileWriting(
        [this](const std::function<void()>& finished) {
          Logger childLog;
          childLog.SetEcho(false);
          SettingsStore store(dir.Path(), childLog);
          // Without a stored generation the child would start at -999999, far below what the
          // parent expects, so lost settings cannot pass for a fresh start.
          for (int generation = store.GetInt("generation").value_or(-1000000) + 1;; ++generation) {
            store.SetInt("generation", generation);
            store.SetString("payload", PayloadOf(generation));
            if (!store.Save()) return;
            finished();
          }
        },
        1, delay);
    ASSERT_EQ(saver.problem, "");
    ASSERT_TRUE(saver.killed) << "the saving process ended by itself with " << saver.status;
    ASSERT_GE(saver.finished, 1);  // it ran: one save finished
    const int finished = saver.finished;
    // Must be looked at before the store below opens, because opening it deletes the temporary
    // file.
    if (std::filesystem::exists(dir / "settings.json.tmp")) ++killedMidSave;

    log.ClearCaptured();
    SettingsStore store(dir.Path(), log);
    // Plain lines are allowed here, since clearing a leftover temporary file logs one.
    EXPECT_TRUE(LinesAt(LogLevel::Warning).empty() && LinesAt(LogLevel::Error).empty());
    const auto generation = store.GetInt("generation");
    ASSERT_TRUE(generation.has_value());
    // The last save reported finished, or the one after it if its rename came before its report.
    EXPECT_GE(*generation, last + finished);
    // With 10 in the file and three saves reported, 13 is the last reported one. 14 is right too
    // if the kill came between the rename and the call to finished.
    EXPECT_LE(*generation, last + finished + 1);
    EXPECT_EQ(store.GetString("payload"), PayloadOf(*generation));
    // Taken from the file and not from the count, because the next child goes on from what the
    // file holds, which may be one more than was reported.
    last = *generation;
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt-1"));
  }
  // Only recorded and printed, not checked: whether a kill lands inside a save depends on timing.
  RecordProperty("kills", kills);
  RecordProperty("killedMidSave", killedMidSave);
  std::printf("settings kill test: %d kills, %d during a save (temporary file present)\n", kills, killedMidSave);
}

TEST(PlatformSettingsFolder, DefaultFolderFollowsXdgConfigHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_CONFIG_HOME counts as unset, and the folder under HOME is used
  // instead.
  const Case cases[] = {
      {"/xdg/config", "/home/farmer", "/xdg/config/pigfarm"},
      {nullptr, "/home/farmer", "/home/farmer/.config/pigfarm"},
      {"", "/home/farmer", "/home/farmer/.config/pigfarm"},
      {"relative/config", "/home/farmer", "/home/farmer/.config/pigfarm"},
  };
  for (const Case& c : cases) {
    // Unset and empty are different cases in the table, and setenv cannot take a null value, so
    // null goes to unsetenv.
    if (c.xdg) {
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(SettingsStore::DefaultDirectory(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST_F(PlatformSettings, CreatesAMissingFolderAndWritesOnlyChanges) {
  // Two missing levels, so opening the store must create the parents as well.
  const auto nested = dir / "a" / "b";
  SettingsStore store(nested, log);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(store.Save());  // nothing changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(nested / "settings.json"));
  // The first change makes the store dirty, and only then does Save create the file.
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(std::filesystem::exists(nested / "settings.json"));
}

}  // namespace
}  // namespace host
