#include "host/ui/draw/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <backends/imgui_impl_opengl3.h>
#include "host/platform/OpenGl.h"
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <imgui.h>
#include <imgui_freetype.h>

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/RenderScene.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlTextureCache.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"
#include "host/ui/UiSystem.h"
#include "host/ui/draw/UiTextLayout.h"

namespace host {

namespace {

// Text meshes and world-space canvases are laid out at this many units a line, then scaled down.
constexpr float kWorldTextUnits = 64.0f;

// The height in pixels a screen-space text is drawn at; world-space text counts as ordinary (its
// size on screen changes with the view, and it is rarely large).
float ShownPixels(const Text& text, const UiDrawItem& item, glm::vec2 screen) {
  if (item.canvas->renderMode == CanvasRenderMode::WorldSpace) return UiRenderer::kFontPixels;
  return static_cast<float>(text.fontSize) * item.canvas->ScaleFactor(screen);
}

ImU32 Pack(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

glm::vec2 AnchorFraction(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};  // x from left, y from top
}

// From a point of the world to window pixels (ImGui's: top-left origin, y down).
struct Projector {
  glm::mat4 viewProjection{1.0f};
  glm::vec2 viewport{1.0f};

  // Nothing when the point is not in front of the camera.
  std::optional<ImVec2> operator()(const glm::vec3& world) const {
    glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return ImVec2((ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y);
  }
};

std::optional<Projector> ProjectorFor(const Camera* camera, glm::vec2 viewport) {
  if (!camera) return std::nullopt;
  Projector p;
  p.viewport = viewport;
  p.viewProjection = camera->ProjectionMatrix(viewport.y > 0 ? viewport.x / viewport.y : 1.0f) * camera->ViewMatrix();
  return p;
}

// Moves the vertices drawn since `start` from text space through `map`.
template <class Map>
void Remap(ImDrawList& list, int start, const Map& map) {
  for (int i = start; i < list.VtxBuffer.Size; ++i) {
    ImVec2& p = list.VtxBuffer[i].pos;
    p = map(glm::vec2(p.x, p.y));
  }
}

// Window depth (0..1) of the plane through three world points, as a function a x + b y + c of the
// window pixel (bottom-left origin): depth is affine in window space for a flat surface. Nothing
// when a point is behind the camera or the plane is seen edge-on.
std::optional<glm::vec3> DepthPlane(const glm::mat4& viewProjection, glm::vec2 viewport,
                                    const std::array<glm::vec3, 3>& points) {
  glm::mat3 rows(0.0f);
  glm::vec3 depths(0.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 clip = viewProjection * glm::vec4(points[i], 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Row i of the system: (x, y, 1) . (a, b, c) = depth; glm is column-major.
    rows[0][i] = (ndc.x * 0.5f + 0.5f) * viewport.x;
    rows[1][i] = (ndc.y * 0.5f + 0.5f) * viewport.y;
    rows[2][i] = 1.0f;
    depths[i] = ndc.z * 0.5f + 0.5f;
  }
  if (std::abs(glm::determinant(rows)) < 1e-3f) return std::nullopt;
  return glm::inverse(rows) * depths;
}

// Lines that would fall below the box are not cut off: the text is drawn smaller until they fit (down
// to half its size; below that it runs past the box). Wrapped text is laid out again at each size, as
// its lines change.
UiTextLayout::Result FitText(const ImFont& font, const std::string& text, UiTextLayout::Style style, glm::vec2 box) {
  const float full = style.size;
  UiTextLayout::Result laid = UiTextLayout::Layout(font, text, style);
  for (int attempt = 0; attempt < 6 && box.y > 0.0f; ++attempt) {
    const float fit = box.y / std::max(laid.size.y, 1e-3f);
    if (fit >= 0.999f || style.size <= full * 0.5f) break;
    style.size = std::max(style.size * std::min(fit, 0.97f), full * 0.5f);
    laid = UiTextLayout::Layout(font, text, style);
  }
  return laid;
}

// A little nearer than the plane, so text laid on a surface is not hidden by it.
constexpr float kTextDepthBias = 2e-5f;

}  // namespace

// The depth plane of one text mesh, read by BeginTextDepth while ImGui renders.
struct UiRenderer::TextDepth {
  UiRenderer* owner = nullptr;
  glm::vec3 plane{0.0f};  // window depth = plane.x * x + plane.y * y + plane.z
};

void UiRenderer::BeginTextDepth(const ImDrawList*, const ImDrawCmd* command) {
  const auto& depth = *static_cast<const TextDepth*>(command->UserCallbackData);
  UiRenderer& self = *depth.owner;
  if (!self.textDepthProgram_) {
    // ImGui's own program is current: take its vertex layout so its buffers feed ours.
    GLint imgui = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &imgui);
    const auto program = static_cast<GLuint>(imgui);
    const std::string vertex =
        "layout(location = " + std::to_string(glGetAttribLocation(program, "Position")) + ") in vec2 Position;\n" +
        "layout(location = " + std::to_string(glGetAttribLocation(program, "UV")) + ") in vec2 UV;\n" +
        "layout(location = " + std::to_string(glGetAttribLocation(program, "Color")) + ") in vec4 Color;\n" +
        R"(uniform mat4 ProjMtx;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = UV;
  vColor = Color;
  gl_Position = ProjMtx * vec4(Position, 0.0, 1.0);
}
)";
    const char* fragment = R"(precision highp float;
uniform sampler2D Texture;
uniform vec3 uDepthPlane;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = vColor * texture(Texture, vUv);
  gl_FragDepth = clamp(dot(vec3(gl_FragCoord.xy, 1.0), uDepthPlane), 0.0, 1.0);
}
)";
    self.textDepthProgram_ = std::make_unique<GlProgram>("text mesh", vertex, fragment);
    self.imguiProgram_ = program;
  }
  // ImGui's projection of this frame (the window may have changed size).
  GLfloat projection[16];
  glGetUniformfv(self.imguiProgram_, glGetUniformLocation(self.imguiProgram_, "ProjMtx"), projection);
  GlProgram& program = *self.textDepthProgram_;
  program.Use();
  glUniformMatrix4fv(program.Location("ProjMtx"), 1, GL_FALSE, projection);
  program.Set("Texture", 0);
  program.Set("uDepthPlane", depth.plane);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
}

