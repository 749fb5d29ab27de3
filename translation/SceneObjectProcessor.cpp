#include "translation/SceneObjectProcessor.h"

#include "translation/TranslationAssets.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

SceneObjectProcessor::SceneObjectProcessor() {
  TranslatorManager::OnAssetsLoaded.Add(this, &SceneObjectProcessor::DoTranslate);
}

SceneObjectProcessor::~SceneObjectProcessor() {
  TranslatorManager::OnAssetsLoaded.Remove(this, &SceneObjectProcessor::DoTranslate);
}

void SceneObjectProcessor::DoTranslate(TranslationAssets& assets) {
  assets.Mapper();
  for (host::Object* item : assets.ItemsOf(Type()))
    if (auto* go = dynamic_cast<host::SceneObject*>(item)) TranslatorUtils::Translate(go);
}
