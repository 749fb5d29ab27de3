/*
 * Draws a scene's cameras into the window, directly or by way of a multisampled target and a
 * post-processing pass. Draw gathers fog and sun into a GlFrame, prepares shadows and the
 * occlusion map once for the first camera, and then lets DrawCamera run for each camera in depth
 * order. Lit and sky programs are compiled on first use; the lit ones depend on the quality level
 * and are dropped when it changes. SetQuality and SetBrightness decide which passes exist, and a
 * pass the driver refuses is given up with a warning. A current context is needed throughout.
 */
#include "host/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/platform/OpenGl.h"
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlFrame.h"
#include "host/render/gl/GlFrustum.h"
#include "host/render/gl/GlMeshCache.h"
#include "host/render/gl/GlMeshPass.h"
#include "host/render/gl/GlOcclusionMap.h"
#include "host/render/gl/GlPostProcess.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlShadows.h"
#include "host/render/gl/GlSurfaceShader.h"
#include "host/render/gl/GlSway.h"
#include "host/render/gl/GlTextureCache.h"
#include "host/render/gl/GlTextureSetup.h"

namespace host {

namespace {

// Shared by the fragment shaders: fog visibility and the sRGB encoding of the output (gamma 2:
// `pow` costs a software rasteriser more than all the lights of a pixel).
constexpr const char* kCommon = R"(
precision highp float;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform float uEncodeScale;  // 1, or 1 / the post-processing target's headroom
// The sun's or moon's light scattered in the fog, seen looking towards it (none at low quality).
uniform vec3 uFogGlow;
uniform vec3 uFogGlowDirection;
vec3 FogColorToward(vec3 direction) {
  float t = max(dot(direction, uFogGlowDirection), 0.0);
  t *= t;
  return uFogColor + uFogGlow * (t * t);
}
// Written without branches: software rasterisers run every side of a branch anyway.
float FogVisibility(float d) {
  float k = uFogParams.x * d;
  float e = exp(-(uFogMode == 3 ? k * k : k));
  float linear = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  return uFogMode == 1 ? linear : (uFogMode == 0 ? 1.0 : e);
}
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToSrgb(vec3 c) { return sqrt(clamp(c * uEncodeScale, 0.0, 1.0)); }
)";

// Sway moves the point before anything else uses it, so shadow coordinates, shelter and screen
// position all belong to the displaced surface. vNormal goes out at whatever length uNormalMatrix
// gives it: the fragment shader normalises it, and the SunOpen call does so for itself.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
#if VERTEX_OCCLUSION
out vec2 vShelter;  // x the sky light's share, y the sun's
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  world.xyz = Sway(world.xyz, aPosition, uModel[3].xyz);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  SurfaceVertex(aPosition, aNormal, aUv);
#if SHADOWS
  SunShadowCoordinates(vWorld, vNormal);
#endif
#if VERTEX_OCCLUSION
  vShelter = vec2(AmbientOcclusion(vWorld), SunOpen(vWorld, normalize(vNormal)));
#endif
  gl_Position = uViewProjection * world;
}
)";

// Works in linear light until the final ToSrgb. A local light fades to 0 at its range: at half the
// range x2 is 0.25 and the fade is 0.75 * 0.75 / (1 + 1) = 0.28. Back faces are lit with the
// normal turned round. Emission and highlights are added before the fog, so distance veils them
// too. Under the deepest cover `open` is 0.5 and the fog colour drops to a quarter. The light
// arrays hold 8 entries, which uLightCount must not exceed.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
#if VERTEX_OCCLUSION
in vec2 vShelter;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz position, w 1 / range^2
uniform vec4 uLightColor[8];     // rgb colour times intensity
uniform vec4 uLightSpot[8];      // the cone: its edge is t = clamp(dot(-l, xyz) + w) (see GlMeshPass)
uniform vec3 uCameraPosition;
out vec4 outColor;
// How much of local light i reaches a surface at `toLight` from it (0 beyond its range and outside
// its cone); `l` the unit direction to the light. No branches: a software rasteriser runs both
// sides anyway, and a point light's cone is one that lets everything through.
float LocalFade(int i, vec3 toLight, out vec3 l) {
  float d2 = dot(toLight, toLight);
  float x2 = d2 * uLightPosition[i].w;  // w: 1 / range^2
  float fade = max(1.0 - x2, 0.0);
  fade = fade * fade / (1.0 + 4.0 * x2);
  l = toLight * inversesqrt(max(d2, 1e-8));
  float t = clamp(dot(-l, uLightSpot[i].xyz) + uLightSpot[i].w, 0.0, 1.0);
  return fade * (t * t * (3.0 - 2.0 * t));
}
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = uColor;
#if TEXTURED
  vec2 uv = SurfaceUv();
  vec4 t = texture(uTexture, ImageUv(uv));
  base *= vec4(ToLinear(t.rgb), t.a);
