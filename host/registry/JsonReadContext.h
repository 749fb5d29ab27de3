#pragma once

#include <nlohmann/json_fwd.hpp>

namespace host {

class LayerTable;
class Object;
class TypeInfo;

// What reading JSON needs from its caller: the scene loader implements it to turn reference
// entries into objects of the file being loaded.
class JsonReadContext {
 public:
  virtual ~JsonReadContext() = default;

  // The object a non-null reference entry (a JSON object such as {"ref": "id"}) names; it must
  // derive from `wanted`. Throws JsonReadError when there is none. The base version knows no
  // objects and always throws.
  virtual Object* ResolveReference(const nlohmann::json& j, const TypeInfo& wanted);
  // The names of the physics layers that layer and mask fields are read by; null for the built-in
  // ones.
  virtual const LayerTable* Layers() const { return nullptr; }
};

}  // namespace host
