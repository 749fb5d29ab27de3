#include <cmath>

#include "tools/texgen/Courses.h"
#include "tools/texgen/Noise.h"
#include "tools/texgen/Recipes.h"

namespace texgen {

namespace {

struct BoardLook {
  Rgb light, dark, weathered, gap;
  int rows;          // boards over the texture's height
  int piecesPerRow;  // butt joints per row
  float gapPixels;
  int size;
};

// Boards running along u: grain streaks, a knot here and there, dark gaps and butt joints with nails.
Texel Boards(float u, float v, std::uint32_t seed, const BoardLook& look) {
  const float pixel = 1.0f / look.size;
  const Piece board = PieceAt(u, v, {look.rows, look.piecesPerRow, false, 0.5f}, seed);
  const float tone = 0.3f + 0.4f * Hash01(static_cast<int>(board.id & 0xffff), 3, seed);
  const float weathering = Hash01(static_cast<int>(board.id & 0xffff), 5, seed) * 0.7f;
  // Grain: long streaks along the board, waving a little.
  const int across = look.size / 32;  // grain cells scale with the board's length in texels
  const float wave = PerlinNoise(u, v, across / 2, look.rows * 2, seed + 1) * 2.5f;
  const float rings = 0.5f + 0.5f * std::sin((v * look.rows * 7.0f + wave + tone * 9.0f) * 6.2831853f);
  const float streaks = FractalNoise(u, v, across / 2, look.rows * 16, 3, seed + 2);
  float grain = Clamp01(0.55f * rings + 0.45f * (0.5f + streaks));
  // A knot: a dark eye with rings pushed round it.
  const Cell knot = WorleyNoise(u, v, across * 3 / 4, look.rows * 2, seed + 3);
  const bool hasKnot = (knot.id & 7u) == 0;
  const float knotShade = hasKnot ? SmoothStep(0.22f, 0.05f, knot.nearest) : 0.0f;
  Rgb wood = Mix(look.dark, look.light, 0.25f + 0.5f * tone);
  wood = Mix(wood, look.dark, grain * 0.45f + knotShade * 0.6f);
  wood = Mix(wood, look.weathered, weathering * 0.5f * (0.6f + 0.4f * ValueNoise(u, v, 8, 32, seed + 4)));
  // Fine speckle: texels that show.
  wood = wood * (0.93f + 0.14f * Hash01(static_cast<int>(u * look.size), static_cast<int>(v * look.size), seed + 5));
  // Gaps between rows and butt joints, with a shadowed rim.
  const float gap = SmoothStep(look.gapPixels * pixel, 0.0f, board.fromEdge);
  const float joint = SmoothStep(0.9f * pixel, 0.0f, board.fromCut);
  const float rim = SmoothStep(3.0f * pixel, look.gapPixels * pixel, board.fromEdge) * 0.25f;
  // Two nails near each end of a board.
  const float nailAlong = board.fromCut - 4.0f * pixel;
  const float nailAcross = std::abs(board.across - 0.5f) - 0.28f;
  const float nail = SmoothStep(1.6f * pixel, 0.6f * pixel, std::hypot(nailAlong, nailAcross / look.rows)) *
                     (look.piecesPerRow > 0 ? 1.0f : 0.0f);
  Rgb color = Mix(wood, look.dark, rim);
  color = Mix(color, look.gap, std::max(gap, joint));
  color = Mix(color, Rgb::Hex(0x3a3430), nail * 0.85f);
  const float height = (1.0f - std::max(gap, joint)) * (0.85f + 0.1f * (1.0f - grain) - 0.1f * knotShade) - nail * 0.2f;
  return {color, height};
}

}  // namespace

void AddWood(std::vector<TextureRecipe>& catalog) {
  catalog.push_back({"textures/wood_planks", "weathered boards for walls, doors and fences (2 m a side)", 256, true,
                     [](float u, float v, std::uint32_t seed) {
                       return Boards(u, v, seed,
                                     {Rgb::Hex(0xbaa07e), Rgb::Hex(0x7a624a), Rgb::Hex(0xa29e94), Rgb::Hex(0x2a2119), 8,
                                      1, 1.6f, 256});
                     }});
  catalog.push_back(
      {"textures/wood_dark", "dark oiled wood for furniture", 128, false, [](float u, float v, std::uint32_t seed) {
         return Boards(
             u, v, seed,
             {Rgb::Hex(0xa8805e), Rgb::Hex(0x624630), Rgb::Hex(0x86705c), Rgb::Hex(0x2a1d13), 4, 1, 1.0f, 128});
       }});
  catalog.push_back(
      {"textures/bark", "furrowed bark of old trees", 128, false, [](float u, float v, std::uint32_t seed) {
         // Ridges run up the trunk (along v): cells stretched tall, split by deep furrows.
         const Cell ridge = WorleyNoise(u, v, 10, 3, seed);
         const float furrow = SmoothStep(0.02f, 0.2f, ridge.second - ridge.nearest);
         const float fibres = FractalNoise(u, v, 32, 4, 3, seed + 1);
         const float lichen = SmoothStep(0.25f, 0.55f, FractalNoise(u, v, 4, 4, 3, seed + 2));
         Rgb bark = Mix(Rgb::Hex(0x3e3226), Rgb::Hex(0x9a8872), furrow * (0.7f + 0.3f * fibres));
         bark = Mix(bark, Rgb::Hex(0x6e7248), lichen * furrow * 0.55f);
         return Texel{bark, furrow * (0.8f + 0.2f * fibres)};
       }});
}

}  // namespace texgen