#if NORMAL_MAP
  n = SurfaceNormal(n, vWorld, uv);
#endif
#endif
#if SHADOWS
  float sunLit = SunShadow(length(vWorld - uCameraPosition));
#elif VERTEX_OCCLUSION
  float sunLit = vShelter.y;
#else
  float sunLit = 1.0;
#endif
  vec3 sun = uSunColor * sunLit;
#if OCCLUSION
  float open = AmbientOcclusion(vWorld);
#elif VERTEX_OCCLUSION
  float open = vShelter.x;
#endif
#if OCCLUSION || VERTEX_OCCLUSION
  vec3 light = uAmbient * open + sun * max(dot(n, -uSunDirection), 0.0);
#else
  vec3 light = uAmbient + sun * max(dot(n, -uSunDirection), 0.0);
#endif
#if SPECULAR
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 shine = sun * Highlight(n, -uSunDirection, toEye);
#endif
  vec3 l;
  // One loop for every light, testing its count at the end: a software rasteriser runs a loop's
  // body once more than it is entered (with every pixel masked off) when the test comes first, and
  // once even when it is not entered. With local shadows each light takes the lookup, which gives
  // 1 for a light without a map (uLightColor's w: its slot, 0 for none); these programs only draw
  // what a shadowed light reaches.
  int i = 0;
  if (i < uLightCount) do {
    vec3 toLight = uLightPosition[i].xyz - vWorld;
    float fade = LocalFade(i, toLight, l);
#if LOCAL_SHADOWS
    fade *= LocalShadow(uLightColor[i].w, -toLight, n);
#endif
    light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * fade);
#if SPECULAR
    shine += uLightColor[i].rgb * (Highlight(n, l, toEye) * fade);
#endif
  } while (++i < uLightCount);
  vec3 color = base.rgb * light + uEmission;
#if SPECULAR
  color += shine;
#endif
  float distance = length(vWorld - uCameraPosition);
#if FOG_GLOW
  vec3 fog = FogColorToward((vWorld - uCameraPosition) / max(distance, 1e-4));
#else
  vec3 fog = uFogColor;
#endif
#if OCCLUSION || VERTEX_OCCLUSION
  // Sheltered air (under a roof) catches less of the daylight: a dark room is not veiled in bright fog.
  fog *= open * open;
#endif
  color = mix(fog, color, FogVisibility(distance));
  outColor = vec4(ToSrgb(color), base.a);
}
)";

// The three vertex numbers give one triangle over the whole screen, with no attributes. The
// division by w is left to the fragment shader, because the divided points would not interpolate
// linearly.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
// Points on the near and far planes, homogeneous: linear across the screen, so they interpolate.
out vec4 vNear;
out vec4 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where no mesh was drawn
}
)";

// The view direction runs from the near point to the far point of the pixel. The gradient is
// halfway to the zenith colour at a height of 0.25 and reaches the ground colour at -0.25. The
// moon dims with uSunColor, so a black sun colour hides it. With fog, the band above the horizon
// widens from 0.2 when 100 m are fully visible to 0.8 when nothing is.
constexpr const char* kSkyFragment = R"(
in vec4 vNear;
in vec4 vFar;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uTime;
out vec4 outColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  float h = dir.y;
  float toSun = max(dot(dir, -uSunDirection), 0.0);
  vec3 sky;
