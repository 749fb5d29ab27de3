#pragma once

#include <cstdint>
#include <string>

#include "host/Color.h"
#include "host/Component.h"
#include "host/ui/FontStyle.h"
#include "host/ui/TextAnchor.h"

namespace host {

// How the lines of a text mesh line up with each other.
enum class TextAlignment {
  Left,
  Center,
  Right,
};

// Text drawn in the scene at its object's transform, in the object's x-y plane facing -z (readable
// from a camera looking along +z). `anchor` names the point of the text block placed at the
// object; one line is `characterSize` world units high before the object's scale. With `richText`
// the text may carry markup (see RichText). Joins the RenderScene while enabled.
class TextMesh : public Component {
 public:
  std::string font;
  int fontSize = 0;  // glyph resolution (0 the font's default); the drawn size is characterSize
  FontStyle fontStyle = FontStyle::Normal;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  bool richText = true;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // The text without markup when `richText`, else as stored.
  std::string DisplayedText() const;
  std::uint64_t Revision() const { return revision_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  std::uint64_t revision_ = 0;
};

}  // namespace host
