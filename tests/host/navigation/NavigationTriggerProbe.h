#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/registry/TypeBuilder.h"

namespace testing_support {

// Notes the trigger volumes its object enters and leaves ("enter:Gate").
class NavigationTriggerProbe : public host::Component {
  HOST_REFLECT(NavigationTriggerProbe)

 public:
  std::vector<std::string> moments;

  void OnTriggerEnter(host::Collider& other) override;
  void OnTriggerExit(host::Collider& other) override;
};

}  // namespace testing_support
