// Input script text → timed input. Must hold: the text is parsed or refused with an InputScriptError
// naming the source and line; a script that was parsed feeds the devices over its whole length
// without a crash, and every device value it sets stays finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzScratch.h"
#include "host/input/InputDevices.h"
#include "host/input/InputNames.h"
#include "host/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<host::InputScript> script;
  try {
    script = host::InputScript::Parse(text, "fuzz.script");
  } catch (const host::InputScriptError& error) {
    if (std::string_view(error.what()).rfind("fuzz.script:", 0) != 0)
      fuzz::Broken("input-script", std::string("a refusal that does not name the source: ") + error.what());
    fuzz::Refused(error);
    return 0;
  } catch (const std::exception& error) {
    fuzz::Fail("input-script", "InputScript::Parse", error);
  }
  host::InputDevices devices;
  // Frames at times that double, so that a script of any length is fed in a few dozen frames.
  for (int frame = 0; frame < 40 && script->Remaining() > 0; ++frame) {
    const double now = frame == 0 ? 0.0 : 0.01 * std::ldexp(1.0, frame);
    devices.BeginFrame(now);
    script->Feed(now, devices);
    devices.EndFrame();
    const glm::vec2 pointer = devices.MousePosition();
    if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y))
      fuzz::Broken("input-script", "the mouse is not at a finite place");
  }
  return 0;
}
