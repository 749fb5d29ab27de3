/*
 * Wraps the GL calls for texture sampling and render targets. These work on whatever is bound at
 * the time, so the caller binds the texture or framebuffer first, except for
 * CreateTargetTexture(), which binds its own.
 */
#include "host/render/gl/GlTextureSetup.h"

#include "host/platform/OpenGl.h"

namespace host {

void SetTextureSampling(int minFilter, int magFilter, int wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

unsigned CreateTargetTexture(unsigned internalFormat, glm::ivec2 size, unsigned format, unsigned type, int filter) {
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Only level 0 is allocated, so a mipmap filter would leave the texture incomplete.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size.x, size.y, 0, format, type, nullptr);
  SetTextureSampling(filter, filter, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

bool FramebufferComplete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace host
