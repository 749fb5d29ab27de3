#pragma once

#include "translation/Translator.h"

// Translates the static members marked with TranslateAttribute, once the translators exist
// (TranslatorManager::OnTranslatorLoaded). Subscribed for its whole life.
class StaticRegionProcessor : public Translator {
 public:
  StaticRegionProcessor();
  StaticRegionProcessor(const StaticRegionProcessor&) = delete;
  StaticRegionProcessor& operator=(const StaticRegionProcessor&) = delete;
  ~StaticRegionProcessor() override;

  // Rewrites every string slot of the marked static members with its translation.
  void DoTranslate() override;
};
