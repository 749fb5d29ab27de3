#include "tools/icongen/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace icongen {

namespace {

struct Colour {
  float r, g, b, a;
};

Colour Mix(Colour under, Colour over, float coverage) {
  const float a = over.a * coverage;
  return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a,
          under.a + (1.0f - under.a) * a};
}

Colour Lerp(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distances (negative inside) in unit coordinates, y down.
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
  return (k - 1.0f) * std::min(rx, ry);
}

float RoundedSquare(float x, float y, float half, float radius) {
  const float qx = std::abs(x - 0.5f) - half + radius;
  const float qy = std::abs(y - 0.5f) - half + radius;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A triangle's distance sign only (inside or not), with its edges softened by the sampling.
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  const float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

Colour Sample(float x, float y) {
  Colour out{0, 0, 0, 0};
  if (RoundedSquare(x, y, 0.47f, 0.12f) > 0) return out;

  // Night sky, darker at the top, a reddish fog low down.
  const Colour top{0.05f, 0.06f, 0.09f, 1}, fog{0.30f, 0.18f, 0.16f, 1};
  out = Lerp(top, fog, std::clamp((y - 0.15f) / 0.85f, 0.0f, 1.0f));
  // The moon and its halo.
  const float moon = Circle(x, y, 0.72f, 0.24f, 0.11f);
  out = Mix(out, {0.55f, 0.55f, 0.45f, 1}, std::clamp(0.35f - std::max(moon, 0.0f) * 3.0f, 0.0f, 0.35f));
  if (moon < 0) out = Mix(out, {0.86f, 0.84f, 0.70f, 1}, 1);

  // The pig's head: ears, face, snout.
  const Colour skin{0.74f, 0.55f, 0.52f, 1}, shade{0.24f, 0.13f, 0.14f, 1}, dark{0.06f, 0.02f, 0.03f, 1};
  if (InTriangle(x, y, 0.20f, 0.40f, 0.26f, 0.18f, 0.42f, 0.34f) ||
      InTriangle(x, y, 0.80f, 0.40f, 0.74f, 0.18f, 0.58f, 0.34f))
    out = Mix(out, shade, 1);
  const float face = Ellipse(x, y, 0.50f, 0.60f, 0.32f, 0.29f);
  if (face < 0) {
    // Lit from the moon's side (upper right), in shadow towards the lower left.
    const float light = std::clamp(0.45f + (x - 0.5f) * 1.4f - (y - 0.6f) * 1.4f, 0.0f, 1.0f);
    out = Mix(out, Lerp(shade, skin, light), 1);
  }
  // Eyes: dark hollows with a red glint.
  for (float ex : {0.38f, 0.62f}) {
    if (Ellipse(x, y, ex, 0.52f, 0.055f, 0.045f) < 0) out = Mix(out, dark, 1);
    if (Circle(x, y, ex + 0.012f, 0.515f, 0.016f) < 0) out = Mix(out, {0.85f, 0.08f, 0.06f, 1}, 1);
  }
  // Snout with its nostrils.
  if (Ellipse(x, y, 0.50f, 0.70f, 0.14f, 0.09f) < 0)
    out = Mix(
        out, Lerp({0.36f, 0.20f, 0.21f, 1}, {0.66f, 0.40f, 0.40f, 1}, std::clamp(0.5f + (x - 0.5f) * 2.5f, 0.0f, 1.0f)),
        1);
  for (float nx : {0.45f, 0.55f})
    if (Ellipse(x, y, nx, 0.70f, 0.025f, 0.04f) < 0) out = Mix(out, dark, 1);
  // The pen's fence in front, black against the fog.
  const Colour fence{0.03f, 0.03f, 0.04f, 1};
  const bool rail = y > 0.86f && y < 0.91f;
  bool post = false;
  for (float px : {0.14f, 0.38f, 0.62f, 0.86f}) post = post || (std::abs(x - px) < 0.035f && y > 0.79f);
  if (rail || post) out = Mix(out, fence, 1);
  return out;
}

}  // namespace

std::vector<std::uint8_t> IconPainter::Paint(int size) {
  constexpr int kSamples = 4;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = Sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          // Premultiplied while averaging, so transparent samples add no colour.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      const size_t at = (static_cast<size_t>(py) * size + px) * 4;
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      pixels[at + 0] = byte(a > 0 ? r / a : 0);
      pixels[at + 1] = byte(a > 0 ? g / a : 0);
      pixels[at + 2] = byte(a > 0 ? b / a : 0);
      pixels[at + 3] = byte(a / (kSamples * kSamples));
    }
  return pixels;
}

}  // namespace icongen
