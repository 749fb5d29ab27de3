#pragma once

#include <string>
#include <vector>

namespace host {

// A control scheme of an action asset: a binding group and the devices it is made for.
struct InputControlScheme {
  struct DeviceRequirement {
    std::string devicePath;  // "<Keyboard>"
    bool isOptional = false;
    bool isOR = false;
  };

  std::string name;
  std::string bindingGroup;
  std::vector<DeviceRequirement> devices;
};

}  // namespace host
