/*
 * Builds a silent, log-capturing engine with the input services attached and feeds each frame's
 * device changes through one registered source.
 */
#include "input/InputWorld.h"

#include <nlohmann/json.hpp>

namespace testing_support {

InputWorld::InputWorld(const std::string& mapping) {
  log.SetEcho(false);
  log.SetCapture(true);
  input.Attach(engine);
  if (!mapping.empty()) input.Mapping().Configure(nlohmann::json::parse(mapping), "test mapping");
  input.Devices().AddSource([this](host::InputDevices& devices) {
    if (next_) {
      auto feed = std::move(next_);
      // A moved-from std::function has an unspecified state, so clearing it keeps the feed to one
      // frame.
      next_ = nullptr;
      feed(devices);
    }
  });
}

void InputWorld::Frame(std::function<void(host::InputDevices&)> feed) {
  next_ = std::move(feed);
  engine.Step(1.0f / 60);
}

std::string InputWorld::DataDir() { return std::string(PIGFARM_TEST_DATA_DIR) + "/../input/data"; }

}  // namespace testing_support
