/*
 * Pairs the lines of the key file with the lines of a values file to make translation entries, and
 * orders entries by key. Link returns a lazy sequence whose passes each load both files on the
 * first pull, report problems to the log and then give one entry per key line. Entries are matched
 * by line position alone, so the two files must keep the same line order.
 */
#include "translation/TranslatorEntry.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "host/platform/ResourceFolder.h"
#include "translation/LanguageFileCheck.h"
#include "translation/ResourcesKeyAttribute.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatorUtils.h"

TranslatorEntry::TranslatorEntry(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

// Blank text counts as untranslated. Just ASCII white space is tested; a full-width space counts
// as text.
bool TranslatorEntry::HasTranslation() const { return value.find_first_not_of(" \t\n\v\f\r") != std::string::npos; }

// Orders by the key's bytes and ignores the value, so entries with equal keys and different
// translations rank as equal.
std::strong_ordering operator<=>(const TranslatorEntry& a, const TranslatorEntry& b) {
  const int order = a.key.compare(b.key);
  return order < 0   ? std::strong_ordering::less
         : order > 0 ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

int TranslatorEntry::CompareTo(const TranslatorEntry* other) const {
  // Null sorts before every entry.
  if (!other) return 1;
  if (other == this) return 0;
  const int order = key.compare(other->key);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

LazySequence<TranslatorEntry> TranslatorEntry::Link(const host::ResourceFolder& resources, LanguageFileType fileType,
                                                    host::Logger& log) {
  // The sequence keeps plain pointers to the folder and the log, so both must outlive it and any
  // pass still open.
  const host::ResourceFolder* folder = &resources;
  return LazySequence<TranslatorEntry>([folder, fileType, log = &log]() -> LazySequence<TranslatorEntry>::Pull {
    struct Pass {
      std::optional<TranslatorFile> keys;
      std::optional<TranslatorFile> values;
      size_t next = 0;
    };
    // Shared because a std::function must be copyable; copies of one pull function then advance
    // the same position. A new pass gets its own state and reads the files again.
    auto pass = std::make_shared<Pass>();
    return [folder, fileType, log, pass]() -> std::optional<TranslatorEntry> {
      // Loading waits for the first pull, so opening a pass reads nothing. `keys` is set once and
      // marks the files as loaded, which also keeps the report to one per pass.
      if (!pass->keys) {
        const std::string keyName = TranslatorUtils::GetResourcesPath(LanguageFileType::Key);
        const std::string valuesName = TranslatorUtils::GetResourcesPath(fileType);
        const std::optional<std::string> keyText = folder->LoadText(keyName);
        const std::optional<std::string> valuesText = folder->LoadText(valuesName);
        pass->keys = TranslatorFile::FromString(keyText);
        pass->values = TranslatorFile::FromString(valuesText);
        LanguageFileCheck::Report(*log, (folder->Root() / keyName).string(), keyText, *pass->keys,
                                  (folder->Root() / valuesName).string(), valuesText, *pass->values);
      }
      const auto& keys = pass->keys->Lines();
      const auto& values = pass->values->Lines();
      // The key file sets the length: surplus values lines are ignored, and a key file without
      // lines ends the pass at once.
      if (pass->next >= keys.size()) return std::nullopt;
      const size_t i = pass->next++;
      // With three keys and two values, the third entry (i = 2) gets an empty value, for which
      // HasTranslation is false.
      return TranslatorEntry(keys[i], i < values.size() ? values[i] : std::string());
    };
  });
}
