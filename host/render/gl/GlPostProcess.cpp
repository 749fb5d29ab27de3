/*
 * Holds an offscreen colour and depth target for the scene and draws its colour over the screen
 * through one full-screen triangle. Prepare must have succeeded for the current size before the
 * scene is drawn into Framebuffer and Draw reads it back. Draw picks one of two lazily compiled
 * program variants by brightness, and the plain mode fixed at construction decides what both
 * contain.
 */
#include "host/render/gl/GlPostProcess.h"

#include <string>

#include "host/platform/OpenGl.h"

#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlTextureSetup.h"

namespace host {

namespace {

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole
// screen without a vertex buffer.
constexpr const char* kVertex = R"(
void main() {
  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// Squaring the texel and multiplying by uHeadroom undoes the scene's encoding: a stored 0.5 is
// 0.25 * 4 = 1 in linear light. The shoulder meets the straight part at 0.5 with the same value
// and slope, so no edge shows. The vignette keeps 0.775 of the light at the middle of a screen
// edge and 0.55 in the corners. The dither stays within half a level, from -0.47 / 255 to 0.47 /
// 255, so it leaves the average brightness alone.
constexpr const char* kFragment = R"(
precision highp float;
precision highp int;
uniform sampler2D uScene;
uniform vec2 uInverseSize;
uniform float uHeadroom;
uniform float uTime;
uniform float uNight;
uniform float uBrightness;
out vec4 outColor;
// Integer hashing: the same grain on every driver (a sine-based hash differs with its precision).
float Hash(uvec2 p, uint seed) {
  uint h = p.x * 1973u + p.y * 9277u + seed * 26699u;
  h = (h ^ (h >> 15u)) * 2246822519u;
  h = (h ^ (h >> 13u)) * 3266489917u;
  h ^= h >> 16u;
  return float(h & 65535u) / 65535.0;
}
// A filmic curve: a toe that deepens the blacks, straight through the mid-tones, and a soft
// shoulder from 0.5 that brings the headroom's highlights down to white.
vec3 Filmic(vec3 x) {
  x = x * x / (x + 0.004);
  vec3 shoulder = 0.5 + 0.5 * (1.0 - exp((0.5 - x) * 2.0));
  return mix(x, shoulder, step(0.5, x));
}
void main() {
  vec2 uv = gl_FragCoord.xy * uInverseSize;
  vec3 stored = texture(uScene, uv).rgb;
  vec3 c = stored * stored * uHeadroom;
#if PLAIN
  // Only the player's brightness: a gamma curve over the picture as the low level draws it.
  outColor = vec4(pow(sqrt(c), vec3(1.0 / uBrightness)), 1.0);
#else
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  // Night takes colour from the dark and the moonlit, not from what a flame lights.
  c = mix(c, vec3(luma), 0.4 * uNight * (1.0 - smoothstep(0.02, 0.2, luma)));
  c = Filmic(c);
  vec2 q = uv - 0.5;
  c *= 1.0 - smoothstep(0.15, 0.65, dot(q, q) * 1.6) * 0.45;
  // The inverse of the gamma-2 curve the scene's colours were read with (see ToSrgb).
  vec3 s = sqrt(c);
  // Grain, a little stronger in the dark; then a 4 x 4 ordered dither of a level against banding.
  float grain = Hash(uvec2(gl_FragCoord.xy), uint(mod(uTime * 24.0, 65536.0))) - 0.5;
  s += grain * mix(0.035, 0.015, clamp(luma * 2.0, 0.0, 1.0));
  ivec2 p = ivec2(gl_FragCoord.xy) & 3;
  int m = p.x ^ p.y;
  float bayer = float(((m & 1) << 3) | ((p.y & 1) << 2) | (((m >> 1) & 1) << 1) | ((p.y >> 1) & 1));
  s += (bayer + 0.5) / 16.0 / 255.0 - 0.5 / 255.0;
#if BRIGHTNESS
  s = pow(max(s, vec3(0.0)), vec3(1.0 / uBrightness));
#endif
  outColor = vec4(s, 1.0);
#endif
}
)";

}  // namespace

// Eight bits a channel: a software rasteriser writes and reads them at a fraction of the cost of
// ten-bit packing; the grain and the dither hide the coarser steps.
unsigned GlPostProcess::ColorFormat() { return GL_RGBA8; }

GlPostProcess::GlPostProcess(bool plain) : plain_(plain) {
  // Compiling here makes a shader failure throw from the constructor, before any other GL object
  // exists. The value only selects the variant: 1 the one without the curve, anything else the one
  // with it.
  Program(plain ? 2.0f : 1.0f);
  glGenVertexArrays(1, &vertexArray_);
}

GlProgram& GlPostProcess::Program(float brightness) {
  // Variants instead of branches: a software rasteriser would pay for the curve even when unused.
  const bool curve = plain_ || brightness != 1.0f;
  // A plain pass uses slot 1 at every brightness, even at 1.
  std::unique_ptr<GlProgram>& program = programs_[curve ? 1 : 0];
  if (!program) {
    const std::string defines =
        std::string("#define PLAIN ") + (plain_ ? "1" : "0") + "\n#define BRIGHTNESS " + (curve ? "1" : "0") + "\n";
    // The defines go before kFragment because its #if lines test them.
    program = std::make_unique<GlProgram>("post-processing", kVertex, defines + kFragment);
  }
  return *program;
}

GlPostProcess::~GlPostProcess() {
  Free();
  glDeleteVertexArrays(1, &vertexArray_);
}

// Zeroing the names lets this run again without deleting twice, and makes the next Prepare build a
// new target.
void GlPostProcess::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

// On failure everything is freed again and framebuffer_ is 0, so a later call tries afresh.
// Framebuffer 0 is bound on return whenever the target was rebuilt; the caller must bind what it
// draws into.
bool GlPostProcess::Prepare(glm::ivec2 size) {
  if (framebuffer_ && size_ == size) return true;
  Free();
  // Nearest filtering is enough, as Draw reads one texel for each pixel of the same size.
  color_ = CreateTargetTexture(ColorFormat(), size, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = FramebufferComplete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Free();
    return false;
  }
  size_ = size;
  return true;
}

// The caller binds the destination first; it must not be this target's own framebuffer, whose
// texture is being read. Depth test, blending and culling are left off, while depth writes are
// turned on again.
void GlPostProcess::Draw(glm::ivec2 size, float time, float night, float brightness) {
  GlProgram& program = Program(brightness);
  program.Use();
  program.Set("uBrightness", brightness);
  program.Set("uScene", 0);
  program.Set("uInverseSize", glm::vec2(1.0f / size.x, 1.0f / size.y));
  program.Set("uHeadroom", kHeadroom);
  program.Set("uTime", time);
  program.Set("uNight", night);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  // The array holds no attributes, but a core profile refuses to draw without one bound.
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

}  // namespace host
