/*
 * Listens for the manager's assets-loaded event, then sorts the asset list by kind and translates
 * its scene objects. The manager pointer set in Connect is used again by the destructor to
 * unsubscribe, so the manager must still exist then.
 */
#include "translation/SceneObjectProcessor.h"

#include "translation/TranslationAssets.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

SceneObjectProcessor::~SceneObjectProcessor() {
  if (manager_) manager_->OnAssetsLoaded.Remove(this, &SceneObjectProcessor::DoTranslate);
}

void SceneObjectProcessor::Connect(TranslatorManager& manager) {
  manager_ = &manager;
  manager.OnAssetsLoaded.Add(this, &SceneObjectProcessor::DoTranslate);
}

void SceneObjectProcessor::DoTranslate(TranslationAssets& assets) {
  if (!manager_) return;
  // ItemsOf reads the map built by the last Mapper call, so the sorting must come first.
  assets.Mapper(manager_->AssetKinds());
  for (host::Object* item : assets.ItemsOf(Type()))
    if (auto* go = dynamic_cast<host::SceneObject*>(item)) TranslatorUtils::Translate(*manager_, go);
}