void UiRenderer::EndTextDepth(const ImDrawList*, const ImDrawCmd*) { glDepthMask(GL_TRUE); }

UiRenderer::UiRenderer(GlTextureCache& textures, std::function<void(const std::string&)> warn,
                       std::optional<FontFile> font)
    : textures_(textures), warn_(std::move(warn)), known_(0x10000, false), knownLarge_(0x10000, false) {
  if (font) {
    font_ = *font;
  } else if (auto found = FontFinder::ForLanguage("zh-cn")) {
    font_ = *found;
  } else if (warn_) {
    warn_("no Chinese font found through fontconfig (install fonts-wqy-microhei); Chinese text will not show");
  }
  if (!font_.path.empty() && !std::filesystem::exists(font_.path)) {
    if (warn_) warn_("font file " + font_.path + " does not exist; using the built-in font");
    font_ = FontFile{};
  }
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
  for (std::uint32_t c = 0x20; c < 0x7F; ++c) known_[c] = true;
  known_[0xFFFD] = true;
  if (previous) ImGui::SetCurrentContext(previous);
}

UiRenderer::~UiRenderer() {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiRenderer::SetFont(const FontFile& font) {
  if (!std::filesystem::exists(font.path)) {
    if (warn_)
      warn_("font file " + font.path + " does not exist; keeping " +
            (font_.path.empty() ? "the built-in font" : font_.path));
    return;
  }
  font_ = font;
  atlasDirty_ = true;
}

bool UiRenderer::Require(const std::string& text, float pixels) {
  const bool large = pixels >= kLargeFrom;
  bool added = false;
  for (std::uint32_t c : UiTextLayout::Decode(text)) {
    if (c > 0xFFFF) continue;
    if (!known_[c]) added = known_[c] = true;
    if (large && !knownLarge_[c]) added = knownLarge_[c] = true;
  }
  return added;
}

const ImFont& UiRenderer::FontFor(float pixels) const {
  return pixels >= kLargeFrom && imLargeFont_ ? *imLargeFont_ : *imFont_;
}

namespace {

// The whole file in memory ImGui can own and free, or null with `problem` set.
void* ReadFontFile(const std::string& path, int& size, std::string& problem) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) {
    problem = "cannot read the font file (" + error.message() + ")";
    return nullptr;
  }
  if (bytes == 0 || bytes > static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) {
    problem = bytes == 0 ? "the font file is empty" : "the font file is too large";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  void* data = IM_ALLOC(static_cast<size_t>(bytes));
  if (!in || !in.read(static_cast<char*>(data), static_cast<std::streamsize>(bytes))) {
    IM_FREE(data);
    problem = "cannot read the font file";
    return nullptr;
  }
  size = static_cast<int>(bytes);
  return data;
}

}  // namespace

