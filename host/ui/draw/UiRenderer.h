#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/ui/UiDrawItem.h"
#include "host/ui/draw/FontFinder.h"

struct ImDrawCmd;
struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace host {

class GlProgram;
class GlTextureCache;
class RenderScene;
class UiSystem;

// Draws the UI state over the scene with Dear ImGui draw lists: every graphic of the UiSystem's draw
// list (images and sprites with their colour, text labels plain and rich, on screen-space canvases
// scaled from their reference resolution and on world-space canvases seen through their camera) and
// the world-space text meshes of the RenderScene. Text uses one font (the CJK font found through
// fontconfig, or the file given) with glyphs for the characters actually shown: the atlas is rebuilt
// when new characters appear. Text meshes are depth-tested against the scene drawn before (the depth
// of their plane is written per pixel), so walls hide them. Owns the ImGui context; needs a current
// OpenGL context for its life.
class UiRenderer {
 public:
  // Pixel height glyphs are rasterised at; text of other sizes is scaled from it. Text shown at
  // kLargeFrom pixels or more (titles) has its characters rasterised at kLargeFontPixels as well.
  static constexpr float kFontPixels = 40.0f;
  static constexpr float kLargeFontPixels = 120.0f;
  static constexpr float kLargeFrom = 60.0f;

  // `font`: a font file to use instead of the one fontconfig finds for Chinese. Problems (no font,
  // an unreadable file) go to `warn` once and the text is drawn with ImGui's built-in font.
  UiRenderer(GlTextureCache& textures, std::function<void(const std::string&)> warn,
             std::optional<FontFile> font = std::nullopt);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Draws one frame of UI into the current framebuffer of `viewport` pixels; `overlay` runs inside
  // the ImGui frame (debug windows) after the UI is laid down.
  void Draw(const UiSystem& ui, const RenderScene& scene, glm::ivec2 viewport, float delta,
            const std::function<void()>& overlay = {});

  // Uses `font` for all text from the next frame (a missing file is warned about and ignored).
  void SetFont(const FontFile& font);
  // The font file in use (empty path: the built-in font).
  const FontFile& Font() const { return font_; }
  // Characters in the atlas (at the usual size; LargeGlyphCount at the large one) and how many
  // times it was built.
  int GlyphCount() const { return glyphCount_; }
  int LargeGlyphCount() const { return largeGlyphCount_; }
  int AtlasBuilds() const { return atlasBuilds_; }

 private:
  // Adds the characters of `text` (shown at `pixels`); true when one was new.
  bool Require(const std::string& text, float pixels);
  // The font to lay out text shown at `pixels` with.
  const ImFont& FontFor(float pixels) const;
  void BuildAtlas();
  void DrawItems(const std::vector<UiDrawItem>& items, glm::ivec2 viewport);
  void DrawTextMeshes(const RenderScene& scene, glm::ivec2 viewport);
  // Draw-list callbacks around the text meshes: depth-test the next glyphs against their plane.
  struct TextDepth;
  static void BeginTextDepth(const ImDrawList* list, const ImDrawCmd* command);
  static void EndTextDepth(const ImDrawList* list, const ImDrawCmd* command);

  GlTextureCache& textures_;
  std::function<void(const std::string&)> warn_;
  FontFile font_;
  ImGuiContext* context_ = nullptr;
  ImFont* imFont_ = nullptr;
  ImFont* imLargeFont_ = nullptr;      // null while no large text was shown
  std::vector<bool> known_;            // by code point (the basic plane)
  std::vector<bool> knownLarge_;       // the same, of large text
  std::vector<std::uint16_t> ranges_;  // glyph ranges of the atlas (pairs, zero-terminated)
  std::vector<std::uint16_t> largeRanges_;
  int glyphCount_ = 0;
  int largeGlyphCount_ = 0;
  int atlasBuilds_ = 0;
  bool atlasDirty_ = true;
  std::unique_ptr<GlProgram> textDepthProgram_;  // made at the first text mesh drawn
  unsigned imguiProgram_ = 0;                    // ImGui's, whose vertex layout and projection it shares
  std::vector<TextDepth> textDepth_;             // this frame's, one per text mesh
};

}  // namespace host
