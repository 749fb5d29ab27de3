#pragma once

namespace host {

// Where text sits in its rectangle (or, for a text mesh, which point of the text is at the object).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace host
