/*
 * Checks that FileReader::Read returns the bytes of regular files up to a size limit and otherwise
 * gives a reason. Folders, pipes and devices are refused by their kind, since reading them could
 * block or never end.
 */
#include "host/platform/FileReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"

namespace host {
namespace {

using ::testing::HasSubstr;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(FileReader, ReadsOnlyRegularFilesWithinTheLimit) {
  TempDir dir;
  WriteFile(dir / "small.txt", "hello");
  // One byte over the limit of 100 passed below.
  WriteFile(dir / "big.txt", std::string(101, 'x'));
  std::filesystem::create_directory(dir / "folder.txt");
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);  // opening it for reading would wait for a writer
  struct Case {
    std::string name;
    std::string problem;  // empty: read
  };
  const Case cases[] = {
      {"small.txt", ""},
      {"big.txt", "is larger than 100 bytes (101 bytes)"},
      {"folder.txt", "is not a regular file (a folder)"},
      {"fifo.txt", "is not a regular file (a FIFO)"},
      {"missing.txt", "cannot be opened (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh strings for each case, so the check that bytes is empty after a failure cannot see an
    // earlier file's text.
    std::string bytes, problem;
    const bool read = FileReader::Read(dir / c.name, bytes, problem, 100);
    EXPECT_EQ(read, c.problem.empty());
    if (read) {
      EXPECT_EQ(bytes, "hello");
    } else {
      EXPECT_THAT(problem, HasSubstr(c.problem));
      EXPECT_TRUE(bytes.empty());
    }
  }
  // /dev/zero never ends: refused at once.
  std::string bytes, problem;
  // No limit is passed here, so the default one applies.
  EXPECT_FALSE(FileReader::Read("/dev/zero", bytes, problem));
  EXPECT_THAT(problem, HasSubstr("(a character device)"));
}

}  // namespace
}  // namespace host
