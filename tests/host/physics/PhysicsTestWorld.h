#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Engine.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"
#include "host/registry/TypeBuilder.h"

// A small headless world with a physics service, built in code, and a component that writes the
// trigger messages its object receives to a shared journal ("Object:enter:Other").
namespace physics_testing {

std::vector<std::string>& TriggerJournal();

class TriggerRecorder : public host::Component, public host::Updates {
  HOST_REFLECT(TriggerRecorder)

 public:
  // Destroyed in this component's next OnUpdate, when set.
  host::Ref<host::SceneObject> destroyOnUpdate;

  void OnUpdate() override;
  void OnTriggerEnter(host::Collider& other) override;
  void OnTriggerExit(host::Collider& other) override;
};

struct TestWorld {
  TestWorld();
  ~TestWorld();

  host::Logger log;
  host::PhysicsWorld physics;
  host::Engine engine{log};

  // A new object, inactive so that components can be added and set up before it is activated.
  host::SceneObject& Object(const std::string& name, const glm::vec3& position, bool isStatic = false);
  // A box collider of `size` on a new object at `position`.
  host::BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                         bool isStatic = true);
  void Step(int frames = 1);
  // Journal lines since the last call.
  std::vector<std::string> Take();
};

}  // namespace physics_testing
