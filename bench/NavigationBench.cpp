#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "host/Engine.h"
#include "host/Random.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshBuildSettings.h"
#include "host/navigation/NavigationService.h"
#include "host/platform/Logger.h"
#include "support/NavigationTestLevel.h"

namespace {

// A fenced pen with a 2 m gate on the south side, fences 1.1 high.
void AddPen(testing_support::NavigationTestLevel& level, float x0, float z0, float x1, float z1) {
  const float t = 0.1f;
  const float h = 1.1f;
  float mid = (x0 + x1) * 0.5f;
  level.Box({x0, 0, z0}, {mid - 1.0f, h, z0 + t});  // south, west of the gate
  level.Box({mid + 1.0f, 0, z0}, {x1, h, z0 + t});  // south, east of the gate
  level.Box({x0, 0, z1 - t}, {x1, h, z1});          // north
  level.Box({x0, 0, z0}, {x0 + t, h, z1});          // west
  level.Box({x1 - t, 0, z0}, {x1, h, z1});          // east
}

// A farm-sized level in triangles: 100 × 100 m of ground, a house, a barn and sheds, fenced pens
// with gates, a graveyard, trees and crates. About 1.5k triangles, like the collider boxes of the
// real farm.
testing_support::NavigationTestLevel FarmLevel() {
  testing_support::NavigationTestLevel level;
  level.Floor(-50, -50, 50, 50);
  level.Box({-30, 0, 20}, {-18, 6, 30});    // house
  level.Box({10, 0, 25}, {25, 8, 37});      // barn
  level.Box({30, 0, -40}, {36, 3, -34});    // shed
  level.Box({-40, 0, -40}, {-34, 3, -32});  // shed
  for (int pen = 0; pen < 6; ++pen) {
    float x0 = -35.0f + 12.0f * static_cast<float>(pen);
    float z0 = -10.0f;
    AddPen(level, x0, z0, x0 + 10.0f, z0 + 10.0f);
  }
  // Graveyard: rows of stones.
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 6; ++i) {
      float x = -10.0f + 2.0f * static_cast<float>(i);
      float z = -35.0f + 2.5f * static_cast<float>(row);
      level.Box({x, 0, z}, {x + 0.6f, 1.0f, z + 0.2f});
    }
  // Trees and crates scattered on a grid with jitter.
  host::Random random(7);
  for (int i = 0; i < 60; ++i) {
    float x = random.Range(-45.0f, 45.0f);
    float z = random.Range(-45.0f, 45.0f);
    float half = random.Range(0.3f, 0.8f);
    level.Box({x - half, 0, z - half}, {x + half, random.Range(0.8f, 4.0f), z + half});
  }
  // A raised porch with steps to walk up.
  level.Box({-26, 0, 17}, {-22, 0.3f, 20});
  level.Box({-26, 0, 16}, {-22, 0.15f, 17});
  return level;
}

const testing_support::NavigationTestLevel& Farm() {
  static const testing_support::NavigationTestLevel farm = FarmLevel();
  return farm;
}

// Building the navigation mesh of the farm. Argument: tile size in cells (0 = one tile).
void BM_NavMeshBuildFarm(benchmark::State& state) {
  host::NavMeshBuildSettings settings;
  settings.tileSize = static_cast<int>(state.range(0));
  host::NavigationService navigation;
  for (auto _ : state) {
    bool built = navigation.Build(Farm().vertices, Farm().indices, settings);
    benchmark::DoNotOptimize(built);
  }
  state.counters["polygons"] = navigation.PolygonCount();
  state.counters["tiles"] = navigation.TileCount();
  state.counters["triangles"] = static_cast<double>(Farm().indices.size() / 3);
}
BENCHMARK(BM_NavMeshBuildFarm)->Arg(0)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// A world with the farm's mesh and agents that wander: each walks to a random reachable point and
// gets a new one when it arrives.
class WanderingCrowd {
 public:
  explicit WanderingCrowd(int count, bool walking = true) : walking_(walking), random_(11) {
    log_.SetEcho(false);
    navigation_.Attach(engine_);
    navigation_.Build(Farm().vertices, Farm().indices);
    for (int i = 0; i < count; ++i) {
      host::SceneObject& object = engine_.CreateObject("Agent");
      object.GetTransform().SetPosition(RandomPoint());
      agents_.push_back(&object.AddComponent<host::NavMeshAgent>());
      if (walking_) agents_.back()->SetDestination(RandomPoint());
    }
  }

