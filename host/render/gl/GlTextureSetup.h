#pragma once

#include <glm/vec2.hpp>

namespace host {

// Sets how the bound 2D texture is read: its filters and the wrap of both axes.
void SetTextureSampling(int minFilter, int magFilter, int wrap);

// A texture that a framebuffer draws into: `size` texels of `internalFormat` (contents undefined,
// given as `format` and `type`), read with `filter` (GL_NEAREST or GL_LINEAR) and clamped at the
// edges. Returns its name; no texture is left bound. Needs a current context.
unsigned CreateTargetTexture(unsigned internalFormat, glm::ivec2 size, unsigned format, unsigned type, int filter);

// Whether the bound framebuffer can be drawn into.
bool FramebufferComplete();

}  // namespace host
