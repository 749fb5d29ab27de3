#pragma once

#include "host/Color.h"

namespace host {

// Tints of a button or slider's target graphic in each state, times `colorMultiplier`.
struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;

  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace host
