// The content folder is found from the flag, the environment, beside an installed program or in the
// build tree, and a failed search names every folder it tried.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ContentLocator.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Takes the parts from the locator itself, so the folder stays complete when that list changes. A
// part with an extension, such as input/mapping.json, becomes a file holding "{}"; one without,
// such as prefabs, becomes a folder.
void MakeContent(const fs::path& dir) {
  for (const std::string& part : app::ContentLocator::RequiredParts()) {
    if (fs::path(part).has_extension())
      testing_support::WriteFile(dir / part, "{}");
    else
      fs::create_directories(dir / part);
  }
}

// Lays out a source tree and a separate folder "own", both with full content, a build tree, and an
// install prefix that has only bin. The search knows the build paths from the start; flag,
// environment and executable are left for each test to set.
class ContentLocatorTest : public ::testing::Test {
 protected:
  ContentLocatorTest() {
    MakeContent(root / "source/content");
    fs::create_directories(root / "build/content");
    fs::create_directories(root / "build/tools");
    fs::create_directories(root / "prefix/bin");
    MakeContent(root / "own");
    search.buildDir = root / "build";
    search.buildContent = root / "source/content";
    search.buildGenerated = root / "build/content";
  }
  testing_support::TempDir root;
  app::ContentSearch search;
};

TEST_F(ContentLocatorTest, TakesTheFirstUsableFolderInOrder) {
  struct Case {
    const char* name;
    bool flag, environment, installed;
    const char* executable;
    const char* expected;
    const char* source;
  };
  // Each of the first four rows takes away the source that won the row above, while the build
  // paths stay set in all of them. The last row moves the program into a subfolder of the build
  // tree, which still counts as being inside it.
  const Case cases[] = {
      {"flag over everything", true, true, true, "prefix/bin/pigfarm", "own", "--content"},
      {"variable over the installed tree", false, true, true, "prefix/bin/pigfarm", "own", "PIGFARM_CONTENT"},
      {"installed tree beside the program", false, false, true, "prefix/bin/pigfarm", "prefix/share/pigfarm",
       "installed"},
      {"build tree for its own programs", false, false, false, "build/pigfarm", "source/content", "build tree"},
      {"build tree for its tools too", false, false, false, "build/tools/pigfarm", "source/content", "build tree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An installed tree made for an earlier row must not decide a later one.
    fs::remove_all(root / "prefix/share");
    if (c.installed) MakeContent(root / "prefix/share/pigfarm");
    // A fresh copy for each row, so that a flag or environment set in one doesn't carry over to
    // the next.
    app::ContentSearch s = search;
    if (c.flag) s.flag = root / "own";
    if (c.environment) s.environment = root / "own";
    s.executable = root / c.executable;
    const app::ContentLocation found = app::ContentLocator::Find(s);
    // Both sides are made canonical because the same folder can be spelled with ".." or through a
    // symbolic link.
    EXPECT_EQ(fs::weakly_canonical(found.dir), fs::weakly_canonical(root / c.expected));
    EXPECT_EQ(found.source, c.source);
  }
}

TEST_F(ContentLocatorTest, OnlyBuildTreeProgramsReadTheGeneratedFolderApart) {
  MakeContent(root / "prefix/share/pigfarm");
  app::ContentSearch installed = search;
  installed.executable = root / "prefix/bin/pigfarm";
  // The search does name a generated folder and it exists, so the empty result comes from where
  // the program lies.
  EXPECT_TRUE(app::ContentLocator::Find(installed).generatedDir.empty());

  app::ContentSearch developer = search;
  developer.executable = root / "build/pigfarm";
  // The content now comes from the flag, yet the generated folder is still given: it depends on
  // the program being in the build tree, not on the source that won.
  developer.flag = root / "own";
  EXPECT_EQ(app::ContentLocator::Find(developer).generatedDir, root / "build/content");
}

// The source tree is complete and named in the search, but the program lies outside the build
// folder. The error must therefore mention the installed place alone.
TEST_F(ContentLocatorTest, AnInstalledProgramNeverFallsBackToTheSourceTree) {
  app::ContentSearch s = search;
  s.executable = root / "prefix/bin/pigfarm";
  // A try block instead of EXPECT_THROW, because the message is examined too. FAIL returns from
  // the test when nothing was thrown.
  try {
    app::ContentLocator::Find(s);
    FAIL() << "found content without an installed tree";
  } catch (const app::ContentNotFound& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find((root / "prefix/share/pigfarm").string() + " (installed): is not a folder"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("source/content"), std::string::npos) << message;
  }
}

TEST_F(ContentLocatorTest, AnIncompleteFolderIsNamedWithWhatItLacks) {
  // Only scenes/build.json is there, so the message has to list the other three required parts,
  // separated by commas.
  fs::create_directories(root / "half/scenes");
  testing_support::WriteFile(root / "half/scenes/build.json", "{}");
  app::ContentSearch s = search;
  s.executable = root / "build/pigfarm";
  s.flag = root / "half";
  try {
    app::ContentLocator::Find(s);
    FAIL() << "an incomplete folder was used";
  } catch (const app::ContentNotFound& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find((root / "half").string() +
                           " (--content): has no prefabs, has no Resources, has no input/mapping.json"),
              std::string::npos)
        << message;
    // A folder given by hand is the only one tried.
    EXPECT_EQ(message.find("source/content"), std::string::npos) << message;
  }
}

TEST_F(ContentLocatorTest, AFailedSearchNamesEveryFolderTried) {
  fs::remove_all(root / "source/content");
  app::ContentSearch s = search;
  s.executable = root / "build/pigfarm";
  try {
    app::ContentLocator::Find(s);
    FAIL() << "found content in an empty tree";
  } catch (const app::ContentNotFound& error) {
    const std::string message = error.what();
    // The installed place is share/pigfarm beside the program's own folder. For build/pigfarm that
    // is share/pigfarm under the root, just as prefix/bin/pigfarm leads to prefix/share/pigfarm.
    EXPECT_NE(message.find((root / "share/pigfarm").string() + " (installed)"), std::string::npos) << message;
    EXPECT_NE(message.find((root / "source/content").string() + " (build tree)"), std::string::npos) << message;
  }
}

}  // namespace
