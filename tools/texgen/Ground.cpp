/*
 * Adds five ground and plant recipes to the catalog. Each is a function that works out one texel
 * from u, v and a seed and keeps nothing between calls. Layers are mixed over a base colour in
 * turn, later ones covering earlier ones, and much the same layers set the height returned beside
 * the colour. Different offsets on the seed keep the layers from following one another's pattern.
 */
#include <cmath>

#include "tools/texgen/Noise.h"
#include "tools/texgen/Recipes.h"

namespace texgen {

void AddGround(std::vector<TextureRecipe>& catalog) {
  catalog.push_back({"textures/dirt", "packed earth with pebbles, for the yard and the roads", 256, false,
                     [](float u, float v, std::uint32_t seed) {
                       const float earth = FractalNoise(u, v, 4, 4, 5, seed);
                       const Cell pebble = WorleyNoise(u, v, 32, 32, seed + 1);
                       // The low three bits of the id are all zero for about one cell in eight;
                       // only those cells hold a pebble.
                       const bool isPebble = (pebble.id & 7u) == 0;
                       const float stone = isPebble ? SmoothStep(0.3f, 0.2f, pebble.nearest) * 0.7f : 0.0f;
                       // The factor matches the 256 given to the recipe, so grit is one value per
                       // texel and not a smooth noise.
                       const float grit = Hash01(static_cast<int>(u * 256), static_cast<int>(v * 256), seed + 2);
                       Rgb dirt = Mix(Rgb::Hex(0x6e5a44), Rgb::Hex(0x9a8468), Clamp01(0.5f + earth));
                       dirt = dirt * (0.9f + 0.2f * grit);
                       // Hashed from the pebble's id, so the whole pebble has one shade. The mask
                       // keeps the number small and positive for the int parameter.
                       const float shade = Hash01(static_cast<int>(pebble.id & 0xffff), 1, seed);
                       dirt = Mix(dirt, Mix(Rgb::Hex(0x7c766a), Rgb::Hex(0x9e9686), shade), stone);
                       return Texel{dirt, 0.4f + 0.2f * earth + 0.3f * stone};
                     }});
  catalog.push_back(
      {"textures/mud", "wet trodden mud for the pig pen", 256, false, [](float u, float v, std::uint32_t seed) {
         const float churn = FractalNoise(u, v, 5, 5, 5, seed);
         // Puddles: smooth dark hollows.
         const float puddle = SmoothStep(0.12f, 0.3f, FractalNoise(u, v, 3, 3, 3, seed + 1));
         // Hoof dents: small dark ovals.
         const Cell dent = WorleyNoise(u, v, 16, 16, seed + 2);
         // About a quarter of the 256 cells get a dent, full within 0.15 of a cell from the point
         // and gone at 0.3.
         const float hoof = (dent.id & 3u) == 0 ? SmoothStep(0.3f, 0.15f, dent.nearest) : 0.0f;
         Rgb mud = Mix(Rgb::Hex(0x5e4834), Rgb::Hex(0x947a5a), Clamp01(0.5f + churn * 1.3f));
         mud = Mix(mud, Rgb::Hex(0x3e3024), puddle * 0.6f);
         mud = Mix(mud, Rgb::Hex(0x30251b), hoof * 0.6f);
         // Puddles and dents lower the height as well as darkening the colour, so the two must use
         // the same masks.
         return Texel{mud, 0.5f + 0.3f * churn - 0.3f * puddle - 0.2f * hoof};
       }});
  catalog.push_back(
      {"textures/grass", "short rough grass with dry patches", 256, false, [](float u, float v, std::uint32_t seed) {
         const float patch = FractalNoise(u, v, 5, 5, 4, seed);
         // Blades: thin streaks at random slants, one texel wide.
         const float blades =
             FractalNoise(u, v, 128, 32, 2, seed + 1) * 0.5f + FractalNoise(u, v, 32, 128, 2, seed + 2) * 0.5f;
         const float speck = Hash01(static_cast<int>(u * 256), static_cast<int>(v * 256), seed + 3);
         Rgb grass = Mix(Rgb::Hex(0x5a6838), Rgb::Hex(0x8a9254), Clamp01(0.5f + blades * 1.1f));
         // Noise below 0.1 adds no dry colour, which leaves separate patches instead of an even
         // tint.
         grass = Mix(grass, Rgb::Hex(0x8e8050), SmoothStep(0.1f, 0.4f, patch) * 0.7f);
         // The hash is spread evenly over 0..1, so about one texel in ten is darkened.
         grass = Mix(grass, Rgb::Hex(0x3a3f24), speck > 0.9f ? 0.35f : 0.0f);
         return Texel{grass, 0.5f + 0.4f * blades};
       }});
  catalog.push_back(
      {"textures/wheat", "ripe wheat stalks and ears", 128, false, [](float u, float v, std::uint32_t seed) {
         // Stalks run up (along v): narrow columns of varying tone with darker edges.
         const float column = u * 32.0f + PerlinNoise(u, v, 4, 2, seed) * 0.6f;
         const int stalk = static_cast<int>(std::floor(column));
         const float across = column - std::floor(column);
         // Columns 0 and 32 are one stalk met at both borders, and the noise can push the column
         // below 0, so the number is wrapped before it is hashed.
         const float tone = Hash01(((stalk % 32) + 32) % 32, 1, seed);
         const float edge = std::abs(across - 0.5f) * 2.0f;
         const float ear = SmoothStep(0.45f, 0.65f, ValueNoise(u, v, 32, 12, seed + 1));
         Rgb wheat = Mix(Rgb::Hex(0x9a7a40), Rgb::Hex(0xd0b070), tone);
         // Squaring keeps the dark tone near the stalk's border: the mix is 0.7 there but only
         // 0.175 halfway out.
         wheat = Mix(wheat, Rgb::Hex(0x6a5028), edge * edge * 0.7f);
         wheat = Mix(wheat, Rgb::Hex(0xb08848), ear * 0.5f);
         return Texel{wheat, 1.0f - edge * 0.6f};
       }});
  catalog.push_back(
      {"textures/leaves", "clumped dark leaves and hedge", 128, false, [](float u, float v, std::uint32_t seed) {
         // Leaves: pointed ovals at random angles, two or three to a cell of a 12 x 12
         // lattice; where they overlap, the one with the highest random depth shows.
         constexpr int kCells = 12;
         const float x = u * kCells, y = v * kCells;
         const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
         float best = -1.0f, shade = 0.0f, tone = 0.0f;
         // One cell to each side is enough: no point of a leaf lies further from its centre than
         // its length, which stays below 0.85 of a cell. Longer leaves would be cut off at cell
         // borders unless this range grew too.
         for (int j = cy - 1; j <= cy + 1; ++j)
           for (int i = cx - 1; i <= cx + 1; ++i)
             for (int k = 0; k < 3; ++k) {
               const int wi = ((i % kCells) + kCells) % kCells, wj = ((j % kCells) + kCells) % kCells;
               // Steps of 17 keep the offsets up to 6 used below from running into those of the
               // cell's next leaf.
               const std::uint32_t leafSeed = seed + 17u * static_cast<std::uint32_t>(k);
               // The hash takes the wrapped cell but the position the unwrapped one, so a leaf
               // hanging over the border is drawn alike on both sides.
               const float px = i + Hash01(wi, wj, leafSeed), py = j + Hash01(wi, wj, leafSeed ^ 0x5bd1e995u);
               const float angle = Hash01(wi, wj, leafSeed + 3) * 3.14159265f;
               const float dx = x - px, dy = y - py;
               const float along = dx * std::cos(angle) + dy * std::sin(angle);
               const float across = -dx * std::sin(angle) + dy * std::cos(angle);
               const float length = 0.55f + 0.3f * Hash01(wi, wj, leafSeed + 4);
               // A pointed oval: narrower towards both tips.
               const float t = along / length;
               // A leaf of length 0.7 has a half-width of 0.294 in the middle and 0.22 halfway to
               // a tip.
               const float width = 0.42f * length * std::max(0.0f, 1.0f - t * t);
               // This also guards the division by width below: a point that passes has |across| <
               // width, so width is above 0.
               if (std::abs(t) >= 1.0f || std::abs(across) >= width) continue;
               const float depth = Hash01(wi, wj, leafSeed + 5);
               // `best` starts at -1 and depths are at least 0, so the first leaf that covers the
               // point is always taken.
               if (depth <= best) continue;
               best = depth;
               tone = Hash01(wi, wj, leafSeed + 6);
               // Lit along one side of the midrib, darker at the rim.
               const float rim = std::abs(across) / width;
               shade = (across > 0.0f ? 1.0f : 0.8f) * (1.0f - 0.35f * rim * rim) *
                       (std::abs(across) < 0.03f ? 0.8f : 1.0f);
             }
         if (best < 0.0f) return Texel{Rgb::Hex(0x303c20), 0.0f};  // the dark inside of the clump
         Rgb green = Mix(Rgb::Hex(0x5e6e38), Rgb::Hex(0xa2b25a), tone);
         green = Mix(green, Rgb::Hex(0xa89448), tone > 0.85f ? 0.5f : 0.0f);  // a few dry ones
         // The winning depth sets both light and height: 0.5 gives a brightness of 0.9 and a
         // height of 0.65, so upper leaves look brighter.
         return Texel{green * (0.8f + 0.2f * best) * shade, 0.3f + 0.7f * best};
       }});
}

}  // namespace texgen
