/*
 * Picks the drawing quality by precedence and puts the reason into words. The saved text is parsed
 * even when the command line decides, so an unusable setting still fills `problem`.
 */
#include "app/QualityChoice.h"

namespace app {

QualityChoice ChooseQuality(std::optional<host::RenderQuality> commandLine, std::optional<std::string> saved,
                            std::string_view renderer) {
  QualityChoice choice;
  std::optional<host::RenderQuality> fromSetting = saved ? host::ParseRenderQuality(*saved) : std::nullopt;
  if (saved && !fromSetting)
    choice.problem = "the setting Quality is '" + *saved + "', not low, medium or high; it is ignored";
  if (commandLine) {
    choice.quality = *commandLine;
    choice.reason = "--quality";
  } else if (fromSetting) {
    choice.quality = *fromSetting;
    choice.reason = "setting Quality";
  } else {
    choice.quality = host::DefaultRenderQuality(renderer);
    // The name is replaced when empty, so the reason still reads as a whole phrase.
    choice.reason = "default for " + std::string(renderer.empty() ? "an unnamed renderer" : renderer);
  }
  return choice;
}

}  // namespace app
