/*
 * Builds the recipe list once, samples each recipe's paint function pixel by pixel and stores the
 * results as PNG files. WriteAll drives the path: Catalog gives the recipes, PaintColor or
 * PaintNormals fills a Picture, EncodePng turns it into bytes in memory and WriteFile puts those
 * on disk. Both painters take the same seed from the recipe's name, so colours and relief line up.
 * OutputNames walks the catalogue as WriteAll does, so the order and the "_n" suffix must stay the
 * same in both.
 */
#include "tools/texgen/TextureCatalog.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <stb_image_write.h>

#include "tools/texgen/Noise.h"
#include "tools/texgen/Recipes.h"

namespace texgen {

namespace {

std::uint8_t Byte(float x) { return static_cast<std::uint8_t>(std::lround(Clamp01(x) * 255.0f)); }

// Heights of every pixel, sampled at the pixel centres.
std::vector<float> Heights(const TextureRecipe& recipe, std::uint32_t seed) {
  const int n = recipe.size;
  std::vector<float> heights(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      heights[static_cast<std::size_t>(y) * n + x] = recipe.paint((x + 0.5f) / n, (y + 0.5f) / n, seed).height;
  return heights;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::error_code error;
  // An existing folder is not an error here, so later images can go into the same one.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error)
    throw std::runtime_error(file.parent_path().string() + ": cannot make the folder (" + error.message() + ")");
  // Through a temporary file, so that a failed run leaves no half image.
  const std::filesystem::path partial = file.string() + ".part";
  {
    // Lives only in this block, so the file is closed before it is renamed.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(partial.string() + ": cannot write (" + std::strerror(errno) + ")");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(partial.string() + ": write failed");
  }
  // Replaces a file already there, so a repeated run overwrites its earlier images.
  std::filesystem::rename(partial, file, error);
  if (error) throw std::runtime_error(file.string() + ": cannot write (" + error.message() + ")");
}

}  // namespace

const std::vector<TextureRecipe>& Catalog() {
  // Built on the first call and constant afterwards, which keeps the pointers from FindTexture
  // valid. The order of the Add calls sets the order of the output.
  static const std::vector<TextureRecipe> catalog = [] {
    std::vector<TextureRecipe> all;
    AddWood(all);
    AddMasonry(all);
    AddGround(all);
    AddMetal(all);
    AddOrganic(all);
    return all;
  }();
  return catalog;
}

const TextureRecipe* FindTexture(const std::string& name) {
  for (const TextureRecipe& recipe : Catalog())
    if (recipe.name == name) return &recipe;
  return nullptr;
}

std::vector<std::string> OutputNames() {
  std::vector<std::string> names;
  for (const TextureRecipe& recipe : Catalog()) {
    names.push_back(recipe.name);
    if (recipe.normalMap) names.push_back(recipe.name + "_n");
  }
  return names;
}

Picture PaintColor(const TextureRecipe& recipe) {
  const std::uint32_t seed = SeedFrom(recipe.name.c_str());
  const int n = recipe.size;
  Picture picture{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Rgb c = recipe.paint((x + 0.5f) / n, (y + 0.5f) / n, seed).color;
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  return picture;
}

Picture PaintNormals(const TextureRecipe& recipe) {
  const int n = recipe.size;
  const std::vector<float> heights = Heights(recipe, SeedFrom(recipe.name.c_str()));
  // Wraps at the borders so that the normal map repeats without a seam too; adding n keeps the
  // index from going negative: for n = 128, x = -1 gives 127.
  auto at = [&](int x, int y) { return heights[static_cast<std::size_t>((y + n) % n) * n + (x + n) % n]; };
  // Heights span about a few millimetres over a texel: steep enough that edges catch the light.
  const float strength = n / 24.0f;
  Picture picture{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Slope from the two neighbours, halved as they lie two texels apart. With n = 128, a
      // difference of 0.1875 gives dx = 0.5, length 1.118 and a red byte of 70; flat ground gives
      // 128, 128, 255.
      const float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * strength;
      const float dy = (at(x, y - 1) - at(x, y + 1)) * 0.5f * strength;  // rows go down, y goes up
      // The 1 is the normal's z before scaling, so the length is never zero.
      const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = Byte(0.5f - 0.5f * dx / length);
      p[1] = Byte(0.5f - 0.5f * dy / length);
      p[2] = Byte(0.5f + 0.5f / length);
      p[3] = 255;
    }
  return picture;
}

std::string EncodePng(const Picture& picture) {
  std::string bytes;
  // Captures nothing, so that it converts to the plain function pointer stb takes; the string
  // travels through `context`.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4))
    throw std::runtime_error("cannot encode a PNG image");
  return bytes;
}

void WriteAll(const std::filesystem::path& contentDir, const std::function<void(const std::string&)>& progress) {
  for (const TextureRecipe& recipe : Catalog()) {
    // A name may hold a folder, which WriteFile creates. Progress is called after the write, so a
    // file that throws is not reported, while earlier ones stay on disk.
    WriteFile(contentDir / (recipe.name + ".png"), EncodePng(PaintColor(recipe)));
    if (progress) progress(recipe.name);
    if (recipe.normalMap) {
      WriteFile(contentDir / (recipe.name + "_n.png"), EncodePng(PaintNormals(recipe)));
      if (progress) progress(recipe.name + "_n");
    }
  }
}

}  // namespace texgen
