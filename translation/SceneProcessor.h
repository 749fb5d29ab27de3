#pragma once

#include "translation/AssetTranslator.h"
#include "translation/Scene.h"

// Makes scenes a kind of the asset map. Scene objects are translated by their TranslateMark, so this
// translator subscribes to nothing and translates nothing.
class SceneProcessor : public AssetTranslator<Scene> {
 public:
  SceneProcessor() = default;
  SceneProcessor(const SceneProcessor&) = delete;
  SceneProcessor& operator=(const SceneProcessor&) = delete;

  ::TranslatorType TranslatorType() const override { return ::TranslatorType::Runtime; }
  // Subscribes to nothing.
  void Connect(TranslatorManager&) override {}
  // Does nothing.
  void DoTranslate(TranslationAssets& assets) override;
};
