// Language files → translation entries. The input is a key file and a values file, split at the first
// "\n===\n", read from a resources folder as Translation_Key.txt and Translation_Chinese.txt and
// paired by TranslatorEntry::Link. Must hold: one entry per key line, in order; no line is empty;
// a file written back with ToString reads back to the same lines; the check of the files only logs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "translation/LanguageFileCheck.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch("language-file");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [keyText, valuesText] = fuzz::SplitInput(input);
  scratch.Write("Resources/Translation_Key.txt", keyText);
  scratch.Write("Resources/Translation_Chinese.txt", valuesText);

  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  const host::ResourceFolder resources(scratch.Path() / "Resources", log);
  std::vector<TranslatorEntry> entries;
  try {
    for (const TranslatorEntry& entry : TranslatorEntry::Link(resources, LanguageFileType::Chinese, log))
      entries.push_back(entry);
  } catch (const std::exception& error) {
    fuzz::Fail("language-file", "TranslatorEntry::Link", error);
  }

  // The resources folder strips a leading byte-order mark; the rest is the file's text.
  auto text = [](std::string_view raw) { return raw.starts_with("\xEF\xBB\xBF") ? raw.substr(3) : raw; };
  const TranslatorFile keys = TranslatorFile::FromString(text(keyText));
  const TranslatorFile values = TranslatorFile::FromString(text(valuesText));
  if (entries.size() != keys.Lines().size()) fuzz::Broken("language-file", "not one entry per key line");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string expected = i < values.Lines().size() ? values.Lines()[i] : std::string();
    if (entries[i].key != keys.Lines()[i] || entries[i].value != expected)
      fuzz::Broken("language-file", "entry " + std::to_string(i) + " is not the pair of line " + std::to_string(i));
  }
  for (const TranslatorFile* file : {&keys, &values})
    for (const std::string& line : file->Lines())
      if (line.empty()) fuzz::Broken("language-file", "an empty line was kept");
  // Both files are read by the same code: writing back one of them is enough.
  if (TranslatorFile::FromString(values.ToString()).Lines() != values.Lines())
    fuzz::Broken("language-file", "ToString does not read back to the same lines");
  // The problems are told in warnings, whatever the bytes.
  for (const host::LogLine& line : log.Captured())
    if (line.level == host::LogLevel::Error) fuzz::Broken("language-file", "an error was logged: " + line.text);
  return 0;
}
