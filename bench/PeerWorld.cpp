/*
 * Builds a seeded scene of ground, boxes, pigs, a runner, triggers and counters on one engine, and
 * sums up what they did. The services are attached before the scene is filled, and the boxes must
 * exist before the navigation mesh is built, because the build reads them back from the engine's
 * objects. Pointers to the counting components are kept as they are made, and Count later reads
 * their running totals.
 */
#include "PeerWorld.h"

#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>

#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/navigation/NavMeshBuildSettings.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CharacterController.h"

namespace bench_support {

namespace {

// Given both to the runner's object and to its probe mask; the two must agree for the probes to
// skip its body.
constexpr int kRunnerLayer = 8;

// An object made inactive, filled by `fill`, then switched on: its components see their fields
// set when they are enabled.
template <typename Fill>
host::SceneObject& MakeObject(host::Engine& engine, const std::string& name, bool isStatic, Fill fill) {
  host::SceneObject& object = engine.CreateObject(name);
  object.SetActive(false);
  object.isStatic = isStatic;
  fill(object);
  object.SetActive(true);
  return object;
}

}  // namespace

PeerWorld::PeerWorld(Shape shape) : shape_(shape) {
  log_.SetEcho(false);
  physics_.Attach(engine_);
  navigation_.Attach(engine_);
  AddGround();
  AddBoxes();
  BuildNavigation();
  AddPigs();
  if (shape_.runner) AddRunner();
  AddTriggers();
  AddCounters();
}

void PeerWorld::AddGround() {
  MakeObject(engine_, "Ground", true, [&](host::SceneObject& ground) {
    // The slab is 1 m thick, so this puts its top at y = 0, the level that the boxes, triggers and
    // navigation floor all assume.
    ground.GetTransform().localPosition = glm::vec3(0.0f, -0.5f, 0.0f);
    ground.AddComponent<host::BoxCollider>().size = glm::vec3(shape_.groundSize, 1.0f, shape_.groundSize);
  });
}

// Footprints between 1 x 1 m and 6 x 0.3 m, any yaw, placed where their bounding circle touches
// neither the pen nor the road (drawn again until it fits).
void PeerWorld::AddBoxes() {
  host::Random random(shape_.seed);
  const float half = shape_.groundSize * 0.5f;
  const float pen = shape_.penSize * 0.5f;
  for (int i = 0; i < shape_.boxes; ++i) {
    const float t = random.Value();
    const glm::vec3 size(1.0f + 5.0f * t, 2.0f, 1.0f - 0.7f * t);
    // Half the diagonal bounds the footprint at every yaw, so the yaw can be drawn after the place
    // is settled. A 1 x 1 m box gives 0.71 m.
    const float reach = 0.5f * std::hypot(size.x, size.z);
    glm::vec3 centre;
    // Ends only once a place fits, so the ground must have room outside the pen and road. Boxes
    // are not tested against each other and may overlap.
    for (;;) {
      centre = glm::vec3(random.Range(-half + reach, half - reach), 1.0f, random.Range(-half + reach, half - reach));
      // Each gap is zero within the pen's extent on that axis, so the hypot is the distance to the
      // nearest point of the square. With a pen half size of 10, a centre at (12, 4) has gaps 2
      // and 0, too close for a reach of 3.
      const float penGapX = std::max(std::abs(centre.x) - pen, 0.0f);
      const float penGapZ = std::max(std::abs(centre.z) - pen, 0.0f);
      const bool touchesPen = std::hypot(penGapX, penGapZ) < reach;
      const bool touchesRoad =
          std::abs(std::hypot(centre.x, centre.z) - shape_.roadRadius) < shape_.roadWidth * 0.5f + reach;
      if (!touchesPen && !touchesRoad) break;
    }
    const float yaw = random.Range(0.0f, 360.0f);
    MakeObject(engine_, "Box", true, [&](host::SceneObject& box) {
      box.GetTransform().localPosition = centre;
      box.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
      box.AddComponent<host::BoxCollider>().size = size;
    });
  }
}

// The mesh is built from the ground's top face and the boxes within the navigation square.
void PeerWorld::BuildNavigation() {
  // A navigation size of zero or less means the whole ground.
  const float half = (shape_.navigationSize > 0.0f ? shape_.navigationSize : shape_.groundSize) * 0.5f;
  std::vector<glm::vec3> vertices{{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
  std::vector<int> indices{0, 1, 2, 0, 2, 3};
  for (const host::SceneObject* object : engine_.Objects()) {
    // Boxes are picked by name, so this must match the name AddBoxes gives. The ground is left out
    // because the two triangles above stand for it.
    if (object->name != "Box") continue;
    const glm::vec3 at = object->GetTransform().Position();
    // Only the centre is tested: a box across the edge goes in whole or not at all.
    if (std::abs(at.x) > half || std::abs(at.z) > half) continue;
    object->GetComponent<host::BoxCollider>()->AppendWorldTriangles(vertices, indices);
  }
  host::NavMeshBuildSettings settings;
  // The same radius and height as the pigs' controllers in AddPigs; change them together, or paths
  // may lead through gaps the bodies cannot pass.
  settings.agentRadius = 0.35f;
  settings.agentHeight = 0.9f;
  navigation_.Build(vertices, indices, settings);
}

void PeerWorld::AddPigs() {
  // Its own generator, so a different number of boxes does not shift where the pigs start. Each
  // pig then gets a seed of its own, or they would all draw the same sequence.
  host::Random place(shape_.seed + 1);
  const float limit = shape_.penSize * 0.5f - 0.5f;
  for (int i = 0; i < shape_.pigs; ++i) {
    host::SceneObject& pig = MakeObject(engine_, "Pig", false, [&](host::SceneObject& object) {
      object.GetTransform().localPosition = glm::vec3(place.Range(-limit, limit), 0.1f, place.Range(-limit, limit));
      auto& body = object.AddComponent<host::CharacterController>();
      body.radius = 0.35f;
      body.height = 0.9f;
      body.center = glm::vec3(0.0f, 0.45f, 0.0f);
      auto& walker = object.AddComponent<PeerPig>();
      walker.penHalfSize = shape_.penSize * 0.5f;
      walker.seed = shape_.seed + 100 + static_cast<std::uint32_t>(i);
    });
    pigs_.push_back(pig.GetComponent<PeerPig>());
  }
}

void PeerWorld::AddRunner() {
  host::SceneObject& player = MakeObject(engine_, "Player", false, [&](host::SceneObject& object) {
    object.layer = kRunnerLayer;
    object.GetTransform().localPosition = glm::vec3(shape_.roadRadius, 0.1f, 0.0f);
    auto& body = object.AddComponent<host::CharacterController>();
    body.radius = 0.4f;
    body.height = 1.8f;
    // Half the height, which puts the object's position at the feet, where PeerRunner centres its
    // ground probe.
    body.center = glm::vec3(0.0f, 0.9f, 0.0f);
    auto& runner = object.AddComponent<PeerRunner>();
    runner.radius = shape_.roadRadius;
    runner.ownLayer = kRunnerLayer;
  });
  runner_ = player.GetComponent<PeerRunner>();
}

// Evenly round the road, the first a little ahead of the runner's start. Each is 3 m a side, or
// shorter along the road where that many would overlap.
void PeerWorld::AddTriggers() {
  // The max avoids dividing by zero when there are no triggers. For a road radius of 30, 60
  // triggers lie 3.14 m apart and are cut to 2.51 m long, while 10 keep the full 3 m.
  const float spacing =
      2.0f * std::numbers::pi_v<float> * shape_.roadRadius / static_cast<float>(std::max(shape_.triggers, 1));
  const float length = std::min(3.0f, spacing * 0.8f);
  for (int i = 0; i < shape_.triggers; ++i) {
    // The half step puts the runner's start, at angle 0, midway between the last trigger and the
    // first.
    const float angle =
        2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / static_cast<float>(shape_.triggers);
    host::SceneObject& trigger = MakeObject(engine_, "Trigger", true, [&](host::SceneObject& object) {
      const glm::vec3 at(shape_.roadRadius * std::cos(angle), 1.5f, shape_.roadRadius * std::sin(angle));
      object.GetTransform().localPosition = at;
      // Facing along the tangent lays the box's z side, the one that may be shortened, along the
      // road.
      object.GetTransform().FaceHorizontally(at + glm::vec3(-std::sin(angle), 0.0f, std::cos(angle)));
      auto& box = object.AddComponent<host::BoxCollider>();
      box.size = glm::vec3(3.0f, 3.0f, length);
      box.SetTrigger(true);
      object.AddComponent<TriggerCounter>();
    });
    triggers_.push_back(trigger.GetComponent<TriggerCounter>());
  }
}

void PeerWorld::AddCounters() {
  for (int i = 0; i < shape_.counters; ++i) {
    host::SceneObject& object =
        MakeObject(engine_, "Counter", false, [](host::SceneObject& counter) { counter.AddComponent<FrameCounter>(); });
    counters_.push_back(object.GetComponent<FrameCounter>());
  }
}

// Totals run from the first frame and nothing is reset, so warm-up frames are included. Without a
// runner its fields keep the defaults of Tally.
PeerWorld::Tally PeerWorld::Count() const {
  Tally tally;
  if (runner_) {
    tally.laps = runner_->turns;
    tally.frames = runner_->frames;
    tally.aheadHits = runner_->aheadHits;
    tally.feetHits = runner_->feetHits;
    tally.downHits = runner_->downHits;
  }
  for (const TriggerCounter* trigger : triggers_) {
    tally.enters += trigger->enters;
    tally.exits += trigger->exits;
  }
  for (const PeerPig* pig : pigs_) {
    tally.pigMetres += pig->metres;
    tally.pigsStuck += pig->stuck;
    tally.pigPaths += pig->paths;
  }
  for (const FrameCounter* counter : counters_) tally.counterFrames += counter->frames;
  return tally;
}

}  // namespace bench_support
