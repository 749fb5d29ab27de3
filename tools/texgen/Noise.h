#pragma once

#include <cstdint>

namespace texgen {

// Noise that tiles: every function takes a point (u, v) of the unit square and a lattice of
// cellsX x cellsY cells over it, wrapping at the square's edges, so an image sampled over [0, 1)
// repeats without a seam. The same seed gives the same values on every run.

// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
// Hash(x, y, seed) as a number in [0, 1).
float Hash01(int x, int y, std::uint32_t seed);
// A seed made from a text (FNV-1a), so each texture's numbers depend only on its name.
std::uint32_t SeedFrom(const char* text);

// Smoothly interpolated random values at the lattice points: 0..1.
float ValueNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed);
// Gradient noise: about -1..1, zero at the lattice points.
float PerlinNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed);
// Sum of `octaves` layers of gradient noise, each with twice the cells and half the weight of the
// one before: about -1..1.
float FractalNoise(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed);

// Cellular noise: one random point in each cell; distances are in cells.
struct Cell {
  float nearest = 0.0f;  // distance to the nearest point
  float second = 0.0f;   // distance to the second nearest (second - nearest: 0 on a cell border)
  std::uint32_t id = 0;  // a random number of the nearest point's cell
};
Cell WorleyNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed);

}  // namespace texgen