void UiRenderer::BuildAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts->Clear();
  auto rangesOf = [](const std::vector<bool>& known, std::vector<std::uint16_t>& out) {
    ImFontGlyphRangesBuilder builder;
    int count = 0;
    for (std::uint32_t c = 1; c < known.size(); ++c)
      if (known[c]) {
        builder.AddChar(static_cast<ImWchar>(c));
        ++count;
      }
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    out.assign(ranges.begin(), ranges.end());
    return count;
  };
  glyphCount_ = rangesOf(known_, ranges_);
  largeGlyphCount_ = rangesOf(knownLarge_, largeRanges_);
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  io.Fonts->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  imFont_ = imLargeFont_ = nullptr;
  if (!font_.path.empty()) {
    ImFontConfig config;
    config.FontNo = font_.faceIndex;
    config.OversampleH = 1;
    config.OversampleV = 1;
    // Read here rather than by ImGui, which stops the program on a file it cannot read.
    std::string problem;
    int size = 0;
    if (void* data = ReadFontFile(font_.path, size, problem)) {
      imFont_ = io.Fonts->AddFontFromMemoryTTF(data, size, kFontPixels, &config,
                                               reinterpret_cast<const ImWchar*>(ranges_.data()));
      if (largeGlyphCount_ > 0) {
        config.FontDataOwnedByAtlas = false;  // the same bytes, freed with the first
        imLargeFont_ = io.Fonts->AddFontFromMemoryTTF(data, size, kLargeFontPixels, &config,
                                                      reinterpret_cast<const ImWchar*>(largeRanges_.data()));
      }
    } else {
      if (warn_) warn_(font_.path + ": " + problem + "; using the built-in font");
      font_ = FontFile{};
    }
    if (imFont_ && !io.Fonts->Build()) {
      if (warn_) warn_("cannot build glyphs from " + font_.path + "; using the built-in font");
      io.Fonts->Clear();
      imFont_ = imLargeFont_ = nullptr;
      font_ = FontFile{};
    }
  }
  if (!imFont_) {
    ImFontConfig config;
    config.SizePixels = 13.0f;
    imFont_ = io.Fonts->AddFontDefault(&config);
    io.Fonts->Build();
  }
  ImGui_ImplOpenGL3_CreateFontsTexture();
  ++atlasBuilds_;
  atlasDirty_ = false;
}

