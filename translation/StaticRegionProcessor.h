#pragma once

#include "translation/Translator.h"

// Translates the static members marked with TranslateAttribute, once the translators exist
// (TranslatorManager::OnTranslatorLoaded). Subscribed from Connect for its whole life.
class StaticRegionProcessor : public Translator {
 public:
  StaticRegionProcessor() = default;
  StaticRegionProcessor(const StaticRegionProcessor&) = delete;
  StaticRegionProcessor& operator=(const StaticRegionProcessor&) = delete;
  ~StaticRegionProcessor() override;

  void Connect(TranslatorManager& manager) override;
  // Rewrites every string slot of the marked static members with its translation.
  void DoTranslate() override;

 private:
  TranslatorManager* manager_ = nullptr;
};
