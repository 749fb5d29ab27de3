#pragma once

#include <glm/vec2.hpp>

namespace host {

// A 16-bit depth texture and the framebuffer that draws into it, sampled with depth comparison (a
// `sampler2DShadow` with linear filtering: each lookup compares four texels and blends them).
// Needs a current context for its whole life.
class GlShadowMap {
 public:
  // Throws std::runtime_error when the driver cannot draw into a depth texture of this size.
  explicit GlShadowMap(glm::ivec2 size);
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap();

  // Binds the framebuffer and clears the depth to the far plane (viewport: the whole map).
  void Begin() const;
  glm::ivec2 Size() const { return size_; }
  unsigned Texture() const { return texture_; }

 private:
  glm::ivec2 size_;
  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
};

}  // namespace host
