/*
 * Stores a component's own switch, lifecycle, delayed calls and routines, and reaches the running
 * world through its owner's engine. Queuing a call goes through the engine, which checks the
 * method name and lists the component for timed work; cancelling and querying act on the
 * component's own scheduler. Routines follow the same split: the engine is told first, then the
 * component's runner starts them.
 */
#include "host/Component.h"

#include "host/Engine.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeBuilder.h"

namespace host {

// Only the base and the enabled switch are copied. Owner, lifecycle, calls, routines and the
// engine's bookkeeping start at their defaults, so a copy of a running component is Constructed
// again and gets its own OnCreate.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const {
  Engine* engine = owner_ ? owner_->GetEngine() : nullptr;
  // Reached both without an owner and with an owner that no engine has adopted yet.
  if (!engine) throw NullReferenceError("component is not part of a running world");
  return *engine;
}

const GameTime& Component::Time() const { return GetEngine().Time(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the engine is told, because the engine reads the switch to decide which hook is
  // due. Outside a world only the switch changes, and creation reads it later.
  enabled_ = enabled;
  if (Engine* engine = owner_ ? owner_->GetEngine() : nullptr) engine->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && owner_ && owner_->ActiveInHierarchy();
}

void Component::Advance(LifecycleStep step) {
  try {
    lifecycle_.Apply(step);
  } catch (const LifecycleError& error) {
    // The step that failed left the state as it was, so the message still describes the component
    // at fault. A type without a registry entry is named by typeid.
    const TypeInfo* type = Registry::Global().RuntimeType(*this);
    throw LifecycleError(std::string(type ? type->Name() : typeid(*this).name()) + " on '" +
                         (owner_ ? owner_->name : std::string("no object")) + "': " + error.what());
  }
}

void Component::CallLater(std::string_view method, float delay) {
  GetEngine().ScheduleCall(*this, method, delay, std::nullopt);
}

void Component::CallRepeating(std::string_view method, float delay, float interval) {
  GetEngine().ScheduleCall(*this, method, delay, interval);
}

void Component::CancelCall(std::string_view method) { calls_.Cancel(method); }

void Component::CancelAllCalls() { calls_.CancelAll(); }

bool Component::IsCallPending(std::string_view method) const { return calls_.IsPending(method); }

bool Component::IsAnyCallPending() const { return calls_.AnyPending(); }

std::vector<CallScheduler::PendingCall> Component::PendingCalls() const { return calls_.Pending(Time()); }

void Component::RestoreCall(const CallScheduler::PendingCall& call) { GetEngine().RestoreCall(*this, call); }

bool Component::IsAnyRoutineRunning() const { return routines_.Count() > 0; }

RoutineId Component::StartRoutine(Routine routine) {
  // Routines are resumed only through a live world, so a refused start returns a default id; it is
  // logged when there is an engine to log to.
  if (IsDestroyed() || !owner_ || !owner_->ActiveInHierarchy()) {
    if (Engine* engine = owner_ ? owner_->GetEngine() : nullptr)
      engine->LogError("cannot start a routine on the inactive object '" + owner_->name + "'");
    return {};
  }
  // Set on the first start and kept for later ones. A failing routine is reported with the
  // object's name instead of ending the frame.
  if (!routines_.onError)
    routines_.onError = [this](std::string_view error) {
      GetEngine().LogError("routine on '" + owner_->name + "' failed: " + std::string(error));
    };
  // The engine resumes only components it has noted; without this call the routine would run to
  // its first wait and stay there.
  GetEngine().NoteTimedWork(*this);
  return routines_.Start(std::move(routine), GetEngine().Time());
}

void Component::StopRoutine(RoutineId id) { routines_.Stop(id); }

void Component::StopAllRoutines() { routines_.StopAll(); }

}  // namespace host

HOST_REGISTER_NAMED(host::Component, "Component") {
  type.Base<host::Object>()
      .Abstract()
      .Property("enabled", &host::Component::Enabled, &host::Component::SetEnabled)
      .Method("CancelAllCalls", &host::Component::CancelAllCalls)
      .Method("StopAllRoutines", &host::Component::StopAllRoutines);
}
