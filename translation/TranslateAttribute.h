#pragma once

#include <optional>
#include <string>

namespace host {
class MemberInfo;
}

// Marks a static field or property whose text StaticRegionProcessor translates at start-up. In a
// registration it is the member attribute "Translate", with the token path as its value:
//   type.StaticField("title", &Menu::title).Attribute("Translate")              // the string itself
//   type.StaticField("lines", &Menu::lines).Attribute("Translate", "[]")        // each element
class TranslateAttribute {
 public:
  // No token path: the member's own value is the text.
  TranslateAttribute() = default;
  explicit TranslateAttribute(std::string tokenPath) : tokenPath_(std::move(tokenPath)) {}

  // The mark on `member` (an empty attribute value reads as no token path). The member must carry it.
  static TranslateAttribute Of(const host::MemberInfo& member);

  const std::optional<std::string>& TokenPath() const { return tokenPath_; }
  // TokenPath holds more than white space.
  bool HasToken() const;

 private:
  std::optional<std::string> tokenPath_;
};
