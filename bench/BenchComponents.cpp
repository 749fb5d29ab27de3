/*
 * Gives benchmark scenes cheap per-frame work: moving and turning transforms, distance checks and
 * timed ticks. The registrations at the end expose fields and methods by name, so that scene data
 * can set them and callbacks can reach them.
 */
#include "BenchComponents.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/registry/TypeBuilder.h"

namespace bench_support {

void BenchSway::OnStart() { origin_ = GetTransform().localPosition; }

void BenchSway::OnUpdate() {
  // Wrapping at one full turn keeps the phase small, so a long run does not lose float precision,
  // and the sine comes out the same.
  phase_ = std::fmod(phase_ + Time().DeltaTime() * speed, 6.2831853f);
  GetTransform().localPosition = origin_ + axis * (std::sin(phase_) * amplitude);
}

void BenchSpin::OnLateUpdate() { GetTransform().Rotate({0.0f, degreesPerSecond * Time().DeltaTime(), 0.0f}); }

void BenchWatch::OnUpdate() {
  const host::Transform* target = watched.Get();
  if (!target) return;
  const bool near = glm::distance(target->Position(), GetTransform().Position()) <= range;
  // Fires on the change from outside to inside; staying within range does not fire again until the
  // target has left.
  if (near && !near_) onNear.Invoke(GetEngine().Log());
  near_ = near;
}

void BenchTimer::OnStart() {
  if (useRoutine)
    StartRoutine(Pulse());
  else
    CallRepeating("Tick", interval, interval);
}

host::Routine BenchTimer::Pulse() {
  for (;;) {
    // The wait comes before the tick, so the first tick falls one interval after the start.
    co_await host::Wait(interval);
    Tick();
  }
}

}  // namespace bench_support

using bench_support::BenchSpin;
using bench_support::BenchSway;
using bench_support::BenchTimer;
using bench_support::BenchWatch;

HOST_REGISTER(BenchSway) {
  type.Base<host::Component>()
      .Field("axis", &BenchSway::axis)
      .Field("amplitude", &BenchSway::amplitude)
      .Field("speed", &BenchSway::speed);
}

HOST_REGISTER(BenchSpin) { type.Base<host::Component>().Field("degreesPerSecond", &BenchSpin::degreesPerSecond); }

HOST_REGISTER(BenchWatch) {
  type.Base<host::Component>()
      .Field("watched", &BenchWatch::watched)
      .Field("range", &BenchWatch::range)
      .Field("onNear", &BenchWatch::onNear)
      .Field("alarms", &BenchWatch::alarms)
      .Method("Alarm", &BenchWatch::Alarm);
}

// Tick has to stay registered under this name, because OnStart asks for it by that string.
HOST_REGISTER(BenchTimer) {
  type.Base<host::Component>()
      .Field("label", &BenchTimer::label)
      .Field("interval", &BenchTimer::interval)
      .Field("useRoutine", &BenchTimer::useRoutine)
      .Field("notes", &BenchTimer::notes)
      .Field("spawn", &BenchTimer::spawn)
      .Field("ticks", &BenchTimer::ticks)
      .Method("Tick", &BenchTimer::Tick);
}
