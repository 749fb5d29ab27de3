/*
 * Builds plaster, shingle and stone texels by laying one layer over another. Plaster and stone
 * draw their lines where the two nearest WorleyNoise distances are almost equal, which is at a
 * cell border; shingles take their shape from PieceAt. Cracks, overlap shadows and joints are
 * mixed in last, so stains, moss and lichen cannot cover them. The masks that darken these lines
 * also lower the height there.
 */
#include <cmath>

#include "tools/texgen/Courses.h"
#include "tools/texgen/Noise.h"
#include "tools/texgen/Recipes.h"

namespace texgen {

void AddMasonry(std::vector<TextureRecipe>& catalog) {
  catalog.push_back({"textures/plaster", "old lime plaster, stained and cracked", 128, false,
                     [](float u, float v, std::uint32_t seed) {
                       const float blotch = FractalNoise(u, v, 3, 3, 4, seed);
                       const float grit = Hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), seed + 1);
                       // Hairline cracks along the borders of large cells, only where a mask lets them.
                       const Cell crack = WorleyNoise(u, v, 4, 4, seed + 2);
                       // Where this noise is under 0.1 the mask is 0, so the cracks break off
                       // instead of outlining whole cells.
                       const float mask = SmoothStep(0.1f, 0.35f, FractalNoise(u, v, 2, 2, 2, seed + 3));
                       const float line = SmoothStep(0.035f, 0.0f, crack.second - crack.nearest) * mask;
                       Rgb plaster = Mix(Rgb::Hex(0xcfc6b0), Rgb::Hex(0x9c9078), Clamp01(0.5f + blotch * 1.2f));
                       plaster = plaster * (0.95f + 0.08f * grit);
                       plaster = Mix(plaster, Rgb::Hex(0x5e5446), line * 0.8f);
                       return Texel{plaster, 0.6f + 0.2f * blotch - 0.4f * line};
                     }});
  catalog.push_back({"textures/roof_shingles", "overlapping wooden shingles with moss", 128, true,
                     [](float u, float v, std::uint32_t seed) {
                       const float pixel = 1.0f / 128;
                       // The row count must stay even: rows 7 and 0 meet at the image's border and
                       // need different shifts for the stagger to go on across it.
                       const Piece shingle = PieceAt(u, v, {8, 6, true, 0.3f}, seed);
                       const float tone = Hash01(static_cast<int>(shingle.id & 0xffff), 1, seed);
                       // Each shingle ends a little short of the row's edge, at its own length: below
                       // it shows the dark shadow of the overlap.
                       const float end = 0.8f + 0.18f * Hash01(static_cast<int>(shingle.id & 0xffff), 2, seed);
                       const bool under = shingle.across > end;
                       // Split wood: streaks down the shingle.
                       const float grain = FractalNoise(u, v, 48, 6, 3, seed + 1);
                       Rgb wood = Mix(Rgb::Hex(0x5a4e42), Rgb::Hex(0xa89684), 0.2f + 0.55f * tone + 0.35f * grain);
                       // Dividing by `end` makes each shingle run through the same fade, from 1.08
                       // at its top to 0.78 at its own lower end, whatever its length.
                       wood = wood * (1.08f - 0.3f * (shingle.across / end));
                       // `fromCut` is in units of the square, so the limits are given in texels:
                       // full dark within 0.2 of a texel, gone at 1.2.
                       const float slit = SmoothStep(1.2f * pixel, 0.2f * pixel, shingle.fromCut);
                       const float moss = SmoothStep(0.1f, 0.45f, FractalNoise(u, v, 3, 3, 4, seed + 2)) *
                                          (0.4f + 0.6f * shingle.across);
                       wood = Mix(wood, Rgb::Hex(0x5a6438), moss * 0.7f);
                       wood = Mix(wood, Rgb::Hex(0x1e1a16), under ? 0.85f : slit);
                       // The exposed part slopes down from 0.9 at the top; halfway, without slit
                       // or grain, it is 0.625. Below the end it drops to a flat 0.1.
                       const float height =
                           under ? 0.1f : 0.35f + 0.55f * (1.0f - shingle.across) - slit * 0.4f + 0.05f * grain;
                       return Texel{wood, height};
                     }});
  catalog.push_back(
      {"textures/stone", "rough grey stone with lichen", 128, true, [](float u, float v, std::uint32_t seed) {
         // Blocks of stone (cells) with chipped edges, pitted faces and lichen.
         const float wobble = FractalNoise(u, v, 6, 6, 2, seed + 5) * 0.08f;
         const Cell block = WorleyNoise(u + wobble, v - wobble, 4, 4, seed);
         // Runs the other way from the plaster's `line`: 0 in the joint and 1 on the face, which
         // is why the stone is the second colour in the last mix.
         const float joint = SmoothStep(0.03f, 0.12f, block.second - block.nearest);
         const float tone = Hash01(static_cast<int>(block.id & 0xffff), 1, seed);
         const float face = FractalNoise(u, v, 8, 8, 4, seed + 1);
         const float pits = SmoothStep(0.55f, 0.7f, ValueNoise(u, v, 48, 48, seed + 2));
         Rgb stone = Mix(Rgb::Hex(0x6a6862), Rgb::Hex(0xa29e94), 0.3f + 0.4f * tone + 0.4f * face);
         stone = Mix(stone, Rgb::Hex(0x4a4844), pits * 0.5f);
         const float lichen = SmoothStep(0.3f, 0.5f, FractalNoise(u, v, 5, 5, 3, seed + 3));
         stone = Mix(stone, Rgb::Hex(0x8a8a5a), lichen * 0.45f);
         stone = Mix(Rgb::Hex(0x2e2c28), stone, joint);
         return Texel{stone, joint * (0.75f + 0.2f * face - 0.15f * pits)};
       }});
}

}  // namespace texgen
