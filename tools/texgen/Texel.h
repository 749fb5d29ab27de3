#pragma once

#include <algorithm>
#include <cstdint>

namespace texgen {

// A colour in sRGB, each channel 0..1 (as a colour picker shows it).
struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;

  // From 0xRRGGBB.
  static constexpr Rgb Hex(std::uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f};
  }
  friend Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
  friend Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
  friend Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
  friend Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
};

// One point of a surface: its colour and its height (0..1, for the normal map; higher is nearer).
struct Texel {
  Rgb color;
  float height = 0.5f;
};

inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace texgen
