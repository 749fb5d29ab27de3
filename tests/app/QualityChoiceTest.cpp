/*
 * Checks how the render quality is picked, from the names of the levels through the default for a
 * renderer to the final choice between command line, saved setting and default. The tests work on
 * plain values and need no window or graphics context. The two larger ones walk tables of cases
 * and print the renderer when the level is wrong, so a new rule is covered by adding a row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/QualityChoice.h"
#include "host/render/RenderQuality.h"

namespace {

using host::RenderQuality;

// Each level's name must parse back to the same level. Parsing is exact: capitals, blanks at
// either end and the empty string are refused.
TEST(RenderQuality, NamesReadBackAndNothingElseIsALevel) {
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
    EXPECT_EQ(host::ParseRenderQuality(host::RenderQualityName(quality)), quality);
  for (const char* bad : {"", "LOW", "ultra", " high", "medium "}) EXPECT_FALSE(host::ParseRenderQuality(bad)) << bad;
}

TEST(RenderQuality, SoftwareRenderersGetLowAndGraphicsCardsHigh) {
  struct Case {
    const char* renderer;
    RenderQuality expected;
  };
  // The renderer is recognised by words inside a longer string. "LLVM" alone must not count as
  // software, since it stands in the llvmpipe name and also in that of the Radeon card, which gets
  // High.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low},
      {"softpipe", RenderQuality::Low},
      {"Software Rasterizer", RenderQuality::Low},
      {"Mesa X11 swrast", RenderQuality::Low},
      {"Google SwiftShader", RenderQuality::Low},
      {"GDI Generic", RenderQuality::Low},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", RenderQuality::High},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::High},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderQuality::High},
  };
  for (const Case& c : cases) EXPECT_EQ(host::DefaultRenderQuality(c.renderer), c.expected) << c.renderer;
}

TEST(QualityChoice, TheCommandLineWinsThenTheSavedSettingThenTheRenderer) {
  struct Case {
    std::optional<RenderQuality> commandLine;
    std::optional<std::string> saved;
    const char* renderer;
    RenderQuality expected;
    std::string reason;
    bool problem;
  };
  // The reason names the source that won: the option, the setting, or the renderer the default was
  // taken from.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low,
       "default for llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {std::nullopt, std::nullopt, "AMD Radeon RX 6600", RenderQuality::High, "default for AMD Radeon RX 6600", false},
      {std::nullopt, "medium", "llvmpipe", RenderQuality::Medium, "setting Quality", false},
      {std::nullopt, "low", "AMD Radeon RX 6600", RenderQuality::Low, "setting Quality", false},
      {RenderQuality::High, "low", "llvmpipe", RenderQuality::High, "--quality", false},
      {RenderQuality::Low, std::nullopt, "AMD Radeon RX 6600", RenderQuality::Low, "--quality", false},
      // A saved value that is no level is reported and passed over.
      {std::nullopt, "ultra", "AMD Radeon RX 6600", RenderQuality::High, "default for AMD Radeon RX 6600", true},
      {RenderQuality::Medium, "ultra", "llvmpipe", RenderQuality::Medium, "--quality", true},
  };
  for (const Case& c : cases) {
    const app::QualityChoice choice = app::ChooseQuality(c.commandLine, c.saved, c.renderer);
    EXPECT_EQ(choice.quality, c.expected) << c.renderer << " " << c.saved.value_or("-");
    EXPECT_EQ(choice.reason, c.reason);
    // The problem is separate from the choice. In the last row the command line decides, yet the
    // bad saved value is still reported; where the saved value is good or absent, the problem must
    // be empty.
    EXPECT_EQ(!choice.problem.empty(), c.problem) << choice.problem;
    if (c.problem) {
      EXPECT_NE(choice.problem.find("ultra"), std::string::npos) << choice.problem;
    }
  }
}

}  // namespace
