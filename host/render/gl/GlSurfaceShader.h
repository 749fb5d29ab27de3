#pragma once

#include <string>

#include <glm/mat4x4.hpp>

namespace host {

class GlProgram;
struct Material;

// The material part of the lit shader: texture coordinates by UV mode, the colour texture, the
// normal map and a highlight for materials rougher than 0 and smoother than 1. The lit program is
// built in variants of these features, so a surface pays only for what its material uses.
struct SurfaceFeatures {
  bool textured = false;
  bool normalMap = false;  // only with a texture
  bool specular = false;

  static constexpr int kVariants = 8;
  int Index() const { return (textured ? 1 : 0) | (normalMap ? 2 : 0) | (specular ? 4 : 0); }
  // The #define lines that select these features in kSurfaceVertex and kSurfaceFragment.
  std::string Defines() const;
};

// GLSL declarations, placed before the lit shader's main() (after the #define lines of Defines()).
// The vertex part defines SurfaceVertex(position, normal), called from main() with the object-space
// values; the fragment part defines, with TEXTURED, SurfaceUv(meshUv) and ImageUv(uv), with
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
