#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"

namespace testing_support {

// A new object `name` at `at`, scaled by `scale`, drawing a built-in `type` of one flat colour: the
// piece the drawing tests and benchmarks build their levels from.
inline host::MeshRenderer& AddPrimitive(host::Engine& engine, const std::string& name, host::PrimitiveType type,
                                        glm::vec3 at, glm::vec3 scale, host::Color color) {
  host::SceneObject& object = engine.CreateObject(name);
  object.GetTransform().SetPosition(at);
  object.GetTransform().localScale = scale;
  auto& renderer = object.AddComponent<host::MeshRenderer>();
  renderer.primitive = type;
  renderer.material.color = color;
  return renderer;
}

}  // namespace testing_support