void UiRenderer::Draw(const UiSystem& ui, const RenderScene& scene, glm::ivec2 viewport, float delta,
                      const std::function<void()>& overlay) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  // New characters first: the atlas can only change between frames.
  const glm::vec2 screen(viewport);
  std::vector<UiDrawItem> items = ui.DrawList(screen);
  for (const UiDrawItem& item : items)
    if (auto* text = dynamic_cast<const Text*>(item.graphic))
      atlasDirty_ |= Require(text->DisplayedText(), ShownPixels(*text, item, screen));
  for (const TextMesh* mesh : scene.TextMeshes()) atlasDirty_ |= Require(mesh->DisplayedText(), kFontPixels);
  if (atlasDirty_) BuildAtlas();

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(screen.x, screen.y);
  io.DeltaTime = delta > 0.0f ? delta : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();  // on the first frame this also uploads the atlas
  // The font file and the pixels now live in the glyph table and the GL texture; a rebuild reads the
  // file again.
  if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32 || !io.Fonts->ConfigData.empty()) {
    io.Fonts->ClearInputData();
    io.Fonts->ClearTexData();
  }
  ImGui::NewFrame();
  ImGui::PushFont(imFont_);
  DrawTextMeshes(scene, viewport);
  DrawItems(items, viewport);
  if (overlay) overlay();
  ImGui::PopFont();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (previous) ImGui::SetCurrentContext(previous);
}

void UiRenderer::DrawItems(const std::vector<UiDrawItem>& items, glm::ivec2 viewport) {
  const glm::vec2 screen(viewport);
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const UiDrawItem& item : items) {
    const Canvas& canvas = *item.canvas;
    const bool world = canvas.renderMode == CanvasRenderMode::WorldSpace;
    // Text space: x right, y down from the rectangle's top-left, `k` units per canvas unit.
    float k = world ? 1.0f : canvas.ScaleFactor(screen);
    if (k <= 0.0f) continue;
    const UiRect rect = item.rect;
    auto local = [&](glm::vec2 t) { return glm::vec2(rect.min.x + t.x / k, rect.Max().y - t.y / k); };
    std::function<ImVec2(glm::vec2)> map;
    if (world) {
      auto projector = ProjectorFor(canvas.EventCamera(), screen);
      if (!projector) continue;
      // The canvas plane is an affine image of canvas units.
      const glm::vec3 origin = canvas.CanvasToWorld({0.0f, 0.0f}, screen);
      const glm::vec3 ex = canvas.CanvasToWorld({1.0f, 0.0f}, screen) - origin;
      const glm::vec3 ey = canvas.CanvasToWorld({0.0f, 1.0f}, screen) - origin;
      bool inFront = true;
      for (const glm::vec3& corner : item.corners) inFront = inFront && (*projector)(corner).has_value();
      if (!inFront) continue;
      map = [=, p = *projector](glm::vec2 t) {
        glm::vec3 c = item.toCanvas * glm::vec3(local(t), 1.0f);
        return p(origin + ex * c.x + ey * c.y).value_or(ImVec2(0.0f, 0.0f));
      };
    } else {
      map = [=](glm::vec2 t) {
        glm::vec3 c = item.toCanvas * glm::vec3(local(t), 1.0f);
        return ImVec2(c.x * k, screen.y - c.y * k);
      };
    }
    const glm::vec2 box = glm::abs(rect.size) * k;
    const int start = list.VtxBuffer.Size;
    const Color color = item.graphic->DisplayColor();
    if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
      UiTextLayout::Style style;
      style.size = static_cast<float>(text->fontSize) * k;
      style.color = color;
      style.fontStyle = text->fontStyle;
      style.lineSpacing = text->lineSpacing;
      style.richText = text->richText;
      style.wrapWidth = text->horizontalOverflow == HorizontalWrapMode::Wrap ? box.x : 0.0f;
      style.alignWidth = box.x;
      const glm::vec2 anchor = AnchorFraction(text->alignment);
      style.horizontalAlign = anchor.x;
      const ImFont& font = FontFor(ShownPixels(*text, item, screen));
      UiTextLayout::Result laid = text->verticalOverflow == VerticalWrapMode::Truncate
                                      ? FitText(font, text->GetText(), style, box)
                                      : UiTextLayout::Layout(font, text->GetText(), style);
      UiTextLayout::Emit(list, font, laid.glyphs, {0.0f, (box.y - laid.size.y) * anchor.y});
    } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
      const GlTextureCache::Texture* texture = textures_.Get(image->sprite);
      if (texture) {
        ImVec2 a(0.0f, 0.0f), b(box.x, box.y);
        if (image->preserveAspect && texture->height > 0 && box.y > 0.0f) {
          float aspect = static_cast<float>(texture->width) / texture->height;
          glm::vec2 fit = box.x / box.y > aspect ? glm::vec2(box.y * aspect, box.y) : glm::vec2(box.x, box.x / aspect);
          a = ImVec2((box.x - fit.x) * 0.5f, (box.y - fit.y) * 0.5f);
          b = ImVec2(a.x + fit.x, a.y + fit.y);
        }
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->id)), a, b, ImVec2(0, 0),
                      ImVec2(1, 1), Pack(color));
      } else {
        const float rounding = std::min(std::max(image->cornerRadius, 0.0f) * k, std::min(box.x, box.y) * 0.5f);
        list.AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(box.x, box.y), Pack(color), rounding);
      }
    } else {
      continue;
    }
    Remap(list, start, map);
  }
}

