/*
 * Binds the text label and its enums to the registry by string name and keeps the label's stored
 * text and change count. Text written through the registry or from code passes through the same
 * setter, which moves the revision only when the string differs. The other registered members are
 * bound as plain fields, so writing them leaves the revision where it was. Markup stays in the
 * stored string and is taken out only when the displayed text is asked for.
 */
#include "host/ui/Text.h"

#include "host/registry/TypeBuilder.h"
#include "host/ui/RichText.h"

HOST_REGISTER_ENUM_NAMED(host::TextAnchor, "TextAnchor",
                         {{"UpperLeft", host::TextAnchor::UpperLeft},
                          {"UpperCenter", host::TextAnchor::UpperCenter},
                          {"UpperRight", host::TextAnchor::UpperRight},
                          {"MiddleLeft", host::TextAnchor::MiddleLeft},
                          {"MiddleCenter", host::TextAnchor::MiddleCenter},
                          {"MiddleRight", host::TextAnchor::MiddleRight},
                          {"LowerLeft", host::TextAnchor::LowerLeft},
                          {"LowerCenter", host::TextAnchor::LowerCenter},
                          {"LowerRight", host::TextAnchor::LowerRight}});

HOST_REGISTER_ENUM_NAMED(host::FontStyle, "FontStyle",
                         {{"Normal", host::FontStyle::Normal},
                          {"Bold", host::FontStyle::Bold},
                          {"Italic", host::FontStyle::Italic},
                          {"BoldAndItalic", host::FontStyle::BoldAndItalic}});

HOST_REGISTER_ENUM_NAMED(host::HorizontalWrapMode, "HorizontalWrapMode",
                         {{"Wrap", host::HorizontalWrapMode::Wrap}, {"Overflow", host::HorizontalWrapMode::Overflow}});

HOST_REGISTER_ENUM_NAMED(host::VerticalWrapMode, "VerticalWrapMode",
                         {{"Truncate", host::VerticalWrapMode::Truncate},
                          {"Overflow", host::VerticalWrapMode::Overflow}});

HOST_REGISTER_NAMED(host::Text, "Text") {
  using host::Text;
  // "text" is a property rather than a field so that a write runs SetText and is counted in the
  // revision.
  type.Base<host::Graphic>()
      .Property("text", &Text::GetText, &Text::SetText)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow);
}

namespace host {

// Set in the body because `color` is inherited and can't be named in this constructor's
// initializer list. 0.196 is about 50 of 255, a dark grey.
Text::Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

// Setting an equal string returns early and leaves the revision alone, so code may set the same
// text every frame without causing a glyph rebuild.
void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

// Computed on every call and not cached, so flipping `richText` shows in the next result.
std::string Text::DisplayedText() const { return richText ? RichText::StripTags(text_) : text_; }

}  // namespace host
