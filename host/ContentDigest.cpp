/*
 * Hashes the files behind a scene into one fixed-length text: the scene file, then the build order
 * if present, then the prefabs in sorted order. The sequence is part of the result, so changing it
 * changes every digest.
 */
#include "host/ContentDigest.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "host/SceneCatalog.h"
#include "host/platform/FileReader.h"
#include "host/platform/Fnv1a.h"

namespace host {

namespace {

// Label and length each end in a zero byte, which keeps neighbouring fields apart: a file "abc"
// labelled "build" is hashed as build, 0, 3, 0, abc.
void MixFile(Fnv1a& hash, const std::filesystem::path& file, const std::string& label) {
  std::string bytes, problem;
  if (!FileReader::Read(file, bytes, problem)) throw SceneLoadError(file.string() + ": " + problem);
  hash.Add(label);
  hash.Add(std::string_view("\0", 1));
  hash.Add(std::to_string(bytes.size()));
  hash.Add(std::string_view("\0", 1));
  hash.Add(bytes);
}

}  // namespace

std::string ContentDigest::OfScene(const SceneCatalog& catalog, std::string_view scene) {
  Fnv1a hash;
  MixFile(hash, catalog.ResolveScene(scene).file, "scene");
  const std::filesystem::path build = catalog.ContentDir() / "scenes" / "build.json";
  std::error_code error;
  // The build order is optional; without the file nothing is mixed in.
  if (std::filesystem::is_regular_file(build, error)) MixFile(hash, build, "build");
  std::vector<std::filesystem::path> prefabs;
  const std::filesystem::path folder = catalog.ContentDir() / "prefabs";
  if (std::filesystem::is_directory(folder, error))
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.path().extension() == ".json") prefabs.push_back(entry.path());
  // Directory iteration has no fixed order, so unsorted paths could give equal content different
  // digests.
  std::sort(prefabs.begin(), prefabs.end());
  for (const auto& prefab : prefabs) MixFile(hash, prefab, "prefab " + prefab.filename().string());
  char text[17];
  // Sixteen digits and the terminator fill the buffer; leading zeros keep the length fixed, so 255
  // ends in ff after fourteen zeros.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
  return text;
}

}  // namespace host
