#pragma once

#include "host/Object.h"

// Base of serialized data objects (not scene objects) that the translation layer may rewrite: the
// asset list itself, and assets named by it. A data asset's texts are translated by table rows
// whose type derives from DataAsset.
class DataAsset : public host::Object {
 public:
  DataAsset() = default;
  DataAsset(const DataAsset&) = default;
  DataAsset& operator=(const DataAsset&) = default;
  ~DataAsset() override = default;
};
