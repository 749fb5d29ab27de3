// The input configuration → the input-mapping service or the action maps. A document with "maps" or
// "name" goes to ActionMapService::Load (action assets), any other to InputMappingService::Configure
// (content/input/mapping.json); text that is not JSON is refused by both the same way, so it stops at
// the parse. Must hold: each reads its document or refuses it with its own error; a configuration
// that was read runs a few frames of pressed keys, moved mouse and tilted sticks, and every axis of
// the mapping stays finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzScratch.h"
#include "host/input/ActionMapService.h"
#include "host/input/InputActionAsset.h"
#include "host/input/InputDevices.h"
#include "host/input/InputMappingPlayer.h"
#include "host/input/InputMappingService.h"
#include "host/input/InputNames.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/Logger.h"

namespace {

// One frame with everything pressed or moved that a configuration is likely to name.
void Frame(host::InputDevices& devices, int frame) {
  devices.BeginFrame(frame / 60.0);
  const bool down = frame % 2 == 0;
  for (const char* name : {"w", "a", "space", "e", "escape", "leftShift"})
    if (const auto key = host::KeyFromName(name)) devices.SetKey(*key, down);
  devices.SetMouseButton(host::MouseButton::Left, down);
  devices.MoveMouseTo({frame * 37.0f, frame * 11.0f});
  devices.AddScroll({0.0f, down ? 1.0f : -1.0f});
  devices.SetGamepadAxis(host::GamepadAxis::LeftStickX, down ? 1.0f : -0.3f);
  devices.SetGamepadAxis(host::GamepadAxis::RightTrigger, down ? 0.9f : 0.0f);
  devices.SetJoystickStick({down ? -1.0f : 0.5f, 0.25f});
  devices.EndFrame();
}

void RunMapping(const nlohmann::json& document, host::Logger& log) {
  host::InputDevices devices;
  host::InputMappingService mapping(devices, log);
  try {
    mapping.Configure(document, "mapping.json");
  } catch (const host::InputMappingError& error) {
    fuzz::Refused(error);
    return;
  } catch (const std::exception& error) {
    fuzz::Fail("input-mapping", "InputMappingService::Configure", error);
  }
  for (int frame = 0; frame < 4; ++frame) {
    Frame(devices, frame);
    mapping.Update(1.0f / 60);
    for (int id = 0; id < 4; ++id) {
      const host::InputMappingPlayer* player = mapping.GetPlayer(id);
      if (!player || !document.contains("actions") || !document["actions"].is_array()) continue;
      for (const nlohmann::json& action : document["actions"]) {
        const std::string& name = action["name"].get_ref<const std::string&>();
        if (!std::isfinite(player->GetAxis(name))) fuzz::Broken("input-mapping", "action '" + name + "' is not finite");
        (void)player->GetButtonDown(name);
      }
    }
  }
}

void RunActionMaps(std::string_view text, host::Logger& log) {
  host::InputDevices devices;
  host::ActionMapService service(devices, log);
  std::unique_ptr<host::InputActionAsset> asset;
  try {
    asset = service.Load(text, "actions.json");
  } catch (const host::InputActionAssetError& error) {
    fuzz::Refused(error);
    return;
  } catch (const std::exception& error) {
    fuzz::Fail("input-mapping", "ActionMapService::Load", error);
  }
  asset->Enable();
  for (int frame = 0; frame < 4; ++frame) {
    Frame(devices, frame);
    service.Update();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::Logger log;
  log.SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const std::optional<nlohmann::json> document = host::JsonDocument::Parse(text, problem);
  if (!document) return 0;
  if (document->is_object() && (document->contains("maps") || document->contains("name")))
    RunActionMaps(text, log);
  else
    RunMapping(*document, log);
  return 0;
}
