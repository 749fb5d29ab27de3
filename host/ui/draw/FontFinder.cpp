#include "host/ui/draw/FontFinder.h"

#if defined(__EMSCRIPTEN__)
#include <filesystem>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace host {

#if defined(__EMSCRIPTEN__)
// The web build packs one font, cut down at build time to the glyphs of the game's texts.
std::optional<FontFile> FontFinder::ForLanguage(const std::string&) {
  const char* packed = "/fonts/ui.ttf";
  std::error_code ignored;
  if (!std::filesystem::exists(packed, ignored)) return std::nullopt;
  return FontFile{packed, 0};
}
#else

std::optional<FontFile> FontFinder::ForLanguage(const std::string& language) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<FontFile> found;
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* wanted = FcLangSetCreate();
  FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>(language.c_str()));
  FcPatternAddLangSet(pattern, FC_LANG, wanted);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    int index = 0;
    FcLangSet* langs = nullptr;
    // The match is only the closest font: keep it when it really covers the language.
    bool covers = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                  FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language.c_str())) != FcLangDifferentLang;
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
  }
  FcLangSetDestroy(wanted);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}
#endif

}  // namespace host
