/*
 * Rewrites the string slots of the listed data assets when the manager raises OnAssetsLoaded.
 * Connect subscribes DoTranslate and the destructor unsubscribes it, so a connected processor must
 * not outlive its manager. For each item, the matching table rows are packed into containers, and
 * each string found goes through the manager's GetString and back into its slot.
 */
#include "translation/DataAssetProcessor.h"

#include <algorithm>
#include <string>

#include "translation/TranslationAssets.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

DataAssetProcessor::~DataAssetProcessor() {
  if (manager_) manager_->OnAssetsLoaded.Remove(this, &DataAssetProcessor::DoTranslate);
}

void DataAssetProcessor::Connect(TranslatorManager& manager) {
  manager_ = &manager;
  manager.OnAssetsLoaded.Add(this, &DataAssetProcessor::DoTranslate);
}

void DataAssetProcessor::DoTranslate(TranslationAssets& assets) {
  if (!manager_) return;
  assets.Mapper(manager_->AssetKinds());
  const auto rows = manager_->Config().FilterWith<DataAsset>();
  for (host::Object* item : assets.ItemsOf(Type())) {
    const host::Value object = host::Value::Reference(item);
    for (size_t i = 0; i < rows.size(); ++i) {
      const TranslatorConfig::Row& row = rows[i];
      const auto done = rows.begin() + static_cast<std::ptrdiff_t>(i);
      if (std::find(rows.begin(), done, row) != done) continue;  // a repeated row: its slots are done
      if (!MemberRegistry::IsInstanceOf(object, *row.first)) continue;
      for (GSContainer& container : TranslatorUtils::PackObject(object, row.second, manager_->Log())) {
        std::string text;
        // A slot that holds none or something other than a string is left as it is.
        if (container.TryGet(text)) container.SetValue(host::Value::From(manager_->GetString(text)));
      }
    }
  }
}
