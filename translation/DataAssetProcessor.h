#pragma once

#include "translation/AssetTranslator.h"
#include "translation/DataAsset.h"

// Translates the data assets of the asset list through the table rows of data-asset types when the
// list is loaded (TranslatorManager::OnAssetsLoaded).
class DataAssetProcessor : public AssetTranslator<DataAsset> {
 public:
  DataAssetProcessor() = default;
  DataAssetProcessor(const DataAssetProcessor&) = delete;
  DataAssetProcessor& operator=(const DataAssetProcessor&) = delete;
  ~DataAssetProcessor() override;

  ::TranslatorType TranslatorType() const override { return ::TranslatorType::Resources; }
  void Connect(TranslatorManager& manager) override;
  // For each listed data asset and each row whose type it is an instance of: every slot translated.
  void DoTranslate(TranslationAssets& assets) override;

 private:
  TranslatorManager* manager_ = nullptr;
};
