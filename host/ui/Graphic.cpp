/*
 * Registers the abstract drawable base and multiplies its colour by the tint.
 */
#include "host/ui/Graphic.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::Graphic, "Graphic") {
  type.Base<host::Component>()
      .Abstract()
      .Field("color", &host::Graphic::color)
      .Field("raycastTarget", &host::Graphic::raycastTarget);
}

namespace host {

// Alpha multiplies too: 0.8 under a 0.5 tint draws at 0.4.
Color Graphic::DisplayColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace host
