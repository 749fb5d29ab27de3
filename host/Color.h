#pragma once

namespace host {

// RGBA colour as scene authors pick it: r, g, b are sRGB-encoded (the renderer converts them to linear
// light to shade), a is linear coverage. Components usually in [0, 1] (brighter values are allowed).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace host
