/*
 * Builds the small world the physics tests run in and keeps the trigger messages they compare.
 * Recorders append to one journal shared by the whole process, Step runs frames that may produce
 * messages, and Take empties the journal. As the world clears it on both construction and
 * destruction, two TestWorlds must not be in use at once.
 */
#include "host/physics/PhysicsTestWorld.h"

#include "host/physics/Collider.h"

namespace physics_testing {

std::vector<std::string>& TriggerJournal() {
  static std::vector<std::string> journal;
  return journal;
}

void TriggerRecorder::OnUpdate() {
  if (host::SceneObject* target = destroyOnUpdate.Get()) {
    GetEngine().Destroy(*target);
    // Cleared so that the target is destroyed once and not again in the next frame.
    destroyOnUpdate = nullptr;
  }
}

void TriggerRecorder::OnTriggerEnter(host::Collider& other) {
  TriggerJournal().push_back(GetOwner().name + ":enter:" + other.GetOwner().name);
}

void TriggerRecorder::OnTriggerExit(host::Collider& other) {
  TriggerJournal().push_back(GetOwner().name + ":exit:" + other.GetOwner().name);
}

TestWorld::TestWorld() {
  log.SetEcho(false);
  // Captured lines let tests search the log for an expected error.
  log.SetCapture(true);
  physics.Attach(engine);
  TriggerJournal().clear();
}

TestWorld::~TestWorld() { TriggerJournal().clear(); }

host::SceneObject& TestWorld::Object(const std::string& name, const glm::vec3& position, bool isStatic) {
  host::SceneObject& object = engine.CreateObject(name);
  object.SetActive(false);
  object.isStatic = isStatic;
  object.GetTransform().localPosition = position;
  return object;
}

host::BoxCollider& TestWorld::Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                  bool isStatic) {
  host::SceneObject& object = Object(name, position, isStatic);
  auto& box = object.AddComponent<host::BoxCollider>();
  box.size = size;
  object.SetActive(true);
  return box;
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

std::vector<std::string> TestWorld::Take() {
  // Copied first, since clearing the journal through the reference would lose the lines.
  std::vector<std::string> lines = TriggerJournal();
  TriggerJournal().clear();
  return lines;
}

}  // namespace physics_testing

HOST_REGISTER_NAMED(physics_testing::TriggerRecorder, "PhysicsTriggerRecorder") {
  type.Base<host::Component>().Field("destroyOnUpdate", &physics_testing::TriggerRecorder::destroyOnUpdate);
}