#if NIGHT
  {
    vec3 zenith = vec3(0.002, 0.003, 0.009);
    vec3 horizon = vec3(0.012, 0.014, 0.022);
    sky = h > 0.0 ? mix(horizon, zenith, sqrt(h)) : mix(horizon, vec3(0.004), min(-h * 4.0, 1.0));
    // Stars: at most one in each cell of a grid around the viewer, at a random place in the cell.
    if (h > 0.0) {
      vec3 grid = dir * 140.0;
      vec3 cell = floor(grid);
      float r = Hash(cell);
      if (r > 0.96) {
        vec3 star = cell + 0.5 + (vec3(Hash(cell + 3.1), Hash(cell + 7.7), Hash(cell + 5.3)) - 0.5) * 0.5;
        float d = length(grid - star);
        float twinkle = 0.75 + 0.25 * sin(uTime * (1.0 + 120.0 * (r - 0.96)) + r * 100.0);
        sky += vec3(smoothstep(0.3, 0.0, d) * (0.3 + 0.7 * Hash(cell + 1.3)) * twinkle) * smoothstep(0.0, 0.25, h);
      }
    }
    sky += vec3(0.9, 0.92, 1.0) * (smoothstep(0.99985, 0.9999, toSun) * 1.2 + pow(toSun, 64.0) * 0.03) *
           min(length(uSunColor) * 4.0, 1.0);
  }
#else
  {
    vec3 zenith = vec3(0.10, 0.24, 0.58);
    vec3 horizon = vec3(0.55, 0.64, 0.76);
    sky = h > 0.0 ? mix(horizon, zenith, sqrt(h)) : mix(horizon, vec3(0.16, 0.15, 0.14), min(-h * 4.0, 1.0));
    sky += uSunColor * (smoothstep(0.9995, 0.9997, toSun) * 8.0 + pow(toSun, 12.0) * 0.2);
  }
#endif
  if (uFogMode != 0) {
    // Fog swallows the horizon, more of the sky the thicker it is.
    float band = 0.2 + (1.0 - FogVisibility(100.0)) * 0.6;
    sky = mix(FogColorToward(dir), sky, smoothstep(-0.02, band, h));
  }
  outColor = vec4(ToSrgb(sky), 1.0);
}
)";

// The corners are placed in the world by DrawParticles, so only the view projection is left to
// apply. The attribute locations match the layout set in the GlRenderer constructor.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog changes the colour but not the alpha, so a distant particle takes on the fog's colour
// instead of vanishing. It uses uFogColor alone, without the glow, which is why DrawParticles sets
// no glow uniforms.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
out vec4 outColor;
void main() {
  float a = vColor.a * smoothstep(1.0, 0.4, length(vCorner));
  if (a <= 0.002) discard;
  vec3 color = mix(uFogColor, ToLinear(vColor.rgb), FogVisibility(length(vWorld - uCameraPosition)));
  outColor = vec4(ToSrgb(color), a);
}
)";

// kCommon must come first: it holds the float precision and the fog and colour functions that the
// body calls.
std::string WithCommon(const char* body) { return std::string(kCommon) + body; }

// Any name containing "night" counts, in upper or lower case; an empty name is a day sky. The
// lambda takes unsigned char because tolower is undefined for negative values, which a plain char
// can hold.
bool IsNightSky(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("night") != std::string::npos;
}

}  // namespace

