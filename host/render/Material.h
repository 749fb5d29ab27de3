#pragma once

#include <string>

#include "host/Color.h"

namespace host {

// Where a material's texture coordinates come from (see docs/render.md).
enum class UvMode {
  Auto,  // Box on built-in primitives, Mesh on mesh assets
  Mesh,  // the mesh's own coordinates times the tiling (generated meshes carry them in metres)
  Box,   // the object-space position times the object's world scale and the tiling, projected
         // along the axis the surface faces most: constant texel density at any size
};

// How a surface looks: a base colour (alpha below 1 blends) that tints an optional texture, a
// colour it glows with regardless of light, an optional normal map, how often the texture repeats
// per metre, how rough it is (1: no highlight; lower gives a highlight from the lights) and where its
// texture coordinates come from. Textures are named like assets ("textures/wood_planks", below a
// content folder, without extension). A plain value: mesh renderers hold their own copy.
struct Material {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::string texture;
  std::string normalMap;
  float tiling = 1.0f;     // repeats per metre (Box) or per unit of the mesh's coordinates (Mesh); above 0
  float roughness = 1.0f;  // 0..1
  UvMode uvMode = UvMode::Auto;

  // The scene file's checked forms of `tiling` and `roughness`: a value out of range is refused
  // (std::invalid_argument naming the field), so the loader names the file and the place.
  float Tiling() const { return tiling; }
  void SetTiling(float value);
  float Roughness() const { return roughness; }
  void SetRoughness(float value);

  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace host
