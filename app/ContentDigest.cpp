/*
 * Computes a fingerprint of a content folder as 16 hex digits. One running FNV-1a hash takes in
 * the folder's sorted files, then the generated folder and the extra file if given, so the order
 * of these calls is part of the result.
 */
#include "app/ContentDigest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "host/platform/Fnv1a.h"

namespace app {

namespace {

bool ReadWhole(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".json" || extension == ".txt" || extension == ".md";
}

// The newlines keep name and size apart: without them, "a1" of size 2 and "a" of size 12 would
// both feed "a12".
void AddFile(host::Fnv1a& hash, const std::filesystem::path& file, const std::string& name) {
  hash.Add(name);
  hash.Add("\n", 1);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  const std::string sizeText = error ? "?" : std::to_string(size);
  hash.Add(sizeText);
  hash.Add("\n", 1);
  // Other files count by name and size alone, so an edit that keeps the size leaves the digest
  // unchanged.
  if (!ReadWhole(file)) return;
  std::ifstream in(file, std::ios::binary);
  char buffer[1 << 14];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) hash.Add(buffer, static_cast<std::size_t>(in.gcount()));
}

void AddFolder(host::Fnv1a& hash, const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) files.push_back(it->path());
  // Directory order is the file system's: sort, so every machine takes the same path.
  std::sort(files.begin(), files.end());
  // Relative names with forward slashes keep the folder's location and the platform's separator
  // out of the hash.
  for (const auto& file : files) AddFile(hash, file, file.lexically_relative(folder).generic_string());
}

}  // namespace

std::string ContentDigest::Of(const std::filesystem::path& contentDir, const std::filesystem::path& generatedDir,
                              const std::filesystem::path& extraFile) {
  host::Fnv1a hash;
  AddFolder(hash, contentDir);
  if (!generatedDir.empty()) {
    hash.Add("generated\n", 10);
    AddFolder(hash, generatedDir);
  }
  if (!extraFile.empty()) AddFile(hash, extraFile, "scene " + extraFile.filename().string());
  // Sixteen digits and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
  return text;
}

}  // namespace app
