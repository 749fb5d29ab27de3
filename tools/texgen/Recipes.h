#pragma once

#include <vector>

#include "tools/texgen/TextureCatalog.h"

namespace texgen {

// The catalogue by family, each in its own file.
void AddWood(std::vector<TextureRecipe>& catalog);     // wood_planks, wood_dark, bark
void AddMasonry(std::vector<TextureRecipe>& catalog);  // plaster, roof_shingles, stone
void AddGround(std::vector<TextureRecipe>& catalog);   // dirt, mud, grass, wheat, leaves
void AddMetal(std::vector<TextureRecipe>& catalog);    // corrugated_metal, iron, rust
void AddOrganic(std::vector<TextureRecipe>& catalog);  // fabric, bread_crust, stew, pig_skin, pigman_skin

}  // namespace texgen
