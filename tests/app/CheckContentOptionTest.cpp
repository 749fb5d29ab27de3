// --check-content takes an optional folder, which is the same as --content.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/CommandLine.h"

namespace {

// The argument after --check-content is taken as the folder unless it starts with a dash, so
// "--headless" and "-h" leave the folder unset. Naming the same folder through both options is
// accepted.
TEST(CheckContentOption, TakesAnOptionalFolder) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {{"--check-content"}, std::nullopt},
      {{"--check-content", "/srv/content"}, "/srv/content"},
      {{"--check-content=/srv/content"}, "/srv/content"},
      {{"--check-content", "--headless"}, std::nullopt},
      {{"--check-content", "-h"}, std::nullopt},
      {{"--content", "/srv/content", "--check-content"}, "/srv/content"},
      {{"--check-content", "/srv/content", "--content", "/srv/content"}, "/srv/content"},
  };
  for (const Case& c : cases) {
    const app::Options options = app::ParseCommandLine(c.arguments);
    EXPECT_TRUE(options.checkContent);
    EXPECT_EQ(options.contentDir, c.folder);
  }
}

// A clash is an error here; the later option doesn't win as it does with --fullscreen and
// --windowed.
TEST(CheckContentOption, RefusesTwoDifferentFolders) {
  EXPECT_THROW(app::ParseCommandLine({"--check-content", "/a", "--content", "/b"}), std::invalid_argument);
}

}  // namespace