  // One navigation step; agents that have arrived are sent on.
  void Step() {
    navigation_.Update(1.0f / 60.0f);
    for (host::NavMeshAgent* agent : agents_)
      if (walking_ && agent->RemainingDistance() < 0.5f) agent->SetDestination(RandomPoint());
  }

  size_t OnMesh() const { return navigation_.AgentsOnMesh(); }
  host::NavMeshAgent& First() { return *agents_.front(); }
  glm::vec3 RandomPoint() {
    for (;;) {
      glm::vec3 candidate(random_.Range(-48.0f, 48.0f), 0.0f, random_.Range(-48.0f, 48.0f));
      if (auto hit = navigation_.SamplePosition(candidate, 1.0f)) return hit->position;
    }
  }
  host::NavigationService& Navigation() { return navigation_; }

 private:
  host::Logger log_;
  host::NavigationService navigation_;
  host::Engine engine_{log_};
  bool walking_;
  host::Random random_;
  std::vector<host::NavMeshAgent*> agents_;
};

// One crowd step for 10, 100 and 1000 wandering agents (re-planning on arrival included).
void BM_CrowdStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  WanderingCrowd crowd(count);
  for (int i = 0; i < 60; ++i) crowd.Step();
  for (auto _ : state) crowd.Step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["us_per_agent"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["on_mesh"] = static_cast<double>(crowd.OnMesh());
}
BENCHMARK(BM_CrowdStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One crowd step for agents that all stand still (pigs between walks, a dormant chaser).
void BM_CrowdStepIdle(benchmark::State& state) {
  WanderingCrowd crowd(static_cast<int>(state.range(0)), false);
  for (auto _ : state) crowd.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdStepIdle)->Arg(10)->Unit(benchmark::kMicrosecond);

// A new destination across the farm each time (a chaser re-planning every frame).
void BM_SetDestinationAcrossFarm(benchmark::State& state) {
  WanderingCrowd crowd(1);
  std::vector<glm::vec3> targets;
  for (int i = 0; i < 64; ++i) targets.push_back(crowd.RandomPoint());
  size_t next = 0;
  for (auto _ : state) {
    bool ok = crowd.First().SetDestination(targets[next++ % targets.size()]);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SetDestinationAcrossFarm)->Unit(benchmark::kMicrosecond);

// One chaser re-targeted every frame at a quarry running laps around the farm at 5 units a second,
// with its crowd step.
void BM_ChaseStep(benchmark::State& state) {
  WanderingCrowd crowd(1, false);
  std::vector<glm::vec3> laps{{-45, 0, -45}, {45, 0, -45}, {45, 0, 45}, {-45, 0, 45}};
  glm::vec3 quarry = laps[0];
  size_t leg = 1;
  for (auto _ : state) {
    glm::vec3 toward = laps[leg] - quarry;
    const float step = 5.0f / 60.0f;
    if (glm::length(toward) <= step) {
      quarry = laps[leg];
      leg = (leg + 1) % laps.size();
    } else {
      quarry += glm::normalize(toward) * step;
    }
    crowd.First().SetDestination(quarry);
    crowd.Navigation().Update(1.0f / 60.0f);
  }
}
BENCHMARK(BM_ChaseStep)->Unit(benchmark::kMicrosecond);

// Nearest mesh point within 1 unit of a random point (how pigs pick walk points).
void BM_SamplePosition(benchmark::State& state) {
  WanderingCrowd crowd(0 + 1);
  host::Random random(3);
  for (auto _ : state) {
    glm::vec3 point(random.Range(-48.0f, 48.0f), 0.0f, random.Range(-48.0f, 48.0f));
    auto hit = crowd.Navigation().SamplePosition(point, 1.0f);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
