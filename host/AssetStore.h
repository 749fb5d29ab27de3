#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"
#include "host/registry/TypeInfo.h"

namespace host {

// Loaded assets (sound clips, meshes, mixers, ...) by type and name, kept for the life of the store
// (each engine has one: Engine::Assets()). Each asset type declares its loader where it is registered
// (TypeBuilder::LoadsAssets); a store may add or replace loaders of its own. Scene fields name an
// asset as {"asset": "audio/door"} and get a Ref to the one shared instance. Assets are looked up in
// an ordered list of content folders.
class AssetStore {
 public:
  // Makes the asset `name` (a path below the content folder without extension, '/' separated) or
  // throws std::runtime_error saying why.
  using Loader = AssetLoader;

  // Makes `contentDir` the only content folder.
  void SetContentDir(std::filesystem::path contentDir);
  // Adds a content folder searched after the ones before it (for instance the clips generated at
  // build time); adding a folder already listed changes nothing.
  void AddContentDir(std::filesystem::path contentDir);
  // The first content folder (empty when none is set).
  std::filesystem::path ContentDir() const;
  // Every content folder in search order.
  std::vector<std::filesystem::path> ContentDirs() const;
  // The first content folder holding a file for the asset `name` (its last part followed by any
  // extension); the first folder when none holds one, so the loader names the expected place.
  std::filesystem::path ContentDirFor(std::string_view name) const;
  // Declares how this store makes assets of `type` (and of types deriving from it), before the
  // loader the type declares.
  void RegisterLoader(const TypeInfo& type, Loader loader);

  // The asset `name` of `type`, loaded on first use from ContentDirFor(name). Throws std::runtime_error for a name that
  // leaves the content folder, an unknown asset type or a failed load; a failed load is not cached.
  Object& Get(const TypeInfo& type, std::string_view name);
  template <class T>
  T& Get(std::string_view name);
  // The name `asset` was loaded or added under, if it is one of this store's assets.
  std::optional<std::string> NameOf(const Object& asset) const;
  // Adds an asset made in code (tests, generated assets); replaces none.
  Object& Add(const TypeInfo& type, std::string name, std::unique_ptr<Object> asset);
  // Drops every loaded asset (their Refs read null afterwards).
  void Clear();

  // Asset names: path parts of letters, digits, '_', '-', '.', ' ', no "..", not absolute.
  static bool IsPlainName(std::string_view name);

 private:
  struct Key {
    const TypeInfo* type;
    std::string name;
    bool operator<(const Key& other) const { return type != other.type ? type < other.type : name < other.name; }
  };
  const Loader* FindLoader(const TypeInfo& type) const;

  std::vector<std::filesystem::path> contentDirs_;
  std::vector<std::pair<const TypeInfo*, Loader>> loaders_;
  std::map<Key, std::unique_ptr<Object>> assets_;
  mutable std::recursive_mutex mutex_;
};

}  // namespace host

#include "host/registry/TypeOf.h"

template <class T>
T& host::AssetStore::Get(std::string_view name) {
  return static_cast<T&>(Get(TypeOf<T>(), name));
}
