#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/texgen/Texel.h"

namespace texgen {

// One surface the generator paints: a square image that repeats without a seam.
struct TextureRecipe {
  std::string name;         // asset name below the content folder, e.g. "textures/wood_planks"
  std::string description;  // one line on what it is
  int size = 128;           // pixels a side (a power of two)
  bool normalMap = false;   // also writes NAME_n, the normal map of its heights
  // The surface at (u, v) in [0, 1)^2 (v grows down the image, as rows are stored); `seed` comes
  // from the name. Must repeat with period 1 in both directions.
  std::function<Texel(float u, float v, std::uint32_t seed)> paint;
};

// An image as stored: rows top first, 8-bit RGBA.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Every texture of the game, in a fixed order.
const std::vector<TextureRecipe>& Catalog();
// The recipe of that asset name, or null.
const TextureRecipe* FindTexture(const std::string& name);
// Every file the catalogue writes (asset names, normal maps included), in the order written.
std::vector<std::string> OutputNames();

// The colour image of a recipe, and the normal map of its heights (x right, y up the image, z out
// of the surface, encoded as 0.5 + 0.5 n).
Picture PaintColor(const TextureRecipe& recipe);
Picture PaintNormals(const TextureRecipe& recipe);
// The PNG file bytes of a picture (the same bytes for the same picture).
std::string EncodePng(const Picture& picture);
// Writes every texture into `contentDir`/NAME.png (and NAME_n.png); `progress` (may be empty)
// hears each asset name as it is written. Throws std::runtime_error naming the file that failed.
void WriteAll(const std::filesystem::path& contentDir, const std::function<void(const std::string&)>& progress = {});

}  // namespace texgen
