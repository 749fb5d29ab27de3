#pragma once

#include <memory>
#include <vector>

#include "host/SceneObject.h"

namespace host {

// Deep-copies an object tree. Refs inside the copy that pointed into the original tree point to the
// matching copies; Refs to anything else are kept.
class ObjectCloner {
 public:
  // The copies, root first, in depth-first order; not yet part of any world. Throws std::runtime_error
  // when a component type cannot be copied.
  static std::vector<std::unique_ptr<SceneObject>> Clone(const SceneObject& original);
};

}  // namespace host
