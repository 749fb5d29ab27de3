/*
 * Checks which addresses AddressOpener accepts and how it starts a launcher program for them. The
 * fixture writes a small shell script that stands in for the launcher and leaves its arguments in
 * a file, so a test can see exactly what was passed. Open starts the script as a child process and
 * returns before it is done, so the tests poll for the record and for the child to be gone.
 * Refusals and failures are read from the logger's captured lines.
 */
#include "host/platform/AddressOpener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "host/platform/Logger.h"
#include "support/TempDir.h"

namespace host {
namespace {

using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Waits (up to a generous bound, so a broken launch fails instead of hanging) until `done` holds.
template <typename Done>
bool WaitFor(Done done) {
  // 3000 rounds of 10 ms make a limit of about 30 seconds. The condition is tried once more after
  // the last sleep.
  for (int i = 0; i < 3000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// True once this process has no child left, running or unreaped (does not reap anything itself).
bool NoChildren() {
  siginfo_t info{};
  // WNOWAIT leaves a finished child waitable, so this check cannot do the reaping that the tests
  // expect of AddressOpener. With WNOHANG a child that is still running gives 0, not an error, so
  // only ECHILD means that none is left.
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
}

class PlatformAddress : public ::testing::Test {
 protected:
  PlatformAddress() {
    log.SetEcho(false);
    log.SetCapture(true);
    // Records its arguments, NUL-separated, then moves the record into place in one step.
    WriteFile(launcher, "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > '" + (dir / "argv.tmp").string() + "'\nmv '" +
                            (dir / "argv.tmp").string() + "' '" + record.string() + "'\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
  }

  // Must stay the first member: launcher and record are built from it, and members are initialised
  // in the order of declaration.
  TempDir dir;
  std::filesystem::path launcher = dir / "launcher.sh";
  std::filesystem::path record = dir / "argv";
  Logger log;
};

TEST_F(PlatformAddress, RefusesAnythingButPlainWebAddresses) {
  // The string with an embedded NUL needs its length, 21, given: 19 characters up to the slash,
  // the NUL and the x. Without it the text would end at the NUL and be an acceptable address.
  const std::string refused[] = {
      "",
      "-http://example.com",
      "--help",
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "example.com",
      "//example.com",
      "http:example.com",
      "http://",
      "https:///path",
      "http://exa mple.com",
      "http://example.com/\tx",
      "http://example.com/\nx",
      "http://example.com/\x7f",
      std::string("http://example.com/\0x", 21),
      "http://例子.com",
      "http://-oProxyCommand=x/",
      "https://-/",
      "http://user@example.com/",
      "https://good.example@evil.example/",
      "http://:80/",
      "http://.example.com/",
      "http://exa_mple.com/",
      "http://example.com:http/",
      "http://example.com:99999/",
      "http://example.com:/",
      "http://[::1/",
      "http://[evil]/",
      "http://[::1]x/",
  };
  AddressOpener opener(launcher.string(), log);
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    // Cleared for each address, so that the count below means exactly one warning per refusal.
    log.ClearCaptured();
    EXPECT_FALSE(opener.Open(url));
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
  }
  EXPECT_TRUE(NoChildren());
  // NoChildren would also hold after a launcher that had run and been reaped; the missing record
  // rules that out.
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(PlatformAddress, StartsTheLauncherWithTheAddressAsItsOnlyArgument) {
  const std::string accepted[] = {
      "https://example.itch.io/pig-farm",
      "HTTP://Example.com",
      "https://x.com/search?q=pig&f=live;$(touch${IFS}/tmp/x)`id`|cat>y'\"*",
      "http://127.0.0.1:8080/path",
      "https://[2001:db8::1]:443/",
      "https://example.com?q=a@b",
      "https://example.com#top",
  };
  AddressOpener opener(launcher.string(), log);
  for (const std::string& url : accepted) {
    SCOPED_TRACE(url);
    // A record left from the previous address would end the wait below at once and be compared
    // with the wrong address.
    std::filesystem::remove(record);
    ASSERT_TRUE(opener.Open(url));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }));
    // The script writes the argument count first, so the 1 proves that the address was not split
    // into several arguments.
    EXPECT_EQ(ReadFile(record), std::string("1") + '\0' + url + '\0');
    // The finished launcher is reaped without anyone waiting for it.
    EXPECT_TRUE(WaitFor(NoChildren));
  }
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(PlatformAddress, RecordOnlyLogsTheRequestAndStartsNothing) {
  AddressOpener opener(launcher.string(), log);
  opener.SetRecordOnly(true);
  EXPECT_TRUE(opener.Open("https://example.itch.io/pig-farm"));
  EXPECT_FALSE(opener.Open("http://-x/"));  // still checked
  EXPECT_EQ(opener.Recorded(), (std::vector<std::string>{"https://example.itch.io/pig-farm"}));
  const auto lines = log.Captured();
  // One line for the recorded request and one for the refused address.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Plain);
  EXPECT_THAT(lines[0].text, HasSubstr("\"https://example.itch.io/pig-farm\" requested; not opened"));
  // Gives a launcher started by mistake time to write its record; checking at once could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_TRUE(NoChildren());
}

TEST_F(PlatformAddress, MissingLauncherIsAWarning) {
  AddressOpener opener((dir / "no-such-program").string(), log);
  // The failed start is known by the time Open returns, so the result can be checked without
  // waiting.
  EXPECT_FALSE(opener.Open("https://example.com"));
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_THAT(lines[0].text, HasSubstr("no-such-program"));
}

}  // namespace
}  // namespace host
