#include "host/platform/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/TempDir.h"

namespace host {
namespace {

using host::testing::ReadFile;
using host::testing::TempDir;
using host::testing::WriteFile;
using ::testing::HasSubstr;

class PlatformSettings : public ::testing::Test {
 protected:
  PlatformSettings() {
    log.SetEcho(false);
    log.SetCapture(true);
  }

  std::filesystem::path File() const { return dir / "settings.json"; }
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
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(PlatformSettings, ReadsOfAnotherTypeConvertOnlyIntToFloat) {
  SettingsStore store(dir.Path(), log);
  store.SetInt("i", 7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "12");

  EXPECT_EQ(store.GetFloat("i"), 7.0f);
  EXPECT_EQ(store.GetInt("f"), std::nullopt);
  EXPECT_EQ(store.GetString("f"), std::nullopt);
  EXPECT_EQ(store.GetInt("s"), std::nullopt);
  EXPECT_EQ(store.GetFloat("s"), std::nullopt);
  EXPECT_EQ(store.GetString("i"), std::nullopt);
  EXPECT_EQ(store.GetInt("missing"), std::nullopt);
  for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store.Has(key)) << key;
  EXPECT_FALSE(store.Has("missing"));

  store.SetString("i", "now a string");
  EXPECT_EQ(store.GetInt("i"), std::nullopt);
  EXPECT_EQ(store.GetString("i"), "now a string");

  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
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
  EXPECT_FALSE(store.Delete("Font"));
  store.DeleteAll();

  std::vector<std::string> lines;
  for (const auto& event : events.Captured()) lines.push_back(event.dump());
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
    log.ClearCaptured();

    SettingsStore store(dir.Path(), log);
    EXPECT_FALSE(store.Has("a"));
    const auto aside = dir / ("settings.json.corrupt-" + std::to_string(n));
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile(aside), text);
    EXPECT_FALSE(std::filesystem::exists(File()));
    const auto warnings = LinesAt(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0].text, HasSubstr(File().string()));
    EXPECT_THAT(warnings[0].text, HasSubstr(aside.string()));

    // The store works normally afterwards.
    store.SetInt("a", n);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(dir.Path(), log).GetInt("a"), n);
  }
  // Earlier copies were never overwritten.
  EXPECT_EQ(ReadFile(dir / "settings.json.corrupt-1"), unusable[0]);
}

TEST_F(PlatformSettings, NamesTheLineAndColumnOfBadJson) {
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
  const std::string saved = ReadFile(File());
  // A folder where the temporary file must go makes the save fail (even for root).
  std::filesystem::create_directory(dir / "settings.json.tmp");

  SettingsStore store(dir.Path(), log);
  store.SetInt("HasKnowledge", 0);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Dirty());
  const auto errors = LinesAt(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].text, HasSubstr((dir / "settings.json.tmp").string()));
  EXPECT_EQ(ReadFile(File()), saved);

  std::filesystem::remove(dir / "settings.json.tmp");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(dir.Path(), log).GetInt("HasKnowledge"), 0);
}

TEST_F(PlatformSettings, LeftoverPartialTemporaryFileIsIgnored) {
  {
    SettingsStore store(dir.Path(), log);
    store.SetFloat("MasterVolume", 42.0f);
    ASSERT_TRUE(store.Save());
  }
  // What a save cut off before its rename leaves behind.
  WriteFile(dir / "settings.json.tmp", "{\n  \"version\": 1,\n  \"values\": {\n    \"MasterVol");

  SettingsStore store(dir.Path(), log);
  EXPECT_EQ(store.GetFloat("MasterVolume"), 42.0f);
  EXPECT_TRUE(log.Captured().empty());
  store.SetFloat("MasterVolume", 43.0f);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
  EXPECT_EQ(SettingsStore(dir.Path(), log).GetFloat("MasterVolume"), 43.0f);
}

TEST_F(PlatformSettings, SaveKilledAtAnyMomentLeavesAWholeFile) {
  {
    SettingsStore store(dir.Path(), log);
    store.SetInt("generation", 0);
    store.SetString("payload", std::string(100000, 'a'));
    ASSERT_TRUE(store.Save());
  }
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Saves bigger and bigger generations until killed; reports each finished save.
    ::close(pipeFds[0]);
    Logger childLog;
    childLog.SetEcho(false);
    SettingsStore store(dir.Path(), childLog);
    for (int generation = 1;; ++generation) {
      store.SetInt("generation", generation);
      store.SetString("payload", std::string(100000 + generation, static_cast<char>('a' + generation % 26)));
      if (!store.Save()) ::_exit(2);
      const char done = 1;
      if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
    }
  }
  ::close(pipeFds[1]);
  char done = 0;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself with " << status;
  ::close(pipeFds[0]);

  SettingsStore store(dir.Path(), log);
  EXPECT_TRUE(log.Captured().empty());
  const auto generation = store.GetInt("generation");
  ASSERT_TRUE(generation.has_value());
  EXPECT_GE(*generation, 5);
  EXPECT_EQ(store.GetString("payload"),
            std::string(100000 + *generation, static_cast<char>('a' + *generation % 26)));
}

TEST(PlatformSettingsFolder, DefaultFolderFollowsXdgConfigHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/config", "/home/farmer", "/xdg/config/pigfarm"},
      {nullptr, "/home/farmer", "/home/farmer/.config/pigfarm"},
      {"", "/home/farmer", "/home/farmer/.config/pigfarm"},
      {"relative/config", "/home/farmer", "/home/farmer/.config/pigfarm"},
  };
  for (const Case& c : cases) {
    if (c.xdg) {
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(SettingsStore::DefaultDirectory(), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST_F(PlatformSettings, CreatesAMissingFolderAndWritesOnlyChanges) {
  const auto nested = dir / "a" / "b";
  SettingsStore store(nested, log);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(store.Save());  // nothing changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(nested / "settings.json"));
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(std::filesystem::exists(nested / "settings.json"));
}

}  // namespace
}  // namespace host
