// The last run's log is kept in a file: every line while the file is attached, a fresh file each run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/platform/LogFile.h"
#include "host/platform/Logger.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LogFile, KeepsTheLinesOfOneRunInAFolderItMakes) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir / "state/pigfarm/last-run.log";
  host::Logger log;
  log.SetEcho(false);
  {
    host::LogFile first(log, file);
    ASSERT_TRUE(first.IsOpen()) << first.Problem();
    log.Warning("the first run");
  }
  log.Info("between runs");
  {
    host::LogFile second(log, file);
    log.Error("the second run");
  }
  const std::string text = testing_support::ReadFile(file);
  EXPECT_THAT(text, HasSubstr("[error] the second run\n"));
  EXPECT_THAT(text, Not(HasSubstr("the first run")));
  EXPECT_THAT(text, Not(HasSubstr("between runs")));
}

TEST(LogFile, AFileThatCannotBeWrittenSaysWhyAndChangesNothing) {
  testing_support::TempDir dir;
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  host::LogFile file(log, dir.Path());  // a folder, not a file
  EXPECT_FALSE(file.IsOpen());
  EXPECT_THAT(file.Problem(), HasSubstr(dir.Path().string()));
  log.Info("still logged");
  EXPECT_EQ(log.Captured().size(), 1u);
}

}  // namespace
