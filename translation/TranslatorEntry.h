#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "translation/LanguageFileType.h"
#include "translation/LazySequence.h"

namespace host {
class Logger;
class ResourceFolder;
}  // namespace host

// One pair of the language files: a source text and its translation. Entries are equal, hashed
// and ordered by key alone (ordinal, case-sensitive).
class TranslatorEntry final {
 public:
  TranslatorEntry(std::string key, std::string value);

  // The source text; fixed at creation.
  const std::string key;
  std::string value;

  // The value holds more than white space.
  bool HasTranslation() const;

  friend bool operator==(const TranslatorEntry& a, const TranslatorEntry& b) { return a.key == b.key; }
  friend std::strong_ordering operator<=>(const TranslatorEntry& a, const TranslatorEntry& b);
  // Ordinal comparison of keys: negative, 0 or positive; an entry is greater than none.
  int CompareTo(const TranslatorEntry* other) const;

  // Pairs line i of the key file with line i of the `fileType` file (the empty text when that file
  // is shorter), for every line of the key file. Both files are read from `resources` anew on every
  // pass; a missing file has no lines. What makes a file's texts unusable is a warning in `log`. The
  // folder and the log must outlive the sequence.
  static LazySequence<TranslatorEntry> Link(const host::ResourceFolder& resources, LanguageFileType fileType,
                                            host::Logger& log);
};

template <>
struct std::hash<TranslatorEntry> {
  size_t operator()(const TranslatorEntry& entry) const noexcept { return std::hash<std::string>()(entry.key); }
};
