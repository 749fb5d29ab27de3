#pragma once

#include "host/Object.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "translation/TranslatorType.h"

class TranslationAssets;
class TranslatorManager;

// AssetTranslator<> is the base of the translators of one kind of engine object; AssetTranslator<T>
// handles the kind T. TranslatorManager makes one of every registered concrete subclass and connects
// it; the order of registration is the key order of the asset map (TranslatorManager::AssetKinds).
template <class T = void>
class AssetTranslator;

template <>
class AssetTranslator<void> : public host::Object {
 public:
  ~AssetTranslator() override = default;

  // The kind of engine object handled.
  virtual const host::TypeInfo& Type() const = 0;
  virtual ::TranslatorType TranslatorType() const = 0;
  // Joins `manager`, which made it and owns it: subscribes to the event it translates on. Called once.
  virtual void Connect(TranslatorManager& manager) = 0;

 protected:
  AssetTranslator() = default;
};

template <class T>
class AssetTranslator : public AssetTranslator<void> {
 public:
  const host::TypeInfo& Type() const override { return host::TypeOf<T>(); }
  // Translates the items of kind T in `assets`.
  virtual void DoTranslate(TranslationAssets& assets) = 0;

 protected:
  AssetTranslator() = default;
};
