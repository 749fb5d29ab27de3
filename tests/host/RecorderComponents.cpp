/*
 * Provides the components that the lifecycle tests observe: each hook shown here writes a line to
 * one shared journal, and some then destroy an object to provoke changes in the middle of a load
 * or frame.
 */
#include "host/RecorderComponents.h"

namespace testing_support {

std::vector<std::string>& Journal() {
  // Created on first use, so it exists whichever source file's code asks for it first.
  static std::vector<std::string> journal;
  return journal;
}

host::Ref<SingletonRecorder> SingletonRecorder::instance;

void Recorder::OnCreate() {
  Note("create");
  if (destroySelfOnCreate) GetEngine().Destroy(GetOwner());
}

void Recorder::OnUpdate() {
  Note("update");
  if (destroyOnUpdate) GetEngine().Destroy(*destroyOnUpdate);
}

void SingletonRecorder::OnCreate() {
  Note("create");
  // A later instance destroys its own object and leaves the ref alone. Once the held target is
  // removed the ref reads null, and the next instance created can take its place.
  if (instance && instance.Get() != this) {
    GetEngine().Destroy(GetOwner());
    return;
  }
  instance = this;
}

}  // namespace testing_support

using testing_support::EarlyRecorder;
using testing_support::LateRecorder;
using testing_support::Recorder;
using testing_support::SingletonRecorder;

HOST_REGISTER(Recorder) {
  type.Base<host::Component>()
      .Field("label", &Recorder::label)
      .Field("destroyOnUpdate", &Recorder::destroyOnUpdate)
      .Field("destroySelfOnCreate", &Recorder::destroySelfOnCreate)
      .Method("Ping", &Recorder::Ping);
}

// Lower numbers run first, ahead of a plain Recorder.
HOST_REGISTER(EarlyRecorder) { type.Base<Recorder>().ExecutionOrder(-2147482647); }

HOST_REGISTER(LateRecorder) { type.Base<Recorder>().ExecutionOrder(100); }

HOST_REGISTER(SingletonRecorder) { type.Base<Recorder>().StaticField("instance", &SingletonRecorder::instance); }
