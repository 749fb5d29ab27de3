#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  app::Options options = app::ParseCommandLine({"--headless", "--scene", "Game", "--seconds=2.5", "--frames",
                                                "90", "--seed", "7", "--data-dir", "/tmp/x", "--events=-",
                                                "--step", "0.02", "--content", "c"});
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scene, "Game");
  EXPECT_EQ(options.seconds, 2.5);
  EXPECT_EQ(options.frames, 90);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.dataDir, "/tmp/x");
  EXPECT_EQ(options.events, "-");
  EXPECT_DOUBLE_EQ(options.step, 0.02);
  EXPECT_EQ(options.contentDir, "c");
}

TEST(CommandLine, RefusesBadInputWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--seconds"}, {"--seconds", "soon"}, {"--frames", "-3"}, {"--seed", "x"},
      {"--step", "0"}, {"--headless=yes"},  {"--colour"},       {"Game"}};
  for (const auto& arguments : bad) EXPECT_THROW(app::ParseCommandLine(arguments), std::invalid_argument);
}

TEST(CommandLine, HelpMentionsEveryOption) {
  std::string help = app::HelpText();
  for (const char* flag : {"--help", "--version", "--headless", "--scene", "--seconds", "--frames", "--seed",
                           "--data-dir", "--content", "--events", "--step"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
