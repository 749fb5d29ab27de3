/*
 * Listens for the manager's translator-loaded event, then walks the slots of the marked static
 * members and writes the translation over each text found. The stored manager pointer serves both
 * the lookup and the unsubscribing in the destructor.
 */
#include "translation/StaticRegionProcessor.h"

#include <string>

#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

StaticRegionProcessor::~StaticRegionProcessor() {
  if (manager_) manager_->OnTranslatorLoaded.Remove(this, &StaticRegionProcessor::DoTranslate);
}

void StaticRegionProcessor::Connect(TranslatorManager& manager) {
  manager_ = &manager;
  manager.OnTranslatorLoaded.Add(this, &StaticRegionProcessor::DoTranslate);
}

void StaticRegionProcessor::DoTranslate() {
  if (!manager_) return;
  for (GSContainer& container : TranslatorUtils::PackAttribute(manager_->Log())) {
    std::string text;
    // A slot that yields no string is passed over and keeps its value.
    if (container.TryGet(text)) container.SetValue(host::Value::From(manager_->GetString(text)));
  }
}
