/*
 * Gets every random value by hashing a lattice point, so there are no tables and no state. The
 * lattice functions wrap cell numbers before hashing but measure distances from the unwrapped
 * ones; that pairing is what makes the results tile. FractalNoise stacks PerlinNoise, and the rest
 * go to the hash directly.
 */
#include "tools/texgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {

// In C++ % keeps the sign, so -1 % 4 is -1; adding n and reducing again gives 3.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Slope and curvature are 0 at t = 0 and 1, so neighbouring cells join without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  // Rotating between the two inputs keeps x and y from entering the hash alike.
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Keeps 24 bits, which a float holds exactly. Converting all 32 could round up to 1.0 and break
// the [0, 1) range.
float Hash01(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f; }

std::uint32_t SeedFrom(const char* text) {
  std::uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 the same whether char is signed or not.
  for (const char* c = text; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
  return h;
}

float ValueNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed) {
  const float x = u * cellsX, y = v * cellsY;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float tx = Fade(x - x0), ty = Fade(y - y0);
  auto at = [&](int i, int j) { return Hash01(Wrap(i, cellsX), Wrap(j, cellsY), seed); };
  return Lerp(Lerp(at(x0, y0), at(x0 + 1, y0), tx), Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

float PerlinNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed) {
  const float x = u * cellsX, y = v * cellsY;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto dot = [&](int i, int j, float dx, float dy) {
    const float angle = Hash01(Wrap(i, cellsX), Wrap(j, cellsY), seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
  };
  const float tx = Fade(fx), ty = Fade(fy);
  const float a = Lerp(dot(x0, y0, fx, fy), dot(x0 + 1, y0, fx - 1.0f, fy), tx);
  const float b = Lerp(dot(x0, y0 + 1, fx, fy - 1.0f), dot(x0 + 1, y0 + 1, fx - 1.0f, fy - 1.0f), tx);
  // With unit gradients the blend reaches about 0.707 at most; the square root of 2 stretches that
  // to about 1.
  return Lerp(a, b, ty) * 1.41421356f;
}

float FractalNoise(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int octave = 0; octave < octaves; ++octave) {
    // Doubling a whole number of cells leaves it whole, so each octave still tiles.
    sum += PerlinNoise(u, v, cellsX << octave, cellsY << octave, seed + 101u * octave) * weight;
    total += weight;
    weight *= 0.5f;
  }
  // Two octaves weigh 0.5 + 0.25 = 0.75; dividing by the total keeps the range independent of
  // their number, which must be at least 1.
  return sum / total;
}

Cell WorleyNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed) {
  const float x = u * cellsX, y = v * cellsY;
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Cell cell{1e9f, 1e9f, 0};
  // Two cells around: the second nearest point can lie that far, and missing it would leave steps
  // along the cell borders (the image's border among them).
  for (int j = cy - 2; j <= cy + 2; ++j)
    for (int i = cx - 2; i <= cx + 2; ++i) {
      const int wi = Wrap(i, cellsX), wj = Wrap(j, cellsY);
      const float px = i + Hash01(wi, wj, seed), py = j + Hash01(wi, wj, seed ^ 0x5bd1e995u);
      const float d = std::hypot(px - x, py - y);
      if (d < cell.nearest) {
        // The old nearest must move down to second before it is overwritten.
        cell.second = cell.nearest;
        cell.nearest = d;
        cell.id = Hash(wi, wj, seed ^ 0x27d4eb2fu);
      } else if (d < cell.second) {
        cell.second = d;
      }
    }
  return cell;
}

}  // namespace texgen
