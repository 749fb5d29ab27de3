/*
 * Adds three metal recipes that share one rust layer. Each works out its bare metal first, then
 * hands it to Rusted with an amount taken from its own noise, so the recipe decides where rust
 * lies and Rusted how it looks. Rusted gets a seed offset the recipe has not used, which keeps the
 * flakes independent of the patches.
 */
#include <cmath>

#include "tools/texgen/Noise.h"
#include "tools/texgen/Recipes.h"

namespace texgen {

namespace {

// Patches of rust: orange-brown flakes, darker pits.
Rgb Rusted(Rgb metal, float amount, float u, float v, std::uint32_t seed) {
  const float flakes = FractalNoise(u, v, 16, 16, 3, seed);
  Rgb rust = Mix(Rgb::Hex(0x7e4626), Rgb::Hex(0xb07444), Clamp01(0.5f + flakes * 1.4f));
  rust = Mix(rust, Rgb::Hex(0x3a2218), SmoothStep(0.3f, 0.5f, flakes) * 0.6f);
  // The amount may lie outside 0..1: the rust recipe passes 0.7 + depth, so a depth of 0.4 gives
  // 1.1 and is held at 1.
  return Mix(metal, rust, Clamp01(amount));
}

}  // namespace

void AddMetal(std::vector<TextureRecipe>& catalog) {
  catalog.push_back({"textures/corrugated_metal", "corrugated sheet with rust runs", 128, false,
                     [](float u, float v, std::uint32_t seed) {
                       // Ridges along v; rust runs down from the crests and gathers in streaks.
                       const float wave = 0.5f + 0.5f * std::sin(u * 16.0f * 6.2831853f);
                       // Many cells across u and only two along v stretch the noise into streaks
                       // that follow the ridges. A whole number of ridges, 16, likewise lets the
                       // sheet tile.
                       const float runs = FractalNoise(u, v, 24, 2, 3, seed);
                       const float patches = FractalNoise(u, v, 3, 3, 3, seed + 1);
                       Rgb metal = Mix(Rgb::Hex(0x5c6266), Rgb::Hex(0x9aa0a0), 0.25f + 0.6f * wave);
                       // The runs weigh less than the patches, so streaks mostly extend or break
                       // up rusty areas. The factor 0.85 lets some metal show through everywhere.
                       metal = Rusted(metal, SmoothStep(0.0f, 0.5f, patches + runs * 0.6f) * 0.85f, u, v, seed + 2);
                       return Texel{metal, wave};
                     }});
  catalog.push_back(
      {"textures/iron", "dark worn iron for tools and fittings", 64, false, [](float u, float v, std::uint32_t seed) {
         const float wear = FractalNoise(u, v, 4, 4, 4, seed);
         const float scratch = SmoothStep(0.4f, 0.5f, FractalNoise(u, v, 16, 2, 2, seed + 1));
         Rgb iron = Mix(Rgb::Hex(0x4e4e52), Rgb::Hex(0x86868a), Clamp01(0.5f + wear));
         iron = Mix(iron, Rgb::Hex(0x8a8a88), scratch * 0.5f);
         iron = Rusted(iron, SmoothStep(0.3f, 0.6f, wear) * 0.5f, u, v, seed + 2);
         return Texel{iron, 0.5f + 0.2f * wear};
       }});
  catalog.push_back(
      {"textures/rust", "metal eaten through by rust", 128, false, [](float u, float v, std::uint32_t seed) {
         const float depth = FractalNoise(u, v, 6, 6, 4, seed);
         const Rgb metal = Mix(Rgb::Hex(0x5a5450), Rgb::Hex(0x807870), Clamp01(0.5f + depth));
         return Texel{Rusted(metal, 0.7f + depth, u, v, seed + 1), 0.5f + 0.3f * depth};
       }});
}

}  // namespace texgen
