#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <stb_image.h>

#include "host/AssetStore.h"
#include "support/NameList.h"
#include "support/TempDir.h"
#include "tools/texgen/TextureCatalog.h"

namespace {

using testing_support::ReadFile;

double Luminance(const std::uint8_t* p) { return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0; }

// Mean difference of the colours of pixel columns x0 and x1 (or rows, with `rows`), in levels 0..255.
double LineStep(const texgen::Picture& picture, int a, int b, bool rows) {
  double sum = 0.0;
  const int n = rows ? picture.width : picture.height;
  for (int i = 0; i < n; ++i) {
    const int ax = rows ? i : a, ay = rows ? a : i, bx = rows ? i : b, by = rows ? b : i;
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(ay) * picture.width + ax) * 4];
    const std::uint8_t* q = &picture.rgba[(static_cast<std::size_t>(by) * picture.width + bx) * 4];
    for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
  }
  return sum / (n * 3.0);
}

// The names other parts of the game use for their materials.
const std::set<std::string> kPromised = {"textures/wood_planks",
                                         "textures/wood_dark",
                                         "textures/plaster",
                                         "textures/roof_shingles",
                                         "textures/corrugated_metal",
                                         "textures/dirt",
                                         "textures/mud",
                                         "textures/grass",
                                         "textures/wheat",
                                         "textures/stone",
                                         "textures/fabric",
                                         "textures/iron",
                                         "textures/rust",
                                         "textures/bread_crust",
                                         "textures/stew",
                                         "textures/pig_skin",
                                         "textures/pigman_skin",
                                         "textures/bark",
                                         "textures/leaves",
                                         "textures/wood_planks_n",
                                         "textures/stone_n",
                                         "textures/roof_shingles_n"};

TEST(TexGen, CatalogueMatchesTheBuildsListAndKeepsEveryPromisedName) {
  const std::set<std::string> listed = testing_support::ReadNameList(PIGFARM_TEXTURE_NAMES_FILE);
  std::set<std::string> made;
  for (const std::string& name : texgen::OutputNames()) {
    EXPECT_TRUE(made.insert(name).second) << "twice: " << name;
    EXPECT_TRUE(host::AssetStore::IsPlainName(name)) << name;
  }
  EXPECT_EQ(listed, made) << "run pigfarm_texgen --list > tools/texgen/TextureNames.txt (keeping its comment line)";
  for (const std::string& name : kPromised) EXPECT_TRUE(made.count(name)) << name;
  for (const texgen::TextureRecipe& recipe : texgen::Catalog()) {
    EXPECT_FALSE(recipe.description.empty()) << recipe.name;
    EXPECT_TRUE(recipe.size >= 64 && recipe.size <= 256 && (recipe.size & (recipe.size - 1)) == 0) << recipe.name;
  }
}

// Painted twice, every image has the same bytes, and those of the build's run; the files load as
// images of the recipe's size.
TEST(TexGen, PaintsTheSameBytesOnEveryRun) {
  for (const texgen::TextureRecipe& recipe : texgen::Catalog()) {
    SCOPED_TRACE(recipe.name);
    const std::string color = texgen::EncodePng(texgen::PaintColor(recipe));
    EXPECT_EQ(color, texgen::EncodePng(texgen::PaintColor(recipe)));
    const std::filesystem::path built = std::filesystem::path(PIGFARM_GENERATED_CONTENT_DIR) / (recipe.name + ".png");
    EXPECT_TRUE(color == ReadFile(built)) << "differs from " << built;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(built.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr) << built;
    stbi_image_free(data);
    EXPECT_EQ(w, recipe.size);
    EXPECT_EQ(h, recipe.size);
    if (recipe.normalMap) {
      const std::string normals = texgen::EncodePng(texgen::PaintNormals(recipe));
      EXPECT_EQ(normals, texgen::EncodePng(texgen::PaintNormals(recipe)));
      EXPECT_TRUE(normals == ReadFile(std::filesystem::path(PIGFARM_GENERATED_CONTENT_DIR) / (recipe.name + "_n.png")));
    }
  }
}

// Across the border (last column to first, last row to first) an image changes no more than it
// does between neighbouring columns or rows: repeated, it shows no seam.
TEST(TexGen, EveryImageTilesWithoutASeam) {
  for (const texgen::TextureRecipe& recipe : texgen::Catalog()) {
    for (bool normals : {false, true}) {
      if (normals && !recipe.normalMap) continue;
      SCOPED_TRACE(recipe.name + (normals ? "_n" : ""));
      const texgen::Picture picture = normals ? texgen::PaintNormals(recipe) : texgen::PaintColor(recipe);
      const int n = picture.width;
      for (bool rows : {false, true}) {
        double inside = 0.0, worst = 0.0;
        for (int i = 0; i + 1 < n; ++i) {
          const double step = LineStep(picture, i, i + 1, rows);
          inside += step;
          worst = std::max(worst, step);
        }
        inside /= n - 1;
        const double seam = LineStep(picture, n - 1, 0, rows);
        // A seam would stand out against the steps just before and after it; a feature lying along
        // the border (a crack, a board's joint) steps as much there as on either side.
        const double beside = std::max(LineStep(picture, n - 2, n - 1, rows), LineStep(picture, 0, 1, rows));
        EXPECT_LE(seam, std::max(inside, beside) * 1.5 + 1.0)
            << (rows ? "rows" : "columns") << ": inside " << inside << ", beside " << beside << ", worst " << worst;
      }
    }
  }
}

// Colour images sit in the middle of the brightness range (a material's colour tints them and
// light and fog do the rest) and are never one flat colour; normal maps mostly face out of the
// surface.
TEST(TexGen, ColourImagesAreMidBrightAndDetailedAndNormalMapsFaceOut) {
  for (const texgen::TextureRecipe& recipe : texgen::Catalog()) {
    SCOPED_TRACE(recipe.name);
    const texgen::Picture picture = texgen::PaintColor(recipe);
    double sum = 0.0, squares = 0.0;
    const std::size_t pixels = picture.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
      const double y = Luminance(&picture.rgba[i * 4]);
      sum += y;
      squares += y * y;
    }
    const double mean = sum / pixels;
    const double deviation = std::sqrt(std::max(0.0, squares / pixels - mean * mean));
    EXPECT_GE(mean, 0.33);
    EXPECT_LE(mean, 0.72);
    EXPECT_GE(deviation, 0.02);
    if (!recipe.normalMap) continue;
    const texgen::Picture normals = texgen::PaintNormals(recipe);
    double z = 0.0;
    for (std::size_t i = 0; i < pixels; ++i) z += normals.rgba[i * 4 + 2] / 255.0 * 2.0 - 1.0;
    EXPECT_GT(z / pixels, 0.8);
  }
}

}  // namespace
