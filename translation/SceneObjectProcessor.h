#pragma once

#include "host/SceneObject.h"
#include "translation/AssetTranslator.h"

// Translates the scene-object templates of the asset list in place when the list is loaded
// (TranslatorManager::OnAssetsLoaded), so every copy made from them carries the translated texts.
class SceneObjectProcessor : public AssetTranslator<host::SceneObject> {
 public:
  SceneObjectProcessor() = default;
  SceneObjectProcessor(const SceneObjectProcessor&) = delete;
  SceneObjectProcessor& operator=(const SceneObjectProcessor&) = delete;
  ~SceneObjectProcessor() override;

  ::TranslatorType TranslatorType() const override { return ::TranslatorType::Resources; }
  void Connect(TranslatorManager& manager) override;
  // TranslatorUtils::Translate on each scene object of the list's scene-object kind, in order.
  void DoTranslate(TranslationAssets& assets) override;

 private:
  TranslatorManager* manager_ = nullptr;
};
