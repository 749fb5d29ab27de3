/*
 * Registers the in-scene text component and its alignment enum, stores its text with a change
 * count, and puts the component in the render scene while it is enabled. The enable and disable
 * hooks form a pair around the RenderScene service, which is looked up each time.
 */
#include "host/ui/TextMesh.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/RenderScene.h"
#include "host/ui/RichText.h"

HOST_REGISTER_ENUM_NAMED(host::TextAlignment, "TextAlignment",
                         {{"Left", host::TextAlignment::Left},
                          {"Center", host::TextAlignment::Center},
                          {"Right", host::TextAlignment::Right}});

HOST_REGISTER_NAMED(host::TextMesh, "TextMesh") {
  using host::TextMesh;
  type.Base<host::Component>()
      .Property("text", &TextMesh::GetText, &TextMesh::SetText)
      .Field("font", &TextMesh::font)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("fontStyle", &TextMesh::fontStyle)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("richText", &TextMesh::richText)
      .Field("color", &TextMesh::color);
}

namespace host {

// The revision moves only when the string really changes; the fields bound directly in the
// registration don't move it.
void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

std::string TextMesh::DisplayedText() const { return richText ? RichText::StripTags(text_) : text_; }

// Without a RenderScene service the lookup gives null and the text is simply not added, so the
// component also works in an engine that has no rendering.
void TextMesh::OnEnable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Add(*this);
}

// Must mirror OnEnable, since the scene was handed a reference to this object.
void TextMesh::OnDisable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Remove(*this);
}

}  // namespace host
