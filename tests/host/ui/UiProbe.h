#pragma once

#include <string>
#include <vector>

#include "host/Component.h"

namespace ui_testing {

// Records the calls scene callback lists make to it.
class UiProbe : public host::Component {
 public:
  std::vector<std::string> calls;

  void Ping() { calls.push_back("ping"); }
  void Take(float value) { calls.push_back("take " + std::to_string(static_cast<int>(value))); }
};

}  // namespace ui_testing
