/*
 * Finds, loads and caches assets under a key of type and name. Get answers from the cache first;
 * on a miss it checks the name, picks a loader, finds the content folder and stores the result,
 * which the store then owns. One recursive mutex guards folders, loaders and assets, because Get
 * calls ContentDirFor while already holding it.
 */
#include "host/AssetStore.h"

#include <algorithm>
#include <stdexcept>

#include "host/platform/TextExcerpt.h"
#include "host/registry/TypeInfo.h"

namespace host {

void AssetStore::SetContentDir(std::filesystem::path contentDir) {
  std::lock_guard lock(mutex_);
  contentDirs_.clear();
  contentDirs_.push_back(std::move(contentDir));
}

void AssetStore::AddContentDir(std::filesystem::path contentDir) {
  std::lock_guard lock(mutex_);
  if (std::find(contentDirs_.begin(), contentDirs_.end(), contentDir) == contentDirs_.end())
    contentDirs_.push_back(std::move(contentDir));
}

std::filesystem::path AssetStore::ContentDir() const {
  std::lock_guard lock(mutex_);
  return contentDirs_.empty() ? std::filesystem::path() : contentDirs_.front();
}

std::vector<std::filesystem::path> AssetStore::ContentDirs() const {
  std::lock_guard lock(mutex_);
  return contentDirs_;
}

std::filesystem::path AssetStore::ContentDirFor(std::string_view name) const {
  std::lock_guard lock(mutex_);
  if (contentDirs_.empty()) return {};
  const std::filesystem::path relative{std::string(name)};
  const std::string stem = relative.filename().string();
  for (const std::filesystem::path& root : contentDirs_) {
    std::error_code error;
    std::filesystem::directory_iterator entries(root / relative.parent_path(), error);
    // A folder that lacks this subfolder is passed over rather than ending the search.
    if (error) continue;
    for (const std::filesystem::directory_entry& entry : entries) {
      const std::string file = entry.path().filename().string();
      // For "audio/door", the file "door.wav" matches, but "doorbell.wav" fails the dot test and a
      // bare "door" fails the size test.
      if (file.size() > stem.size() && file.compare(0, stem.size(), stem) == 0 && file[stem.size()] == '.' &&
          entry.is_regular_file(error))
        return root;
    }
  }
  return contentDirs_.front();
}

void AssetStore::RegisterLoader(const TypeInfo& type, Loader loader) {
  std::lock_guard lock(mutex_);
  // A second registration for the same type replaces the first, so a type has at most one entry
  // here.
  for (auto& [key, existing] : loaders_)
    if (key == &type) {
      existing = std::move(loader);
      return;
    }
  loaders_.emplace_back(&type, std::move(loader));
}

bool AssetStore::IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Splitting "a//b" gives an empty part and "a/../b" gives "..", so both are refused. Bytes
    // from 0x80 up pass below, which lets UTF-8 names through.
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part)
      if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ' || c >= 0x80)) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

const AssetStore::Loader* AssetStore::FindLoader(const TypeInfo& type) const {
  // Walks from the type towards its bases, so a loader declared by a derived type wins over one
  // this store registered for its base.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const auto& [key, loader] : loaders_)
      if (key == t) return &loader;
    if (const Loader* declared = t->Loader()) return declared;
  }
  return nullptr;
}

Object& AssetStore::Get(const TypeInfo& type, std::string_view name) {
  std::lock_guard lock(mutex_);
  Key key{&type, std::string(name)};
  // Looked up before the name check, so an asset stored through Add is found even if its name is
  // not plain. The key holds the exact type: asking by base and by derived type gives separate
  // entries.
  if (auto found = assets_.find(key); found != assets_.end()) return *found->second;
  if (!IsPlainName(name)) throw std::runtime_error("not an asset name: '" + Excerpt(name) + "'");
  const Loader* loader = FindLoader(type);
  if (!loader) throw std::runtime_error("no way to load assets of type " + type.Name());
  std::unique_ptr<Object> asset = (*loader)(ContentDirFor(name), name);
  if (!asset) throw std::runtime_error("asset " + type.Name() + " '" + Excerpt(name) + "' could not be made");
  Object& stored = *asset;
  assets_.emplace(std::move(key), std::move(asset));
  return stored;
}

Object& AssetStore::Add(const TypeInfo& type, std::string name, std::unique_ptr<Object> asset) {
  std::lock_guard lock(mutex_);
  Key key{&type, std::move(name)};
  // The key is copied, not moved, because the error below still needs its name.
  auto [it, inserted] = assets_.emplace(key, std::move(asset));
  if (!inserted) throw std::runtime_error("asset " + type.Name() + " '" + key.name + "' exists already");
  return *it->second;
}

std::optional<std::string> AssetStore::NameOf(const Object& asset) const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, stored] : assets_)
    if (stored.get() == &asset) return key.name;
  return std::nullopt;
}

void AssetStore::Clear() {
  std::lock_guard lock(mutex_);
  assets_.clear();
}

}  // namespace host
