/*
 * Adds cloth, food and hide recipes to the catalog. The two hides share Skin, which lays pores,
 * bristles and patches over a mottled base; the pig man's adds veins on top. The others mix their
 * own layers, ending with the stain, flour or fat that lies on the surface. Masks that shape the
 * relief, such as threads, cracks and lumps, are used again for the height.
 */
#include <cmath>

#include "tools/texgen/Noise.h"
#include "tools/texgen/Recipes.h"

namespace texgen {

namespace {

// Skin: a mottled base with pores, bristles and patches of `patch` colour.
Rgb Skin(float u, float v, std::uint32_t seed, Rgb light, Rgb dark, Rgb patch, float patchAmount) {
  const float mottle = FractalNoise(u, v, 4, 4, 4, seed);
  const float pores = ValueNoise(u, v, 64, 64, seed + 1);
  // One value per texel of a 128 grid; the test below turns about 7 in 100 of them into bristles.
  const float bristle = Hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), seed + 2);
  Rgb skin = Mix(dark, light, Clamp01(0.55f + mottle * 1.2f));
  skin = skin * (0.94f + 0.1f * pores);
  // The bristle colour comes from the caller's dark tone, so it suits either hide without a
  // further parameter.
  skin = Mix(skin, dark * 0.7f, bristle > 0.93f ? 0.5f : 0.0f);
  const float patches = SmoothStep(0.15f, 0.4f, FractalNoise(u, v, 3, 3, 3, seed + 3));
  return Mix(skin, patch, patches * patchAmount);
}

}  // namespace

void AddOrganic(std::vector<TextureRecipe>& catalog) {
  catalog.push_back(
      {"textures/fabric", "coarse stained linen for the bed", 128, false, [](float u, float v, std::uint32_t seed) {
         // Plain weave: threads over and under in a checker of 64 x 64.
         const float x = u * 64.0f, y = v * 64.0f;
         // The parity of column plus row tells which thread is on top: cell (0, 0) gives 0 and its
         // neighbours on either axis give 1.
         const int over = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) & 1;
         const float along = over ? x - std::floor(x) : y - std::floor(y);
         // Full in the middle of the cell and half at its ends, where the thread dips under the
         // next: along = 0.9 gives 0.68.
         const float thread = 1.0f - 0.5f * std::pow(std::abs(along - 0.5f) * 2.0f, 2.0f);
         // The cell counts swap with the thread's direction, so thick and thin stretches run
         // lengthwise: 8 cells along the thread and 64 across it.
         const float slub = ValueNoise(u, v, over ? 8 : 64, over ? 64 : 8, seed);
         const float stain = SmoothStep(0.2f, 0.45f, FractalNoise(u, v, 3, 3, 4, seed + 1));
         Rgb cloth = Mix(Rgb::Hex(0x8e8474), Rgb::Hex(0xcac0aa), thread * (0.7f + 0.3f * slub));
         cloth = Mix(cloth, Rgb::Hex(0x8a6a4a), stain * 0.4f);
         return Texel{cloth, thread};
       }});
  catalog.push_back({"textures/bread_crust", "baked crust with cracks and flour", 64, false,
                     [](float u, float v, std::uint32_t seed) {
                       const Cell crack = WorleyNoise(u, v, 5, 5, seed);
                       // Turns the cell borders into cracks: full where the two distances are
                       // equal, gone once they differ by 0.08.
                       const float split = SmoothStep(0.08f, 0.0f, crack.second - crack.nearest);
                       const float bake = FractalNoise(u, v, 4, 4, 3, seed + 1);
                       const float flour = SmoothStep(0.35f, 0.6f, FractalNoise(u, v, 8, 8, 2, seed + 2));
                       Rgb crust = Mix(Rgb::Hex(0x7a4a22), Rgb::Hex(0xb88048), Clamp01(0.55f + bake * 1.3f));
                       crust = Mix(crust, Rgb::Hex(0xd8c49a), split * 0.7f);
                       crust = Mix(crust, Rgb::Hex(0xd6cbb4), flour * 0.4f);
                       return Texel{crust, 0.6f - 0.4f * split + 0.2f * bake};
                     }});
  catalog.push_back(
      {"textures/stew", "brown stew with lumps of meat and root", 64, false, [](float u, float v, std::uint32_t seed) {
         const float broth = FractalNoise(u, v, 4, 4, 3, seed);
         const Cell lump = WorleyNoise(u, v, 6, 6, seed + 1);
         const float inLump = SmoothStep(0.42f, 0.3f, lump.nearest);
         // The remainder is taken while the id is still unsigned, so the index stays within 0..2
         // for the three lump colours.
         const int kind = static_cast<int>(lump.id % 3u);
         const Rgb lumps[3] = {Rgb::Hex(0x5a2a1c), Rgb::Hex(0xa88a58), Rgb::Hex(0x9a5a2a)};
         Rgb stew = Mix(Rgb::Hex(0x62402a), Rgb::Hex(0x946040), Clamp01(0.5f + broth * 1.3f));
         stew = Mix(stew, lumps[kind], inLump * 0.85f);
         // The last factor fades the fat out where a lump shows, so it floats only on the broth.
         const float fat = SmoothStep(0.35f, 0.55f, PerlinNoise(u, v, 16, 16, seed + 2)) * (1.0f - inLump);
         stew = Mix(stew, Rgb::Hex(0xa07a48), fat * 0.6f);
         return Texel{stew, 0.4f + 0.4f * inLump};
       }});
  catalog.push_back(
      {"textures/pig_skin", "pink bristly hide with dirt", 128, false, [](float u, float v, std::uint32_t seed) {
         const Rgb skin = Skin(u, v, seed, Rgb::Hex(0xd8a89a), Rgb::Hex(0xa87468), Rgb::Hex(0x6e5440), 0.55f);
         return Texel{skin, 0.5f};
       }});
  catalog.push_back({"textures/pigman_skin", "grey-pink sick hide with veins and dried blood", 128, false,
                     [](float u, float v, std::uint32_t seed) {
                       Rgb skin = Skin(u, v, seed, Rgb::Hex(0xa08680), Rgb::Hex(0x6a5450), Rgb::Hex(0x5a1e1a), 0.75f);
                       // Veins: thin dark lines along the borders of stretched cells.
                       const Cell vein = WorleyNoise(u, v, 6, 4, seed + 7);
                       const float line = SmoothStep(0.04f, 0.0f, vein.second - vein.nearest);
                       skin = Mix(skin, Rgb::Hex(0x3e2a38), line * 0.55f);
                       return Texel{skin, 0.5f - 0.2f * line};
                     }});
}

}  // namespace texgen
