#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "host/CallbackList.h"
#include "host/Component.h"
#include "host/Routine.h"
#include "host/Transform.h"
#include "host/registry/List.h"

// Small components that do the kind of light per-frame work game components do, for the engine
// and scene benchmarks. Registered as BenchSway, BenchSpin, BenchWatch and BenchTimer.
namespace bench_support {

// Sways its object along `axis` around the place it started at.
class BenchSway : public host::Component, public host::Updates {
 public:
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  float amplitude = 0.25f;
  float speed = 1.0f;

  void OnStart() override;
  void OnUpdate() override;

 private:
  glm::vec3 origin_{0.0f};
  float phase_ = 0.0f;
};

// Turns its object about its vertical axis after the frame's updates.
class BenchSpin : public host::Component, public host::LateUpdates {
 public:
  float degreesPerSecond = 30.0f;

  void OnLateUpdate() override;
};

// Follows the world position of another transform (usually a child) and raises `onNear` each time
// it comes within `range` of this object.
class BenchWatch : public host::Component, public host::Updates {
 public:
  host::Ref<host::Transform> watched;
  float range = 1.0f;
  host::CallbackList onNear;
  int alarms = 0;

  void OnUpdate() override;
  // Counts one alarm (a target for callback lists).
  void Alarm() { ++alarms; }

 private:
  bool near_ = false;
};

// Ticks every `interval` seconds of game time, through a repeating call or a waiting routine.
class BenchTimer : public host::Component {
 public:
  std::string label = "timer";
  float interval = 0.5f;
  bool useRoutine = false;
  host::List<std::string> notes;
  host::Ref<host::SceneObject> spawn;  // a template it could copy (not used per frame)
  int ticks = 0;

  void OnStart() override;
  // One tick (called by name from the repeating call).
  void Tick() { ++ticks; }

 private:
  host::Routine Pulse();
};

}  // namespace bench_support