// GlTextureCache receives a copy of warn before it is moved into warn_. Members are initialised in
// the order the class declares them, so textures_ has to stay declared ahead of warn_. Throws when
// a shader does not build or OpenGL reports an error.
GlRenderer::GlRenderer(std::filesystem::path contentDir, std::function<void(const std::string&)> warn, int msaaSamples)
    : textures_(std::make_unique<GlTextureCache>(std::move(contentDir), warn)),
      meshes_(std::make_unique<GlMeshCache>()),
      warn_(std::move(warn)) {
  software_ = IsSoftwareRenderer();
  // Software rasterisers are not given multisampling. Elsewhere the request is cut to the driver's
  // limit: 8 samples with a limit of 4 become 4.
  if (msaaSamples > 0 && !software_) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    msaaSamples_ = std::min(msaaSamples, static_cast<int>(most));
  }
  // The plain lit shader is always needed; the other variants come on first use.
  occlusion_ = std::make_unique<GlOcclusionMap>();
  LitProgram(SurfaceFeatures{});
  SkyProgram(false);
  particle_ = std::make_unique<GlProgram>("particle", kParticleVertex, WithCommon(kParticleFragment));
  glGenVertexArrays(1, &emptyVertexArray_);
  glGenVertexArrays(1, &particleArray_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // A vertex is 9 floats, 36 bytes: position at byte 0, corner at 12, colour at 20. DrawParticles
  // writes them in this order and divides by the same 9; change them together.
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  CheckErrors("renderer start-up");
}

// Drops everything that belongs to the old level before building the new one. If shadows,
// post-processing or their shaders fail, the renderer warns and carries on at the low level. A
// failure of the low level's own shader is not caught and reaches the caller.
void GlRenderer::SetQuality(RenderQuality quality) {
  if (quality == quality_ && lit_[0]) return;
  quality_ = quality;
  shadows_.reset();
  post_.reset();
  for (std::unique_ptr<GlProgram>& program : lit_) program.reset();  // built for the old level
  FreeTarget();                                                      // its colour format follows the post-processing
  if (!occlusion_) occlusion_ = std::make_unique<GlOcclusionMap>();  // every level shades by it
  if (quality != RenderQuality::Low) {
    try {
      shadows_ = std::make_unique<GlShadows>(*meshes_, quality == RenderQuality::High);
      post_ = std::make_unique<GlPostProcess>();
      // LitProgram reads quality_, which is already the new level, so this compiles the shadowed
      // variant inside the try block, where a failure can still fall back.
      LitProgram(SurfaceFeatures{});
      CheckErrors("preparing the shadows and post-processing");
    } catch (const std::runtime_error& error) {
      if (warn_) warn_(std::string("drawing at low quality: ") + error.what());
      // The level has to change before LitProgram runs again below, and the programs built for the
      // failed level must go, as their slots don't record a level.
      quality_ = RenderQuality::Low;
      shadows_.reset();
      post_.reset();
      for (std::unique_ptr<GlProgram>& program : lit_) program.reset();
    }
  }
  // Returns at once after a successful try block; it compiles for the low level and after a
  // fallback.
  LitProgram(SurfaceFeatures{});
  FollowBrightness();
}

// Written as a negated comparison so that NaN is replaced as well as 0 and negative values. The
// shaders divide by this number.
void GlRenderer::SetBrightness(float gamma) {
  if (!(gamma > 0.0f)) gamma = 1.0f;
  if (gamma == brightness_) return;
  brightness_ = gamma;
  FollowBrightness();
}

// At the low level post_ exists exactly when a brightness pass is wanted and could be built. The
// other levels always hand brightness_ to their own post-processing, so nothing changes there.
void GlRenderer::FollowBrightness() {
  if (quality_ != RenderQuality::Low) return;
  // The low level draws straight into the window; a brightness other than 1 needs a final pass.
  const bool wanted = brightness_ != 1.0f;
  // Going from 1.2 to 1.4 stops here: the pass stays and Draw sends it the new value.
  if (wanted == static_cast<bool>(post_)) return;
  FreeTarget();
  try {
    post_ = wanted ? std::make_unique<GlPostProcess>(true) : nullptr;
  } catch (const std::runtime_error& error) {
    if (warn_) warn_(std::string("drawing without the brightness pass: ") + error.what());
    post_.reset();
  }
}

