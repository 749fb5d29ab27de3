/*
 * Reads the translate mark of a registered member and tells whether it carries a usable token
 * path. Of turns an empty attribute value into no path, while a path of blanks is kept and then
 * fails HasToken.
 */
#include "translation/TranslateAttribute.h"

#include <algorithm>

#include "host/registry/MemberInfo.h"
#include "translation/registry/MemberRegistry.h"

TranslateAttribute TranslateAttribute::Of(const host::MemberInfo& member) {
  std::optional<std::string> value = member.Attribute(MemberRegistry::kTranslateMark);
  if (!value || value->empty()) return TranslateAttribute();
  return TranslateAttribute(std::move(*value));
}

bool TranslateAttribute::HasToken() const {
  // Unsigned, so bytes of non-ASCII characters don't turn negative; '\t' to '\r' spans the five
  // ASCII control characters that count as white space.
  return tokenPath_ && std::any_of(tokenPath_->begin(), tokenPath_->end(),
                                   [](unsigned char c) { return !(c == ' ' || (c >= '\t' && c <= '\r')); });
}
