#pragma once

#include <functional>
#include <string>

#include "host/Engine.h"
#include "host/input/InputServices.h"
#include "host/platform/Logger.h"

// A headless world with the real input services attached, and a way to press things for one frame.
namespace testing_support {

class InputWorld {
 public:
  // With `mapping`, the input mapping is configured from that JSON text.
  explicit InputWorld(const std::string& mapping = "");

  // Runs one frame; `feed` changes the devices at its start (before the services read them).
  void Frame(std::function<void(host::InputDevices&)> feed = {});
  // The folder of this suite's scene files.
  static std::string DataDir();

  host::Logger log;
  host::InputServices input{log};
  host::Engine engine{log};

 private:
  std::function<void(host::InputDevices&)> next_;
};

}  // namespace testing_support