// The remaining members, programs and caches among them, are destroyed after this body, so the
// context must still be current then. The shadows were built on the mesh cache and go before it.
GlRenderer::~GlRenderer() {
  post_.reset();
  shadows_.reset();
  occlusion_.reset();
  FreeTarget();
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteVertexArrays(1, &particleArray_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Returns the lit program for these features, compiling it on first use. The slot is the feature
// index, moved up by kVariants for the programs with local shadows, so lit_ needs room for twice
// kVariants. The quality level is not part of the slot: whoever changes quality_ must empty lit_.
GlProgram& GlRenderer::LitProgram(const SurfaceFeatures& features, bool localShadows) {
  // The shadow lookups only at the levels that have them, and those of local lights only for the
  // meshes such a light reaches (the lookups slow a software rasteriser's every pixel).
  localShadows = localShadows && quality_ == RenderQuality::High;
  const size_t index = static_cast<size_t>(features.Index() + (localShadows ? SurfaceFeatures::kVariants : 0));
  std::unique_ptr<GlProgram>& program = lit_[index];
  if (!program) {
    // Occlusion is looked up in one stage only: per pixel together with shadows, or per vertex at
    // the low level, where fog glow is off too.
    const bool shadows = quality_ != RenderQuality::Low;
    const char* on = shadows ? "1" : "0";
    const std::string defines = features.Defines() + "#define SHADOWS " + on + "\n#define OCCLUSION " + on +
                                "\n#define VERTEX_OCCLUSION " + (shadows ? "0" : "1") + "\n#define FOG_GLOW " + on +
                                "\n#define LOCAL_SHADOWS " + (localShadows ? "1" : "0") + "\n";
    // The defines lead because the later pieces test them, and the lookup functions must stand
    // before the main function that calls them.
    const std::string vertex = defines + kSurfaceVertex + kSwayVertex +
                               (shadows ? GlShadows::VertexSource() : GlOcclusionMap::LookupSource()) + kLitVertex;
    const std::string fragment = defines + kCommon + kSurfaceFragment + (shadows ? GlShadows::FragmentSource() : "") +
                                 (shadows ? GlOcclusionMap::LookupSource() : "") + kLitFragment;
    program = std::make_unique<GlProgram>("lit (" + std::to_string(index) + ")", vertex, fragment);
    // Uniform values stay with a program, so setting the texture units once is enough. The program
    // must be in use for it, and it remains so on return.
    program->Use();
    program->Set("uTexture", kColorTextureUnit);
    program->Set("uNormalMap", kNormalTextureUnit);
  }
  return *program;
}

bool GlRenderer::IsSoftwareRenderer() { return IsSoftwareRendererName(RendererName()); }

std::string GlRenderer::RendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString returns null on an error, for instance without a current context; the name is then
  // empty.
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Can be called with nothing allocated. The zeroed size and names make the next PrepareTarget
// build from scratch.
void GlRenderer::FreeTarget() {
  if (targetFramebuffer_) glDeleteFramebuffers(1, &targetFramebuffer_);
  if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
  if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
  targetFramebuffer_ = targetColor_ = targetDepth_ = 0;
  targetSize_ = glm::ivec2(0);
}

// Builds the multisampled colour and depth buffers, or keeps them if the size is the same. Returns
// false when the driver cannot draw into them, and Draw then uses the unsampled path.
bool GlRenderer::PrepareTarget(glm::ivec2 size) {
  if (targetFramebuffer_ && targetSize_ == size) return true;
  FreeTarget();
  glGenFramebuffers(1, &targetFramebuffer_);
  glGenRenderbuffers(1, &targetColor_);
  glGenRenderbuffers(1, &targetDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
  // Colour and depth need equal sample counts or the framebuffer is incomplete. The colour format
  // follows the post-processing texture, since a multisampled resolve needs matching formats.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, post_ ? GlPostProcess::ColorFormat() : GL_RGBA8,
                                   size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
  const bool complete = FramebufferComplete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    if (warn_) warn_(std::to_string(msaaSamples_) + "x anti-aliasing is not available; drawing without it");
    FreeTarget();
    // With 0 samples Draw stops asking, so the warning comes once and not every frame.
    msaaSamples_ = 0;
    return false;
  }
  targetSize_ = size;
  return true;
}

// Reads out every pending error flag and throws them in one message, such as "0x0500, 0x0502".
void GlRenderer::CheckErrors(const char* where) {
  std::string errors;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    errors += (errors.empty() ? "" : ", ") + std::string(code);
    // A lost context can report errors without end; the length limit stops the loop after 26
    // codes.
    if (errors.size() > 200) break;
  }
  if (!errors.empty()) throw std::runtime_error(std::string("OpenGL error during ") + where + ": " + errors);
}

// Draws one frame into the window: choose the target, collect the frame's values, render the
// shadow and occlusion maps, draw the cameras, then resolve and post-process.
void GlRenderer::Draw(const RenderScene& scene, const RenderSettings& settings, glm::ivec2 viewport, float time) {
  ++frameNumber_;
  stats_ = RenderStats{};
  // Prepare is skipped for an empty viewport, so a window without area doesn't cost the renderer
  // its post-processing.
  if (post_ && viewport.x > 0 && viewport.y > 0 && !post_->Prepare(viewport)) {
    if (warn_) warn_("the display cannot draw the post-processing target; drawing without it");
    post_.reset();
    FreeTarget();  // its colour format was the post-processing target's
  }
  const bool post = post_ && viewport.x > 0 && viewport.y > 0;
  // OpenGL ES refuses a multisampled blit into the window: there it resolves only into the
  // post-processing texture, and draws straight to the window without post-processing.
  const bool resolve =
      msaaSamples_ > 0 && (post || !kOpenGlEs) && viewport.x > 0 && viewport.y > 0 && PrepareTarget(viewport);
  // The multisampled target wins, then the post-processing one; 0 is the window itself.
  const unsigned sceneTarget = resolve ? targetFramebuffer_ : post ? post_->Framebuffer() : 0;
  GlFrame frame;
  frame.viewport = viewport;
  frame.time = time;
  if (settings.fog) {
    // These numbers are the ones FogVisibility compares with: 1 linear, 2 exponential, 3 with the
    // exponent squared. The parameters below follow its order of density, start and end.
    frame.fogMode = settings.fogMode == FogMode::Linear ? 1 : settings.fogMode == FogMode::Exponential ? 2 : 3;
    frame.fogParams = {settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance};
    frame.fogColor = Linear(settings.fogColor);
  }
  // The sun or moon: the brightest directional light.
  float brightest = 0.0f;
  for (const Light* light : scene.Lights()) {
    if (light->type != LightType::Directional) continue;
    glm::vec3 color = Linear(light->color) * light->intensity;
    float level = color.r + color.g + color.b;
    // The second test takes a directional light even if it is black, so that a direction is still
    // set. With levels 0, 0.6 and 0.4 the second light ends up as the sun.
    if (level > brightest || brightest == 0.0f) {
      brightest = level;
      frame.sunDirection = light->Direction();
      frame.sunColor = color;
      frame.sun = light;
    }
  }
  const std::vector<Camera*> cameras = scene.CamerasByDepth();
  // Shadows and occlusion are made for the first camera and shared by the others. Both run before
  // the scene target is bound, so the framebuffer and viewport set below are not disturbed by
  // them.
  if (shadows_ && !cameras.empty() && viewport.y > 0)
    stats_.drawCalls += shadows_->Render(scene, *cameras.front(), static_cast<float>(viewport.x) / viewport.y,
                                         frame.sun, frameNumber_, time);
  if (occlusion_ && !cameras.empty())
    occlusion_->Update(scene, cameras.front()->GetTransform().Position(), cameras.front()->cullingMask);
  // With post-processing, linear light up to 4 fits the target: 1 is stored as sqrt(1 / 4) = 0.5
  // and 4 as 1. Drawn straight to the window, anything above 1 is cut off.
  frame.encodeScale = post ? 1.0f / GlPostProcess::kHeadroom : 1.0f;
  if (quality_ != RenderQuality::Low && frame.fogMode != 0) frame.fogGlow = frame.sunColor * kFogGlow;
  // From here on the target must stay bound: the cameras clear and draw without choosing one.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
  glViewport(0, 0, viewport.x, viewport.y);
  // glClear leaves the depth alone while depth writes are off.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* camera : cameras) DrawCamera(*camera, scene, settings, frame);
  if (resolve || post) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget);
    // With both passes the samples resolve into the post-processing texture, otherwise into the
    // window. Without multisampling no colour is copied and the binding only serves until the next
    // one.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve && post ? post_->Framebuffer() : 0);
    if (resolve)
      glBlitFramebuffer(0, 0, viewport.x, viewport.y, 0, 0, viewport.x, viewport.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The depth too, for what is drawn over the scene depth-tested (text meshes), when there is
    // any. Where the window's depth format differs the blit is refused: then its depth stays
    // cleared (far).
    glClear(GL_DEPTH_BUFFER_BIT);
    // The read framebuffer is still the scene's target, so its depth is what gets copied. After
    // one refusal resolveDepth_ stays false and the copy is not tried again.
    if (resolveDepth_ && !kOpenGlEs && !scene.TextMeshes().empty()) {
      glBlitFramebuffer(0, 0, viewport.x, viewport.y, 0, 0, viewport.x, viewport.y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      if (glGetError() != GL_NO_ERROR) resolveDepth_ = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (post) {
      // Framebuffer 0 is bound by now, so the pass lands in the window. Night comes from the
      // skybox name, the same test that selects the sky program.
      post_->Draw(viewport, time, IsNightSky(settings.skybox) ? 1.0f : 0.0f, brightness_);
      ++stats_.drawCalls;
    }
  }
  // Waits until all cameras have drawn, so meshes used by any of them carry this frame's number.
  meshes_->Evict(frameNumber_);
  glBindVertexArray(0);
  glUseProgram(0);
  if (software_) glFlush();  // the scene shades while the caller prepares the UI
}

// Runs the order that depth and blending need: opaque meshes, sky, blended meshes, particles. The
// sky comes after the opaque meshes so that only uncovered pixels are shaded, and before the
// blended ones so that they have it behind them.
void GlRenderer::DrawCamera(const Camera& camera, const RenderScene& scene, const RenderSettings& settings,
                            GlFrame& frame) {
  ++stats_.cameras;
  SetCameraValues(camera, frame);
  const bool sky = Clear(camera, settings, frame);
  GlMeshPass pass({*textures_, *meshes_, shadows_.get(), occlusion_.get(),
                   [this](const SurfaceFeatures& features, bool localShadows) -> GlProgram& {
                     return LitProgram(features, localShadows);
                   },
                   stats_, frameNumber_, software_},
                  scene, settings, frame);
  pass.Gather(camera, scene, opaque_, blended_);
  pass.DrawOpaque(opaque_);
  if (sky) {
    DrawSky(camera, settings, frame);
    // DrawSky changed the program, depth, culling and blending state, which the pass takes up
    // again here before its blended meshes.
    pass.Resume();
  }
  pass.DrawBlended(blended_);
  pass.Finish();
  DrawParticles(scene, frame);
}

// Fills in the view-dependent part of the frame, which each camera overwrites for the next. A
// viewport without height gets an aspect of 1 instead of a division by zero.
void GlRenderer::SetCameraValues(const Camera& camera, GlFrame& frame) {
  const float aspect = frame.viewport.y > 0 ? static_cast<float>(frame.viewport.x) / frame.viewport.y : 1.0f;
  const glm::mat4 view = camera.ViewMatrix();
  frame.viewProjection = camera.ProjectionMatrix(aspect) * view;
  const Transform& eye = camera.GetTransform();
  frame.cameraPosition = eye.Position();
  glm::mat4 cameraToWorld = glm::inverse(view);
  // The first two columns of the inverse view are the camera's right and up in the world.
  // Normalising them keeps a scale in the matrix from changing particle sizes.
  frame.cameraRight = glm::normalize(glm::vec3(cameraToWorld[0]));
  frame.cameraUp = glm::normalize(glm::vec3(cameraToWorld[1]));
}

// Prepares the buffers as the camera asks and returns whether DrawSky must follow. A skybox camera
// without a skybox name is cleared to its background colour.
bool GlRenderer::Clear(const Camera& camera, const RenderSettings& settings, const GlFrame& frame) {
  const Color& background = camera.backgroundColor;
  const bool sky = camera.clearFlags == CameraClearFlags::Skybox && !settings.skybox.empty();
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      if (sky) {
        // The colour can stay as it is: the sky will fill every pixel that no opaque mesh covers.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case CameraClearFlags::SolidColor: {
      // With a headroom of 4 the scale is 0.5: a background of 0.8 is stored as 0.4 and decoded as
      // 0.16 * 4 = 0.64, whose root is 0.8 again.
      const float scale = std::sqrt(frame.encodeScale);  // the colour is stored as sqrt(linear * scale)
      glClearColor(background.r * scale, background.g * scale, background.b * scale, 1.0f);
    }
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  return sky;
}

// The day variant is built by the constructor; the night one compiles the first time a night
// skybox is drawn.
GlProgram& GlRenderer::SkyProgram(bool night) {
  std::unique_ptr<GlProgram>& program = skies_[night ? 1 : 0];
  if (!program)
    program = std::make_unique<GlProgram>(
        night ? "night sky" : "day sky", kSkyVertex,
        std::string("#define NIGHT ") + (night ? "1" : "0") + "\n" + WithCommon(kSkyFragment));
  return *program;
}

// Expects the opaque depth to be in place already. Culling and blending are left off and the depth
// function at GL_LEQUAL; only depth writes are turned back on.
void GlRenderer::DrawSky(const Camera& camera, const RenderSettings& settings, GlFrame& frame) {
  GlProgram& sky = SkyProgram(IsNightSky(settings.skybox));
  sky.Use();
  const float aspect = frame.viewport.y > 0 ? static_cast<float>(frame.viewport.x) / frame.viewport.y : 1.0f;
  // The sky turns with the camera but never moves with it.
  glm::mat4 view = camera.ViewMatrix();
  // Column 3 holds the translation. Without it the inverse matrix yields directions around a
  // viewer at the origin.
  view[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  sky.Set("uInverseViewProjection", glm::inverse(camera.ProjectionMatrix(aspect) * view));
  sky.Set("uTime", frame.time);
  SetSunAndFog(sky, frame);
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, equal to the cleared value, so GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // Empty on purpose: the shader needs only gl_VertexID, but a core profile requires a bound
  // array.
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// Builds camera-facing squares on the processor and draws all systems in one call. They are drawn
// in the order of the systems and their particles, without sorting by distance.
void GlRenderer::DrawParticles(const RenderScene& scene, GlFrame& frame) {
  std::vector<float> vertices;
  for (const ParticleSystem* system : scene.ParticleSystems())
    for (const Particle& particle : system->Particles()) {
      const float half = system->SizeOf(particle) * 0.5f;
      const Color c = system->ColorOf(particle);
      // Particles without size or opacity cost no vertices and are not counted in the statistics.
      if (half <= 0.0f || c.a <= 0.0f) continue;
      // The axes are scaled to half the size because the corners run from -1 to 1: a size of 0.5
      // reaches 0.25 to each side.
      const glm::vec3 right = frame.cameraRight * half, up = frame.cameraUp * half;
      const glm::vec3 p = particle.position;
      const std::array<glm::vec2, 4> corners{glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)};
      // Two triangles that share the diagonal from corner 0 to corner 2.
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int index : order) {
        glm::vec2 k = corners[index];
        glm::vec3 at = p + right * k.x + up * k.y;
        vertices.insert(vertices.end(), {at.x, at.y, at.z, k.x, k.y, c.r, c.g, c.b, c.a});
      }
      ++stats_.particles;
    }
  if (vertices.empty()) return;
  GlProgram& program = *particle_;
  program.Use();
  program.Set("uViewProjection", frame.viewProjection);
  program.Set("uCameraPosition", frame.cameraPosition);
  program.Set("uFogMode", frame.fogMode);
  program.Set("uFogParams", frame.fogParams);
  program.Set("uFogColor", frame.fogColor);
  program.Set("uEncodeScale", frame.encodeScale);
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Replaces the whole store each time, so the driver can supply new memory instead of waiting for
  // a draw that still reads the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
  // 0.5 = 1, whereas GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes, a particle cannot hide another that is drawn later behind it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Nine floats make a vertex: two particles give 108 floats and 12 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 9));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats_.drawCalls;
}

}  // namespace host
