#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Color.h"
#include "host/Component.h"
#include "host/Random.h"

namespace host {

// One live particle, in world space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;

  // Fraction of its life that has passed, 0 to 1.
  float Progress() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

// A particle effect (muzzle flash, sparks, smoke). While playing it emits particles from its object's
// position into a cone around its forward: `burstCount` at the start of each cycle of `duration`
// seconds and `emissionRate` per second during it; a looping system starts a new cycle when one ends.
// Particles move in world space, fall by `gravityModifier` times gravity and die after
// `startLifetime`; size and colour blend from start to end over a particle's life. Simulated on game
// time in the frame update, with draws from its own generator (the game's random sequence is not
// touched), so headless runs see the same particles as a window. Joins the RenderScene while enabled.
class ParticleSystem : public Component, public Updates {
 public:
  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;  // plays each time the component is enabled (disabling clears it)
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 0.1f;
  float endSize = 0.1f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float emissionRate = 10.0f;
  int burstCount = 0;
  int maxParticles = 1000;
  float coneAngle = 25.0f;  // half angle around forward, degrees (0 shoots straight ahead)
  float gravityModifier = 0.0f;
  int randomSeed = 0;

  // Starts a new cycle at once (with its burst), even when already playing; live particles stay.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  // From Play until emitting has ended (Stop, or a cycle's end without loop) and the last particle died.
  bool IsPlaying() const { return run_.playing; }
  bool IsEmitting() const { return run_.emitting; }
  // Seconds into the current cycle.
  float CycleTime() const { return run_.cycleTime; }
  int ParticleCount() const { return static_cast<int>(run_.particles.size()); }
  const std::vector<Particle>& Particles() const { return run_.particles; }
  // Size and colour of a particle now.
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;

  // Advances the simulation by `delta` seconds (the frame update calls it with the game's delta).
  void Simulate(float delta);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Spawn();

  // The simulation; a copied system starts idle, without particles, its generator from the seed.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }

    std::vector<Particle> particles;
    Random random;
    bool seeded = false;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0.0f;
    float emissionDebt = 0.0f;  // fraction of a particle owed by the rate
  };
  Runtime run_;
};

}  // namespace host
