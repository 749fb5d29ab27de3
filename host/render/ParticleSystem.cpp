/*
 * Runs a particle effect on the CPU and exposes its settings and controls to the type registry.
 * Enabling joins the RenderScene and may call Play; after that each OnUpdate hands the frame's
 * delta to Simulate, which ages and moves the live particles first and emits new ones second.
 * Bursts, the steady rate and direct Emit calls all go through Emit to Spawn, so maxParticles
 * bounds them alike. The state lives in run_, where playing outlasts emitting until the last
 * particle has died.
 */
#include "host/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/RenderScene.h"

HOST_REGISTER_NAMED(host::ParticleSystem, "ParticleSystem") {
  using host::ParticleSystem;
  type.Base<host::Component>()
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit)
      .Property("isPlaying", &ParticleSystem::IsPlaying)
      .Property("isEmitting", &ParticleSystem::IsEmitting)
      .Property("particleCount", &ParticleSystem::ParticleCount)
      .Property("time", &ParticleSystem::CycleTime);
}

namespace host {

namespace {

constexpr float kGravity = 9.81f;

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleSystem::Play() {
  run_.playing = true;
  run_.emitting = true;
  run_.cycleTime = 0.0f;
  // Drops the fraction left over from an earlier run, so that the new cycle's steady emission
  // starts from zero.
  run_.emissionDebt = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  run_.emitting = false;
  if (run_.particles.empty()) run_.playing = false;
}

void ParticleSystem::Clear() {
  run_.particles.clear();
  if (!run_.emitting) run_.playing = false;
}

void ParticleSystem::Emit(int count) {
  // Particles beyond maxParticles are dropped, not queued for later, and a negative count emits
  // nothing.
  for (int i = 0; i < count && static_cast<int>(run_.particles.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // Seeding waits for the first particle, so a randomSeed set after construction still counts.
  // Once seeded, a later change to randomSeed has no effect, and disabling does not restart the
  // sequence.
  if (!run_.seeded) {
    run_.random.Seed(static_cast<std::uint32_t>(randomSeed));
    run_.seeded = true;
  }
  // A direction in the cone, uniform over its cap of the unit sphere.
  float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  // Equal steps in the cosine cover equal areas of the sphere, which keeps directions from
  // crowding around the axis. For a coneAngle of 90, cosMax is 0 and a draw of 0.25 gives a cosine
  // of 0.75.
  float cosTheta = 1.0f - run_.random.Value() * (1.0f - cosMax);
  // The max guards the root against a tiny negative value from rounding.
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = 2.0f * std::numbers::pi_v<float> * run_.random.Value();
  glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  const Transform& transform = GetTransform();
  Particle particle;
  particle.position = transform.Position();
  // The cone is built around local +z and turned into world space once, so later turns of the
  // object do not bend particles already in flight.
  particle.velocity = transform.Rotation() * local * startSpeed;
  particle.lifetime = startLifetime;
  run_.particles.push_back(particle);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  float t = std::clamp(particle.Progress(), 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  return Mix(startColor, endColor, std::clamp(particle.Progress(), 0.0f, 1.0f));
}

void ParticleSystem::Simulate(float delta) {
  if (delta <= 0.0f || (!run_.playing && run_.particles.empty())) return;
  const glm::vec3 fall(0.0f, -kGravity * gravityModifier * delta, 0.0f);
  for (size_t i = 0; i < run_.particles.size();) {
    Particle& p = run_.particles[i];
    p.age += delta;
    if (p.age >= p.lifetime) {
      // Overwrites the dead particle with the last one and leaves i where it is, so the moved
      // particle is still advanced in this step. This keeps removal cheap but does not preserve
      // the order of particles.
      p = run_.particles.back();
      run_.particles.pop_back();
      continue;
    }
    // Velocity changes before position, so the new speed already counts in this step; swapping the
    // two lines would change every trajectory under gravity.
    p.velocity += fall;
    p.position += p.velocity * delta;
    ++i;
  }
  if (run_.emitting) {
    float remaining = delta;
    // Splits the delta at cycle ends so that a long frame loses no burst. With a duration of 1, a
    // cycleTime of 0.9 and a delta of 0.3, it emits for 0.1, starts a new cycle with its burst,
    // then emits for 0.2.
    while (run_.emitting && remaining > 0.0f) {
      float step = std::min(remaining, std::max(0.0f, duration - run_.cycleTime));
      run_.emissionDebt += emissionRate * step;
      // Only whole particles are emitted and the fraction is carried over. At a rate of 10 and
      // steps of 0.016 the debt grows by 0.16, so the seventh step reaches 1.12, emits one and
      // keeps 0.12.
      int due = static_cast<int>(run_.emissionDebt);
      run_.emissionDebt -= static_cast<float>(due);
      Emit(due);
      run_.cycleTime += step;
      remaining -= step;
      if (run_.cycleTime >= duration) {
        // Without the duration check a looping system of zero duration would never leave this
        // loop, since its step is 0 and remaining would not shrink.
        if (loop && duration > 0.0f) {
          run_.cycleTime = 0.0f;
          Emit(burstCount);
        } else {
          run_.emitting = false;
        }
      }
    }
  }
  if (!run_.emitting && run_.particles.empty()) run_.playing = false;
}

void ParticleSystem::OnEnable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Remove(*this);
  run_.emitting = false;
  run_.playing = false;
  run_.particles.clear();
}

void ParticleSystem::OnUpdate() { Simulate(Time().DeltaTime()); }

}  // namespace host
