/*
 * Registers the AssetTranslator base and its SceneObject, Scene and DataAsset forms as abstract
 * types, the three forms deriving from the base, so that the registry knows them as kinds and not
 * as translators to make.
 */
#include "translation/AssetTranslator.h"

#include "host/SceneObject.h"
#include "host/registry/TypeBuilder.h"
#include "translation/DataAsset.h"
#include "translation/Scene.h"

HOST_REGISTER_NAMED(AssetTranslator<>, "AssetTranslator") { type.Base<host::Object>().Abstract(); }
HOST_REGISTER_NAMED(AssetTranslator<host::SceneObject>, "AssetTranslator<SceneObject>") {
  type.Base<AssetTranslator<>>().Abstract();
}
HOST_REGISTER_NAMED(AssetTranslator<Scene>, "AssetTranslator<Scene>") { type.Base<AssetTranslator<>>().Abstract(); }
HOST_REGISTER_NAMED(AssetTranslator<DataAsset>, "AssetTranslator<DataAsset>") {
  type.Base<AssetTranslator<>>().Abstract();
}
