#pragma once

#include <array>
#include <memory>

#include <glm/vec2.hpp>

namespace host {

class GlProgram;

// The final full-screen pass of the medium and high qualities. The scene is drawn into this
// target's colour texture (linear light up to kHeadroom, stored as sqrt(c / kHeadroom) in eight bits a
// channel) and depth; Draw then writes it to the window through a filmic tone curve, less colour at
// night, a vignette, a faint film grain and an ordered dither, encoded with the inverse of the
// gamma-2 curve the colours were read with (so a colour with no light on it comes out as it went in).
// Needs a current context for its whole life.
class GlPostProcess {
 public:
  static constexpr float kHeadroom = 4.0f;
  // The colour format of the target (a multisampled scene resolved into it uses the same).
  static unsigned ColorFormat();

  // `plain`: only the brightness curve (the low level has no tone mapping, vignette or grain).
  explicit GlPostProcess(bool plain = false);
  GlPostProcess(const GlPostProcess&) = delete;
  GlPostProcess& operator=(const GlPostProcess&) = delete;
  ~GlPostProcess();

  // Makes the target `size` big (again only when the size changed); false when the driver refuses.
  bool Prepare(glm::ivec2 size);
  unsigned Framebuffer() const { return framebuffer_; }
  // Draws the target over the bound framebuffer's `size` pixels (no depth test, no depth writes).
  // `time` moves the grain (game time: the same frame gives the same picture); `night` 0 to 1.
  // `brightness` is the gamma of the result (1: unchanged, above 1 brighter).
  void Draw(glm::ivec2 size, float time, float night, float brightness = 1.0f);
  bool Plain() const { return plain_; }

 private:
  void Free();
  // The program for this brightness, compiled on first use.
  GlProgram& Program(float brightness);

  bool plain_ = false;
  std::array<std::unique_ptr<GlProgram>, 2> programs_;  // without and with the brightness curve
  unsigned vertexArray_ = 0;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace host
