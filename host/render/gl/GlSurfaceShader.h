#pragma once

#include <string>

#include <glm/mat4x4.hpp>

namespace host {

class GlProgram;
struct Material;

// The material part of the lit shader: texture coordinates by UV mode, the colour texture, the
// normal map and a highlight for materials smoother than 1. The lit program is built in three
// variants, so most surfaces skip the work they do not need: plain (the colour alone), textured,
// and detailed (texture, normal map and highlight; a material with only some of them gets a white
// texture or a flat normal map for the others). Each variant costs a software renderer about 1.5 MB
// of compiled code, so there are no more.
struct SurfaceFeatures {
  bool textured = false;
  bool detailed = false;  // texture, normal map and highlight

  static constexpr int kVariants = 3;
  // The variant of a material with (or without) a loaded texture and normal map.
  static SurfaceFeatures Of(bool hasTexture, bool hasNormalMap, float roughness);
  int Index() const { return detailed ? 2 : textured ? 1 : 0; }
  // The #define lines (TEXTURED, NORMAL_MAP, SPECULAR) that select these in the shader parts.
  std::string Defines() const;
};

// GLSL declarations, placed before the lit shader's main() (after the #define lines of Defines()).
// The vertex part defines SurfaceVertex(position, normal, uv), called from main() with the
// object-space values; the fragment part defines, with TEXTURED, SurfaceUv() and ImageUv(uv), with
// NORMAL_MAP SurfaceNormal(n, worldPosition, uv), and with SPECULAR Highlight(n, toLight, toEye).
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;

// Texture units of the lit program.
constexpr int kColorTextureUnit = 0;
constexpr int kNormalTextureUnit = 1;

// Sets the material's uniforms of `program` (of the variant `features`) for a mesh at `model`;
// `primitive` says whether the mesh is a built-in shape (Auto UVs are then box-projected).
void SetSurfaceUniforms(GlProgram& program, const SurfaceFeatures& features, const Material& material, bool primitive,
                        const glm::mat4& model);

}  // namespace host