void UiRenderer::DrawTextMeshes(const RenderScene& scene, glm::ivec2 viewport) {
  const glm::vec2 screen(viewport);
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  textDepth_.clear();
  textDepth_.reserve(scene.TextMeshes().size());  // the callbacks keep pointers into it
  for (const TextMesh* mesh : scene.TextMeshes()) {
    auto projector = ProjectorFor(Camera::Main(mesh->GetEngine()), screen);
    if (!projector) continue;
    const glm::mat4 toWorld = mesh->GetTransform().LocalToWorld();
    if (!(*projector)(glm::vec3(toWorld[3]))) continue;
    const glm::vec3 at(toWorld[3]);
    const float step = std::max(mesh->characterSize, 1e-3f);
    auto plane = DepthPlane(projector->viewProjection, screen,
                            {at, at + glm::vec3(toWorld[0]) * step, at + glm::vec3(toWorld[1]) * step});
    // Without a plane (seen edge-on, or crossing the camera's plane) the text is drawn over everything.
    textDepth_.push_back({this, plane ? *plane - glm::vec3(0.0f, 0.0f, kTextDepthBias) : glm::vec3(0.0f)});
    list.AddCallback(&UiRenderer::BeginTextDepth, &textDepth_.back());
    UiTextLayout::Style style;
    style.size = kWorldTextUnits;
    style.color = mesh->color;
    style.fontStyle = mesh->fontStyle;
    style.lineSpacing = mesh->lineSpacing;
    style.richText = mesh->richText;
    style.horizontalAlign = mesh->alignment == TextAlignment::Left     ? 0.0f
                            : mesh->alignment == TextAlignment::Center ? 0.5f
                                                                       : 1.0f;
    UiTextLayout::Result laid = UiTextLayout::Layout(*imFont_, mesh->GetText(), style);
    const float f = mesh->characterSize / kWorldTextUnits;
    const glm::vec2 anchor = AnchorFraction(mesh->anchor);
    const glm::vec2 block = laid.size * f;
    const int start = list.VtxBuffer.Size;
    UiTextLayout::Emit(list, *imFont_, laid.glyphs, {0.0f, 0.0f});
    Remap(list, start, [&](glm::vec2 t) {
      glm::vec3 local(t.x * f - block.x * anchor.x, -t.y * f + block.y * anchor.y, 0.0f);
      return (*projector)(glm::vec3(toWorld * glm::vec4(local, 1.0f))).value_or(ImVec2(0.0f, 0.0f));
    });
  }
  if (!textDepth_.empty()) {
    list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);  // ImGui's program, no depth test
    list.AddCallback(&UiRenderer::EndTextDepth, nullptr);
  }
}

}  // namespace host
