/*
 * Hands the engine to the input services in a fixed order and turns a mapping file's load failure
 * into a log entry and false.
 */
#include "host/input/InputServices.h"

#include "host/Engine.h"
#include "host/platform/Logger.h"

namespace host {

InputServices::InputServices(Logger& log) : log_(log), actionMaps_(devices_, log), mapping_(devices_, log) {}

InputServices::~InputServices() = default;

void InputServices::Attach(Engine& engine) {
  devices_.Attach(engine);
  actionMaps_.Attach(engine);
  mapping_.Attach(engine);
}

bool InputServices::LoadMapping(const std::filesystem::path& path) {
  try {
    mapping_.LoadFile(path);
    return true;
  } catch (const std::exception& error) {
    log_.Error(error.what());
    return false;
  }
}

void InputServices::FeedScript(InputScript script) {
  // The lambda reads script_ when it is called, so the old source goes first; otherwise two
  // sources would feed the new script.
  if (scriptSource_) devices_.Remove(scriptSource_);
  script_ = std::make_unique<InputScript>(std::move(script));
  scriptSource_ = devices_.AddSource([this](InputDevices& devices) { script_->Feed(devices.Now(), devices); });
}

}  // namespace host
