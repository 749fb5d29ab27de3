// The translators are registered together, in one file, because their registration order is the
// order in which TranslatorManager creates them, the order in which they receive its events and the
// key order of the asset map.
#include "host/registry/TypeBuilder.h"
#include "translation/DataAssetProcessor.h"
#include "translation/SceneObjectProcessor.h"
#include "translation/SceneProcessor.h"
#include "translation/StaticRegionProcessor.h"

HOST_REGISTER(StaticRegionProcessor) { type.Base<Translator>(); }
HOST_REGISTER(SceneObjectProcessor) { type.Base<AssetTranslator<host::SceneObject>>(); }
HOST_REGISTER(SceneProcessor) { type.Base<AssetTranslator<Scene>>(); }
HOST_REGISTER(DataAssetProcessor) { type.Base<AssetTranslator<DataAsset>>(); }
