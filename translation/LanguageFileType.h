#pragma once

#include <cstdint>

class ResourcesKeyAttribute;

// The files of the translation layer in the resources folder. Each value carries a
// ResourcesKeyAttribute (see ResourcesKeyOf).
enum class LanguageFileType : std::int32_t {
  Key = 0,      // "Translation_Key": the source texts, one per line
  Assets = 1,   // "Translation_Assets": the asset list (a TranslationAssets data asset)
  Chinese = 2,  // "Translation_Chinese": the Chinese texts, line by line
  English = 3,  // "Translation_English": the English texts, line by line
};

// The mark on `type`, or null for a number outside the enumeration. Marks live for the whole run.
const ResourcesKeyAttribute* ResourcesKeyOf(LanguageFileType type);
