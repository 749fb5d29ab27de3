// --check-content finds what is wrong with a content folder and says where: a broken copy of the
// shipped content reports each fault with its file and place, and the program exits with 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "app/ContentChecker.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so a text that Edit writes back differs only
// where it was replaced. A file that can't be opened reads as an empty string, not as an error;
// Edit then fails because its search text isn't found.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the first `from` in `file` by `to`; fails the test when `from` is not there.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const size_t at = text.find(from);
  // A fatal assertion leaves only Edit, so SetUp still runs to its end. The recorded failure then
  // keeps the test body from starting on content that lacks one of its faults.
  ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << text;
}

// A last line without a newline still counts: "a\nb" and "a\nb\n" both give 2, and an empty file
// gives 0.
size_t LineCount(const fs::path& file) {
  const std::string text = Read(file);
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) +
         (text.empty() || text.back() == '\n' ? 0 : 1);
}

// A copy of the shipped content with one fault of each kind.
class BrokenContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy comes first because the edits need the files in place; the shipped folder itself is
    // only read.
    fs::copy(PIGFARM_SOURCE_CONTENT_DIR, dir, fs::copy_options::recursive);
    Edit(dir / "scenes/MainMenu.json", R"("musicSource": {"ref": "musicSource"})",
         R"("musicSource": {"ref": "noSuchSource"})");
    Edit(dir / "scenes/MainMenu.json", R"("text": "Start")", R"("text": "Begin the day")");
    Edit(dir / "scenes/Game.json", R"("method": "Sleep")", R"("method": "NoSuchMethod")");
    std::ofstream(dir / "prefabs/Broken.json") << "{,";
    // The English file loses its last line.
    std::string english = Read(dir / "Resources/Translation_English.txt");
    // Starting the search at size - 2 steps over the newline that ends the file. With "a\nb\nc\n"
    // (6 bytes) it starts at 4, finds the newline at 3 and erases from 4, which leaves "a\nb\n".
    english.erase(english.rfind('\n', english.size() - 2) + 1);
    std::ofstream(dir / "Resources/Translation_English.txt", std::ios::binary) << english;
  }
  // Must stay above dir, whose initializer uses it: members are built in the order they are
  // declared.
  testing_support::TempDir root;
  fs::path dir = root / "content";
};

TEST_F(BrokenContent, EachFaultIsReportedWithItsFileAndPlace) {
  // One run has to report all the faults together. Contains looks for one matching entry, so the
  // order of the problems and further entries don't matter.
  const std::vector<app::ContentProblem> problems =
      app::ContentChecker({.dir = dir, .generatedDir = PIGFARM_GENERATED_CONTENT_DIR}).Run();
  using ::testing::AllOf;
  using ::testing::Contains;
  using ::testing::Field;
  using ::testing::HasSubstr;
  // Place and text take either a plain string, which must match exactly, or a matcher such as
  // HasSubstr.
  auto problem = [](const std::string& file, auto place, auto text) {
    return AllOf(Field(&app::ContentProblem::file, file), Field(&app::ContentProblem::place, place),
                 Field(&app::ContentProblem::text, text));
  };
  EXPECT_THAT(problems, Contains(problem("scenes/MainMenu.json", "loading",
                                         AllOf(HasSubstr("object 'menuManager'"), HasSubstr("field 'musicSource'"),
                                               HasSubstr("no object with id 'noSuchSource'")))));
  EXPECT_THAT(problems,
              Contains(problem("scenes/MainMenu.json", HasSubstr("/Label Text.text"),
                               HasSubstr("\"Begin the day\" has no line in Resources/Translation_Chinese.txt"))));
  EXPECT_THAT(problems, Contains(problem("scenes/Game.json", "loading",
                                         AllOf(HasSubstr("object 'bed'"), HasSubstr("has no method 'NoSuchMethod'")))));
  EXPECT_THAT(problems, Contains(problem("prefabs/Broken.json", "loading", HasSubstr("Broken.json"))));
  const size_t keys = LineCount(dir / "Resources/Translation_Key.txt");
  EXPECT_THAT(problems, Contains(problem("Resources/Translation_English.txt", "line " + std::to_string(keys),
                                         std::to_string(keys - 1) + " lines where Resources/Translation_Key.txt has " +
                                             std::to_string(keys))));
}

TEST_F(BrokenContent, TheProgramPrintsEachProblemAndExitsWithOne) {
  // popen hands the command to a shell, so the quotes hold paths with spaces together and 2>&1
  // brings error output into the pipe. Leak detection is off because a leak report would change
  // the exit status tested below.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + PIGFARM_EXECUTABLE +
                              "' --check-content '" + dir.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  // The output is read to its end first, since a program blocked on a full pipe would never exit.
  // pclose returns a wait status, so WIFEXITED must hold before WEXITSTATUS means anything.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("scenes/Game.json: loading: "));
  EXPECT_THAT(output, ::testing::HasSubstr("prefabs/Broken.json: loading: "));
  EXPECT_THAT(output, ::testing::HasSubstr("Resources/Translation_English.txt: line "));
  EXPECT_THAT(output, ::testing::HasSubstr("problems found"));
}

TEST(ContentCheck, AFolderWithoutContentIsOneProblem) {
  testing_support::TempDir empty;
  const std::vector<app::ContentProblem> problems = app::ContentChecker({.dir = empty.Path()}).Run();
  // Without this check an empty list would pass, as the loop below would compare nothing. Each
  // entry must name the folder itself, not a file in it.
  ASSERT_FALSE(problems.empty());
  for (const app::ContentProblem& problem : problems) EXPECT_EQ(problem.file, empty.Path().string());
}

}  // namespace
