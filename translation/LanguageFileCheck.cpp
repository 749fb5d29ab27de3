/*
 * Logs warnings about language files whose text is unreadable or whose lines are too few. Report
 * runs TextProblem on the raw text of each file, then compares the line counts of the parsed
 * files; it changes neither.
 */
#include "translation/LanguageFileCheck.h"

#include <algorithm>

#include "host/platform/Logger.h"
#include "host/platform/TextExcerpt.h"
#include "translation/TranslatorFile.h"

namespace {

std::size_t LineOf(std::string_view text, std::size_t offset) {
  return 1 +
         static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string LineCount(std::size_t lines) { return std::to_string(lines) + (lines == 1 ? " line" : " lines"); }

}  // namespace

std::string LanguageFileCheck::TextProblem(std::string_view text) {
  // Tested first, because a NUL byte is valid UTF-8 and would pass the next check.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    return "holds binary data (a NUL byte on line " + std::to_string(LineOf(text, nul)) + ")";
  if (!host::IsUtf8(text))
    return "is not UTF-8 text (line " + std::to_string(LineOf(text, host::Utf8PrefixLength(text))) + ")";
  return {};
}

void LanguageFileCheck::Report(host::Logger& log, const std::string& keyFile, const std::optional<std::string>& keyText,
                               const TranslatorFile& keys, const std::string& valuesFile,
                               const std::optional<std::string>& valuesText, const TranslatorFile& values) {
  auto checkText = [&](const std::string& file, const std::optional<std::string>& text, const TranslatorFile& parsed) {
    if (!text) return;
    if (const std::string problem = TextProblem(*text); !problem.empty())
      log.Warning("language file '" + file + "' " + problem + "; its " + LineCount(parsed.Lines().size()) +
                  " will show as garbage");
  };
  checkText(keyFile, keyText, keys);
  // One file may serve as both keys and values; it is then warned about once.
  if (valuesFile != keyFile) checkText(valuesFile, valuesText, values);
  const std::size_t keyLines = keys.Lines().size();
  const std::size_t valueLines = values.Lines().size();
  // With 100 keys and 97 values the last 3 texts are reported. Surplus value lines, or a values
  // file without text, give no warning here.
  if (valuesText && valueLines < keyLines)
    log.Warning("language file '" + valuesFile + "' has " + LineCount(valueLines) + ", fewer than the " +
                std::to_string(keyLines) + " of the key file '" + keyFile + "'; the last " +
                std::to_string(keyLines - valueLines) + " texts have no translation");
}
