#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/render/RenderQuality.h"

namespace app {

// The drawing quality of a window run and why: the command line's for the run, else the saved
// setting "Quality", else the renderer's default (low in software, high on a graphics card).
struct QualityChoice {
  host::RenderQuality quality = host::RenderQuality::Low;
  std::string reason;   // "--quality", "setting Quality" or "default for <renderer>"
  std::string problem;  // a saved value that is not a level (then ignored), else empty
};

QualityChoice ChooseQuality(std::optional<host::RenderQuality> commandLine, std::optional<std::string> saved,
                            std::string_view renderer);

}  // namespace app
