#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/CallScheduler.h"
#include "host/ComponentLifecycle.h"
#include "host/Object.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/registry/Reflect.h"
#include "host/RoutineRunner.h"

namespace host {

class Collider;
class Engine;
class GameTime;
class SceneObject;
class Transform;

// Capabilities a component declares by deriving from them next to host::Component, e.g.
// `class Door : public host::Component, public host::Updates`: the engine calls the per-frame hooks
// of those that declare them, and of no other.
class Updates {
 public:
  // Every frame while the component runs (started, enabled, its object active).
  virtual void OnUpdate() = 0;

 protected:
  ~Updates() = default;
};

class LateUpdates {
 public:
  // Every frame after the updates, routines and delayed calls.
  virtual void OnLateUpdate() = 0;

 protected:
  ~LateUpdates() = default;
};

// Base of every behaviour attached to a scene object. The owning scene object owns it; the engine
// calls its hooks at the lifecycle moments (see Engine for the frame order).
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // The scene object this component is attached to; valid for the component's whole life.
  SceneObject& GetOwner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const GameTime& Time() const;

  bool Enabled() const { return enabled_; }
  // Enabling or disabling runs the enabled/disabled hook when the owner is active.
  void SetEnabled(bool enabled);
  // Enabled, not destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // True once Destroy was requested for this component or its object.
  bool IsDestroyed() const { return lifecycle_.DestroyRequested(); }
  LifecycleState Lifecycle() const { return lifecycle_.State(); }

  template <class T>
  T* GetComponent() const;

  // Calls the public method `method` (found through the registry) after `delay` seconds of game time.
  void CallLater(std::string_view method, float delay);
  // As CallLater, then again every `interval` seconds.
  void CallRepeating(std::string_view method, float delay, float interval);
  void CancelCall(std::string_view method);
  void CancelAllCalls();
  bool IsCallPending(std::string_view method) const;
  bool IsAnyCallPending() const;
  // Waiting calls in running order, with their remaining game time (for saved games).
  std::vector<CallScheduler::PendingCall> PendingCalls() const;
  // Queues a call as PendingCalls gave it; an unknown method is logged and dropped.
  void RestoreCall(const CallScheduler::PendingCall& call);
  // True while a timed sequence started by this component has not finished.
  bool IsAnyRoutineRunning() const;

  // Runs `routine` at once up to its first wait; it then resumes each frame while the object is active.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Hooks. Exceptions thrown from them are logged and do not stop the frame. The per-frame hooks
  // come with the capabilities Updates and LateUpdates.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;

  // Moves the lifecycle on; an illegal step throws LifecycleError naming the type and object.
  void Advance(LifecycleStep step);

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;  // the component's own switch (the scene field "enabled")
  ComponentLifecycle lifecycle_;
  // Where the engine's frame lists stand for this component.
  enum class TimedWork : std::uint8_t {
    None,     // no routines or calls pending
    Pending,  // may have some; the engine's next view refresh lists it
    Listed,   // in the engine's list of components with timed work, until both are empty
  };
  bool listed_ = false;  // in the engine's update list (joined at a frame start)
  TimedWork timedWork_ = TimedWork::None;
  // The declared capabilities, found when the component joins the world.
  Updates* updates_ = nullptr;
  LateUpdates* lateUpdates_ = nullptr;
  long long sequence_ = 0;  // creation order, breaks execution-order ties
  int executionOrder_ = 0;
  CallScheduler calls_;
  RoutineRunner routines_;
};

}  // namespace host

#include "host/SceneObject.h"

template <class T>
T* host::Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
