#include "translation/StaticRegionProcessor.h"

#include <string>

#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

StaticRegionProcessor::StaticRegionProcessor() {
  TranslatorManager::OnTranslatorLoaded.Add(this, &StaticRegionProcessor::DoTranslate);
}

StaticRegionProcessor::~StaticRegionProcessor() {
  TranslatorManager::OnTranslatorLoaded.Remove(this, &StaticRegionProcessor::DoTranslate);
}

void StaticRegionProcessor::DoTranslate() {
  for (GSContainer& container : TranslatorUtils::PackAttribute()) {
    std::string text;
    if (container.TryGet(text)) container.SetValue(host::Value::From(TranslatorManager::GetString(text)));
  }
}
