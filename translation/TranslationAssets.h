#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/Ref.h"
#include "host/registry/List.h"
#include "host/registry/Reflect.h"
#include "translation/DataAsset.h"

namespace host {
class AssetStore;
class TemplateStore;
class TypeInfo;
}  // namespace host

// The asset list: the scene-object templates and data assets whose texts are translated at start-up.
// Stored in the resources folder as "Translation_Assets.json" (see docs/translation.md).
class TranslationAssets : public DataAsset {
  HOST_REFLECT(TranslationAssets)

 public:
  // Kind → the items of that kind, both in order.
  using AssetMap = std::vector<std::pair<const host::TypeInfo*, std::vector<host::Object*>>>;

  // The listed assets, in order; missing ones read none.
  host::List<host::Ref<host::Object>> items;

  // Items sorted by `kinds` (the asset translators' kinds, TranslatorManager::AssetKinds), recomputed
  // on every read. Each item goes to the first kind it is an instance of; items of no kind are left
  // out. std::invalid_argument when a kind is given twice.
  const AssetMap& Mapper(const std::vector<const host::TypeInfo*>& kinds);
  // The list of `kind` in the last map (empty when it has none).
  std::vector<host::Object*> ItemsOf(const host::TypeInfo& kind) const;

  // Reads the list from its JSON, {"items": [{"prefab": "Name"}, {"asset": "path", "type": "Type"}]}.
  // `assets` serves the assets, `templates` the prefabs (may be null when none is named). Throws
  // std::runtime_error naming `file` and the place of a mistake.
  static std::unique_ptr<TranslationAssets> FromJson(const nlohmann::json& j, const std::string& file,
                                                     host::AssetStore& assets, host::TemplateStore* templates);

 private:
  AssetMap map_;
};
