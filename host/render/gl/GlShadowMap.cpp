/*
 * Builds a depth-only render target that a shader can sample with depth comparison. The
 * constructor sets up the texture and its framebuffer, and Begin must precede the draws that fill
 * the map; it leaves the framebuffer and viewport changed for the caller to restore.
 */
#include "host/render/gl/GlShadowMap.h"

#include <stdexcept>
#include <string>

#include "host/platform/OpenGl.h"

#include "host/render/gl/GlTextureSetup.h"

namespace host {

GlShadowMap::GlShadowMap(glm::ivec2 size) : size_(size) {
  texture_ = CreateTargetTexture(GL_DEPTH_COMPONENT16, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // The framebuffer has no colour attachment, so drawing and reading colour are turned off before
  // completeness is checked.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = FramebufferComplete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A constructor that throws runs no destructor, so both objects are freed here.
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    throw std::runtime_error("the display cannot draw a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             " shadow map");
  }
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void GlShadowMap::Begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  // glClear leaves the depth untouched while depth writes are masked off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace host
