/*
 * Checks that the script file can follow its option as a separate word or after an equals sign,
 * stays unset when not given, and throws when missing.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(InputScriptOption, TheCommandLineTakesAScriptFile) {
  EXPECT_EQ(app::ParseCommandLine({"--headless", "--script", "walk.txt"}).script, "walk.txt");
  EXPECT_EQ(app::ParseCommandLine({"--script=walk.txt"}).script, "walk.txt");
  EXPECT_FALSE(app::ParseCommandLine({"--headless"}).script);
  EXPECT_THROW(app::ParseCommandLine({"--script"}), std::invalid_argument);
  EXPECT_NE(app::HelpText().find("--script FILE"), std::string::npos);
}

}  // namespace
