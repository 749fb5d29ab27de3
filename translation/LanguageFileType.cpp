/*
 * Registers the enumeration's names with the type registry and finds a value's resource name by
 * using its number as an index into a fixed table.
 */
#include "translation/LanguageFileType.h"

#include <array>

#include "host/registry/TypeBuilder.h"
#include "translation/ResourcesKeyAttribute.h"

HOST_REGISTER_ENUM(LanguageFileType, {{"Key", LanguageFileType::Key},
                                      {"Assets", LanguageFileType::Assets},
                                      {"Chinese", LanguageFileType::Chinese},
                                      {"English", LanguageFileType::English}});

const ResourcesKeyAttribute* ResourcesKeyOf(LanguageFileType type) {
  // The order must follow the enumerators' numbers: Chinese is 2, so it reads marks[2]. A new
  // enumerator needs its entry at the matching position.
  static const std::array<ResourcesKeyAttribute, 4> marks{
      ResourcesKeyAttribute("Translation_Key", ".txt"),
      ResourcesKeyAttribute("Translation_Assets", ".json"),
      ResourcesKeyAttribute("Translation_Chinese", ".txt"),
      ResourcesKeyAttribute("Translation_English", ".txt"),
  };
  // Signed, so a negative number stays negative and is turned away instead of wrapping to a huge
  // index.
  const auto index = static_cast<std::int64_t>(type);
  if (index < 0 || index >= static_cast<std::int64_t>(marks.size())) return nullptr;
  return &marks[static_cast<size_t>(index)];
}
