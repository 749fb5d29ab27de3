#pragma once

#include <cstdint>
#include <vector>

#include "PeerComponents.h"
#include "host/Engine.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"

// The peer workload's world, built in code (docs/performance.md): a flat ground, static boxes kept
// off a central pen and a ring road, pigs wandering in the pen, a runner on the road, trigger
// volumes on the road and components that only count frames. The default shape is the workload
// as specified; the scaling benchmarks grow one count at a time.
namespace bench_support {

class PeerWorld {
 public:
  struct Shape {
    int boxes = 300;
    int pigs = 10;
    int triggers = 10;
    int counters = 50;
    bool runner = true;
    float groundSize = 100.0f;  // square, top face at y = 0
    float penSize = 20.0f;      // square pen at the centre
    float roadRadius = 30.0f;
    float roadWidth = 4.0f;
    // The navigation mesh covers this square around the centre (0: the whole ground).
    float navigationSize = 0.0f;
    std::uint32_t seed = 20261223;
  };

  explicit PeerWorld(Shape shape);
  PeerWorld(const PeerWorld&) = delete;
  PeerWorld& operator=(const PeerWorld&) = delete;

  void Step() { engine_.Step(1.0f / 60.0f); }
  host::Engine& Engine() { return engine_; }

  // Totals of the counters the components keep.
  struct Tally {
    double laps = 0.0;
    int frames = 0, aheadHits = 0, feetHits = 0, downHits = 0;
    int enters = 0, exits = 0;
    double pigMetres = 0.0;
    int pigsStuck = 0, pigPaths = 0;
    long counterFrames = 0;
  };
  Tally Count() const;

 private:
  void AddGround();
  void AddBoxes();
  void BuildNavigation();
  void AddPigs();
  void AddRunner();
  void AddTriggers();
  void AddCounters();

  Shape shape_;
  host::Logger log_;
  host::PhysicsWorld physics_;
  host::NavigationService navigation_;
  host::Engine engine_{log_};
  std::vector<PeerPig*> pigs_;
  PeerRunner* runner_ = nullptr;
  std::vector<TriggerCounter*> triggers_;
  std::vector<FrameCounter*> counters_;
};

}  // namespace bench_support
