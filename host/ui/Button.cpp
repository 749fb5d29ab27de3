/*
 * Registers the button type and carries out clicks.
 */
#include "host/ui/Button.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::Button, "Button") {
  type.Base<host::Selectable>().Field("onClick", &host::Button::onClick).Method("Click", &host::Button::Click);
}

namespace host {

bool Button::Click() {
  // Pointer clicks pass this test too, since OnPointerClick() calls Click(); a refused click
  // reaches neither list.
  if (!CanUse()) return false;
  onClick.Invoke(GetEngine().Log());
  listeners_.Invoke(GetEngine().Log(), "Button.onClick on '" + GetOwner().name + "'");
  return true;
}

}  // namespace host
