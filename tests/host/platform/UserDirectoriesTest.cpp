// The player's files go to the XDG folders, or all into one folder given on the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/platform/UserDirectories.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedVariable {
 public:
  // Keeps the pointer and not a copy of the name, so the name must outlive the object; the tests
  // here pass string literals.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    // An empty optional means the variable did not exist before, so it is removed again and not
    // left behind as an empty string.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDirectories, FollowTheXdgVariablesOrTheirDefaults) {
  struct Case {
    std::optional<std::string> config, data, state;
    std::string expectedConfig, expectedData, expectedState;
  };
  const Case cases[] = {
      {"/x/config", "/x/data", "/x/state", "/x/config/pigfarm", "/x/data/pigfarm", "/x/state/pigfarm"},
      {std::nullopt, std::nullopt, std::nullopt, "/home/farmer/.config/pigfarm", "/home/farmer/.local/share/pigfarm",
       "/home/farmer/.local/state/pigfarm"},
      // Relative values are ignored, as the rules say.
      {"config", "", "state", "/home/farmer/.config/pigfarm", "/home/farmer/.local/share/pigfarm",
       "/home/farmer/.local/state/pigfarm"},
  };
  // The defaults are built from HOME, so it is pinned for the whole test to make the expected
  // paths fixed.
  ScopedVariable home("HOME", "/home/farmer");
  for (const Case& c : cases) {
    // These live for one round only, so each row starts from the original environment and not from
    // the row before.
    ScopedVariable config("XDG_CONFIG_HOME", c.config), data("XDG_DATA_HOME", c.data), state("XDG_STATE_HOME", c.state);
    const host::UserDirectories dirs = host::UserDirectories::FromEnvironment();
    EXPECT_EQ(dirs.config, c.expectedConfig);
    EXPECT_EQ(dirs.data, c.expectedData);
    EXPECT_EQ(dirs.state, c.expectedState);
  }
}

TEST(UserDirectories, ScreenshotsAndTheLogHaveTheirOwnPlaces) {
  ScopedVariable home("HOME", "/home/farmer");
  // Both are cleared so that the paths come from HOME, whatever the machine running the test has
  // set.
  ScopedVariable data("XDG_DATA_HOME", std::nullopt), state("XDG_STATE_HOME", std::nullopt);
  const host::UserDirectories dirs = host::UserDirectories::FromEnvironment();
  EXPECT_EQ(dirs.Screenshots(), "/home/farmer/.local/share/pigfarm/screenshots");
  EXPECT_EQ(dirs.LastRunLog(), "/home/farmer/.local/state/pigfarm/last-run.log");

  // A folder given explicitly is used as it stands, with no pigfarm folder added below it.
  const host::UserDirectories one = host::UserDirectories::InOneFolder("/tmp/run");
  EXPECT_EQ(one.config, "/tmp/run");
  EXPECT_EQ(one.Screenshots(), "/tmp/run/screenshots");
  EXPECT_EQ(one.LastRunLog(), "/tmp/run/last-run.log");
}

}  // namespace
