/*
 * Keeps the window's focus state and raises an event only on a change, so repeated reports stay
 * silent.
 */
#include "host/platform/AppFocus.h"

#include "host/Engine.h"

namespace host {

void AppFocus::Attach(Engine& engine) { engine.AttachService<AppFocus>(this); }

void AppFocus::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (focused)
    focusGained.Raise();
  else
    focusLost.Raise();
}

}  // namespace host
