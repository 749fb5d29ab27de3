#pragma once

#include <cstdint>
#include <stdexcept>

namespace host {

// Where a component is in its life. The engine moves it on a step at a time and runs the hook the
// step stands for (see ComponentLifecycle).
enum class LifecycleState : std::uint8_t {
  Constructed,        // made; no hook has run
  Created,            // OnCreate ran; waits to be enabled on an active object
  Enabled,            // OnEnable ran; OnStart is due before its first frame
  Running,            // started and enabled: gets the per-frame hooks
  Disabled,           // started, then disabled (or its object deactivated)
  DestroyingEnabled,  // destroy requested while enabled: OnDisable, then OnDestroy, are due
  Destroying,         // destroy requested: OnDestroy is due
  Destroyed,          // no hook runs again (OnDestroy ran, or it was never created)
};

// The moves between states, one per hook (RequestDestroy runs none: the hooks follow at the
// frame's end).
enum class LifecycleStep : std::uint8_t { Create, Enable, Start, Disable, RequestDestroy, Destroy };

const char* LifecycleStateName(LifecycleState state);
const char* LifecycleStepName(LifecycleStep step);

// A step the lifecycle does not allow from the current state: a fault of the engine, not of content.
class LifecycleError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A component's lifecycle state with checked moves:
//   Create          Constructed → Created
//   Enable          Created → Enabled, Disabled → Running
//   Start           Enabled → Running
//   Disable         Enabled → Created, Running → Disabled, DestroyingEnabled → Destroying
//   RequestDestroy  Constructed → Destroyed, Created | Disabled → Destroying,
//                   Enabled | Running → DestroyingEnabled; a second request changes nothing
//   Destroy         Destroying → Destroyed
// Any other move throws LifecycleError naming the step and the state.
class ComponentLifecycle {
 public:
  LifecycleState State() const { return state_; }

  // OnCreate has run and OnDestroy has not.
  bool Created() const { return state_ != LifecycleState::Constructed && state_ != LifecycleState::Destroyed; }
  // OnEnable has run and OnDisable has not since.
  bool Live() const {
    return state_ == LifecycleState::Enabled || state_ == LifecycleState::Running ||
           state_ == LifecycleState::DestroyingEnabled;
  }
  // Gets the per-frame hooks: started, enabled and not being destroyed.
  bool Running() const { return state_ == LifecycleState::Running; }
  // Enabled and waiting for its OnStart.
  bool AwaitingStart() const { return state_ == LifecycleState::Enabled; }
  // Not started yet, and not being destroyed.
  bool Unstarted() const { return state_ <= LifecycleState::Enabled; }
  bool DestroyRequested() const { return state_ >= LifecycleState::DestroyingEnabled; }

  void Apply(LifecycleStep step);
  // Requests the destroy; false when it had been requested already.
  bool RequestDestroy();

 private:
  LifecycleState state_ = LifecycleState::Constructed;
};

}  // namespace host
