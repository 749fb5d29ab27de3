/*
 * Checks how ResourceFolder finds text and JSON data by a name without extension below one root
 * folder. LoadText and LoadData both return nullopt when they have nothing to give, and the log
 * tells the cases apart: silence for a missing resource, a warning for something that is not a
 * regular file, an error for bad data or a refused name. Names must be plain relative paths, and
 * links may not lead out of the root.
 */
#include "host/platform/ResourceFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/platform/Logger.h"
#include "support/TempDir.h"

namespace host {
namespace {

using ::testing::HasSubstr;
using testing_support::TempDir;
using testing_support::WriteFile;

class PlatformResources : public ::testing::Test {
 protected:
  // The folder object is built before the root exists on disk, as the directory is created only in
  // the body. The members are initialised in the order of declaration, so root and log must stay
  // ahead of folder.
  PlatformResources() : root(dir / "Resources"), folder(root, log) {
    log.SetEcho(false);
    log.SetCapture(true);
    std::filesystem::create_directories(root);
  }

  TempDir dir;
  std::filesystem::path root;
  Logger log;
  ResourceFolder folder;
};

TEST_F(PlatformResources, LoadsTextByNameWithoutExtension) {
  // The first three bytes are a UTF-8 byte order mark, which must not appear in the loaded text.
  WriteFile(root / "Translation_Key.txt", "\xEF\xBB\xBFStart\nQuit\n");
  WriteFile(root / "lists/Days.csv", "1,2,3\n");
  WriteFile(root / "Both.txt", "from txt");
  WriteFile(root / "Both.json", "{\"from\": \"json\"}");
  WriteFile(root / "Only.json", "{\"from\": \"json\"}");

  EXPECT_EQ(folder.LoadText("Translation_Key"), "Start\nQuit\n");
  EXPECT_EQ(folder.LoadText("lists/Days"), "1,2,3\n");
  // When both files exist, the .txt file wins over the .json file.
  EXPECT_EQ(folder.LoadText("Both"), "from txt");
  EXPECT_EQ(folder.LoadText("Only"), "{\"from\": \"json\"}");
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(PlatformResources, LoadsDataAssets) {
  // The JSON parse depends on the byte order mark being handled here too.
  WriteFile(root / "Translation_Assets.json", "\xEF\xBB\xBF{\"items\": [\"Pig\", \"Note\"]}");
  const auto data = folder.LoadData("Translation_Assets");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(*data, nlohmann::json::parse(R"({"items": ["Pig", "Note"]})"));
}

TEST_F(PlatformResources, MissingResourceIsAbsentWithoutLogLines) {
  EXPECT_EQ(folder.LoadText("Nothing"), std::nullopt);
  EXPECT_EQ(folder.LoadData("Nothing"), std::nullopt);
  // A root that does not exist counts as a missing resource as well, not as an error.
  EXPECT_EQ(ResourceFolder(dir / "missing-root", log).LoadText("Nothing"), std::nullopt);
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(PlatformResources, FolderOrFifoReadsAsMissingWithAWarning) {
  std::filesystem::create_directories(root / "Folder.txt");
  // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has to
  // be found out without such a wait.
  ASSERT_EQ(::mkfifo((root / "Pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(folder.LoadText("Folder"), std::nullopt);
  EXPECT_EQ(folder.LoadData("Pipe"), std::nullopt);  // and does not wait for a writer
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_THAT(lines[0].text, HasSubstr("Folder.txt' is not a regular file (a folder)"));
  EXPECT_THAT(lines[1].text, HasSubstr("Pipe.json' is not a regular file"));
}

TEST_F(PlatformResources, BadJsonNamesTheFileAndPlace) {
  WriteFile(root / "Broken.json", "{\n  \"items\": [1, 2,,]\n}\n");
  EXPECT_EQ(folder.LoadData("Broken"), std::nullopt);
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_THAT(lines[0].text, HasSubstr("Broken.json"));
  // Column 18 is the second of the two commas: the bracket is at 12, the 1 at 13, the 2 at 16 and
  // the first comma at 17.
  EXPECT_THAT(lines[0].text, HasSubstr("line 2, column 18"));
}

TEST_F(PlatformResources, DeepOrOutOfRangeDataIsRefusedNamingTheFileAndPlace) {
  // The brackets start at column 11 and the object is level 1, so the 128th bracket, at column 10
  // + 128 = 138, is the first one at level 129.
  WriteFile(root / "Deep.json", "{\"items\": " + std::string(100000, '[') + "}");
  WriteFile(root / "Huge.json", "{\"items\": [\n  {\"asset\": \"a\", \"scale\": 1e400}]}");
  EXPECT_EQ(folder.LoadData("Deep"), std::nullopt);
  EXPECT_EQ(folder.LoadData("Huge"), std::nullopt);
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0].text, HasSubstr("Deep.json': nested deeper than 128 levels at line 1, column 138"));
  EXPECT_THAT(lines[1].text,
              HasSubstr("Huge.json': the number 1e400 at line 2, column 27 is beyond the range of double"));
}

TEST_F(PlatformResources, RefusesNamesThatLeaveTheFolder) {
  // These files lie beside the root, not in it, so a name that got out would find real text and
  // the test would notice.
  WriteFile(dir / "secret.txt", "outside");
  WriteFile(dir / "private/secret.txt", "outside");
  // Gives "./a/b" and "a//b" a real file to point at: they are refused for their form, although
  // they would stay inside.
  WriteFile(root / "a/b.txt", "inside");
  // LoadData needs its own target and link, since the .txt ones would not show what it does with a
  // .json file.
  WriteFile(dir / "secret.json", "{}");
  std::filesystem::create_symlink(dir / "secret.txt", root / "escape.txt");
  std::filesystem::create_symlink(dir / "secret.json", root / "escape.json");
  std::filesystem::create_symlink(dir / "private", root / "link");
  std::filesystem::create_directory_symlink(root / "a", root / "alias");

  // The name with a NUL is built with its length, or it would shrink to "a". LoadData must refuse
  // "link/secret" too, although no private/secret.json is written.
  const std::string refused[] = {
      "",
      (dir / "secret").string(),  // absolute
      "../secret",
      "a/../../secret",
      "a/../b",
      "./a/b",
      "a//b",
      "a/",
      "a\\b",
      std::string("a\0b", 3),
      "escape",       // file links pointing outside
      "link/secret",  // a folder link pointing outside
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    log.ClearCaptured();
    EXPECT_EQ(folder.LoadText(name), std::nullopt);
    EXPECT_EQ(folder.LoadData(name), std::nullopt);
    const auto lines = log.Captured();
    // One line from LoadText and one from LoadData. A name treated as merely missing would log
    // nothing and fail here.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_THAT(lines[0].text, HasSubstr("refused"));
  }
  // A link that stays inside is fine.
  EXPECT_EQ(folder.LoadText("alias/b"), "inside");
}

}  // namespace
}  // namespace host
