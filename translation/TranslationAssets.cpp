/*
 * Reads the asset list from JSON and sorts its items by kind. FromJson hands each reference to a
 * context that looks it up in the template store or the asset store; Mapper then distributes the
 * items over the kinds given, and ItemsOf reads that result. Mapper must therefore run before
 * ItemsOf gives anything.
 */
#include "translation/TranslationAssets.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/AssetStore.h"
#include "host/TemplateStore.h"
#include "host/platform/TextExcerpt.h"
#include "host/registry/JsonReadContext.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER(TranslationAssets) { type.Base<DataAsset>().Field("items", &TranslationAssets::items); }

namespace {

// Resolves the items of an asset list: prefab templates and assets of the asset store.
class AssetListContext : public host::JsonReadContext {
 public:
  // Both stores are borrowed, not owned; the context lives just for one FromJson call.
  AssetListContext(host::AssetStore& assets, host::TemplateStore* templates) : assets_(assets), templates_(templates) {}

  // "prefab" is tested first, so an entry with both keys is taken as a prefab and its "asset" is
  // ignored.
  host::Object* ResolveReference(const nlohmann::json& j, const host::TypeInfo& wanted) override {
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) throw host::JsonReadError("\"prefab\" must be a prefab name");
      if (!templates_) throw host::JsonReadError("prefab templates are not available (no scene catalog)");
      return &templates_->Get(j["prefab"].get<std::string>());
    }
    if (j.contains("asset")) {
      if (!j["asset"].is_string()) throw host::JsonReadError("\"asset\" must be an asset name");
      // Without a "type" the asset is looked up as the type the field itself asks for.
      const host::TypeInfo* type = &wanted;
      if (j.contains("type")) {
        if (!j["type"].is_string()) throw host::JsonReadError("\"type\" must be a type name");
        type = host::Registry::Global().FindType(j["type"].get<std::string>());
        if (!type)
          throw host::JsonReadError("unknown asset type '" + host::Excerpt(j["type"].get<std::string>()) + "'");
      }
      return &assets_.Get(*type, j["asset"].get<std::string>());
    }
    throw host::JsonReadError("expected {\"prefab\": \"Name\"} or {\"asset\": \"path\", \"type\": \"Type\"}");
  }

 private:
  host::AssetStore& assets_;
  host::TemplateStore* templates_;
};

}  // namespace

const TranslationAssets::AssetMap& TranslationAssets::Mapper(const std::vector<const host::TypeInfo*>& kinds) {
  // Built in a local first, so an exception for a repeated kind leaves the previous map as it was.
  AssetMap map;
  for (const host::TypeInfo* kind : kinds) {
    for (const auto& entry : map)
      if (entry.first == kind) throw std::invalid_argument("the asset map has the kind " + kind->Name() + " twice");
    // Every kind gets its entry up front, so a kind without items still appears, with an empty
    // list, and the order follows `kinds`.
    map.emplace_back(kind, std::vector<host::Object*>());
  }
  for (const host::Ref<host::Object>& item : items) {
    host::Object* object = item.Get();
    if (!object) continue;
    for (auto& [kind, list] : map) {
      // The first match wins: with a base kind listed before its derived kind, a derived object
      // lands in the base's list and the derived list misses it. Kinds should go from specific to
      // general.
      if (kind->IsInstance(*object)) {
        list.push_back(object);
        break;
      }
    }
  }
  map_ = std::move(map);
  return map_;
}

std::vector<host::Object*> TranslationAssets::ItemsOf(const host::TypeInfo& kind) const {
  // Compares addresses, so `kind` must be the same TypeInfo object that was given to Mapper; a
  // base type does not match.
  for (const auto& [entryKind, list] : map_)
    if (entryKind == &kind) return list;
  return {};
}

std::unique_ptr<TranslationAssets> TranslationAssets::FromJson(const nlohmann::json& j, const std::string& file,
                                                               host::AssetStore& assets,
                                                               host::TemplateStore* templates) {
  // Checked outside the try block because this message already names the file, which the handler
  // would put in front again.
  if (!j.is_object()) throw std::runtime_error(file + ": expected an object {\"items\": [...]}");
  auto list = std::make_unique<TranslationAssets>();
  AssetListContext context(assets, templates);
  try {
    host::TypeOf<TranslationAssets>().ReadJsonObject(list.get(), j, context);
  } catch (const std::runtime_error& error) {
    // Bad JSON, and also a prefab or an asset that cannot be loaded.
    throw std::runtime_error(file + ": " + error.what());
  }
  return list;
}
