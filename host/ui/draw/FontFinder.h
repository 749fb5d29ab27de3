#pragma once

#include <optional>
#include <string>

namespace host {

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFile {
  std::string path;
  int faceIndex = 0;
};

// Finds installed fonts through fontconfig.
class FontFinder {
 public:
  // The best installed font for `language` (a fontconfig language tag: "zh-cn" finds
  // wqy-microhei.ttc when fonts-wqy-microhei is installed); nothing when no font covers it.
  static std::optional<FontFile> ForLanguage(const std::string& language);
};

}  // namespace host
