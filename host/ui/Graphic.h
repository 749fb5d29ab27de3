#pragma once

#include "host/Color.h"
#include "host/Component.h"

namespace host {

// Base of the UI elements that draw something (Image, Text) and so can be hit by the pointer.
// Drawn in `color` times the tint its button or slider gives it for its state (white otherwise).
class Graphic : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Takes pointer hits (and so blocks the elements under it); false lets them through.
  bool raycastTarget = true;

  // The colour as drawn: `color` times the tint.
  Color DisplayColor() const;
  const Color& Tint() const { return tint_; }
  // Set by the Selectable whose target graphic this is.
  void SetTint(const Color& tint) { tint_ = tint; }

 private:
  Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace host
