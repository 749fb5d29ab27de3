#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Text;
}

// One line of the pause menu's controls panel: which actions it shows (action-map actions as
// "Map/Action", input-mapping action names) and the label that shows their controls. The line's own
// description is a scene text, translated like the others.
class ControlsRow : public host::Component {
 public:
  std::vector<std::string> actions;
  std::vector<std::string> mappingActions;
  host::Ref<host::Text> value;
};
