#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {
class Logger;
}

class TranslatorFile;

// Looks for what would turn a language file's texts into garbage or empty texts without a word, and
// says so in the log: a file that holds binary data or is not UTF-8, and a values file with fewer lines
// than the key file. A missing file is not a problem (it has no lines).
class LanguageFileCheck {
 public:
  // Why `text` is not usable language-file text ("holds binary data (a NUL byte on line 3)", "is not
  // UTF-8 text (line 7)"), or empty when it is.
  static std::string TextProblem(std::string_view text);

  // Logs a warning naming `file` for each problem of the key file and of a values file (read as
  // `keyText` and `valuesText`, parsed as `keys` and `values`).
  static void Report(host::Logger& log, const std::string& keyFile, const std::optional<std::string>& keyText,
                     const TranslatorFile& keys, const std::string& valuesFile,
                     const std::optional<std::string>& valuesText, const TranslatorFile& values);
};
