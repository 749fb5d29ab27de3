/*
 * Times four kinds of physics work with Google Benchmark: raycasts, a character controller's
 * moves, trigger steps and the syncing of moved colliders. The first three build a Farm, whose
 * constructor attaches the physics world to an engine and then adds ground, boxes and a player;
 * the last builds a smaller world of its own. Building happens before the state loop and so stays
 * out of the timing. The loops call the physics world or the controller directly and never step
 * the engine, so no other per-frame work is mixed in. Fixed seeds keep the layout the same from
 * run to run of one build.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "host/Engine.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CharacterController.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"

namespace {

// A farm-sized collision world: a 200 m square rolling ground mesh (128 x 128 quads, 32768
// triangles) and `boxes` static boxes (posts, pens, sheds) scattered over it, plus a walking player.
struct Farm {
  // Declaration order matters here: the engine is built from the log, and since members are
  // destroyed in reverse, it goes while the physics world and the log still exist.
  host::Logger log;
  host::PhysicsWorld physics;
  host::Engine engine{log};
  host::CharacterController* player = nullptr;

  // Shared by the mesh, the boxes and the ray origins so that they agree on where the ground is.
  // The mesh is flat between its vertices, so the surface there can differ slightly from this
  // value.
  static float Height(float x, float z) { return 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.07f); }

  explicit Farm(int boxes) {
    log.SetEcho(false);
    physics.Attach(engine);
    constexpr int kCells = 128;
    constexpr float kSize = 200.0f;
    host::SceneObject& ground = engine.CreateObject("Ground");
    // Kept inactive until the mesh is filled, so the collider is switched on with its whole
    // geometry in place.
    ground.SetActive(false);
    ground.isStatic = true;
    auto& mesh = ground.AddComponent<host::MeshCollider>();
    // One more vertex than cells on each side: 129 x 129 vertices, stored row by row along x, 200
    // / 128 = 1.5625 m apart and running from -100 to 100.
    for (int z = 0; z <= kCells; ++z)
      for (int x = 0; x <= kCells; ++x) {
        const float px = -kSize / 2 + kSize * static_cast<float>(x) / kCells;
        const float pz = -kSize / 2 + kSize * static_cast<float>(z) / kCells;
        mesh.vertices.emplace_back(px, Height(px, pz), pz);
      }
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x) {
        // Corners of one quad, with a row stride of 129: for x = 1, z = 2, a = 259, b = 260, c =
        // 388 and d = 389. Both triangles share the diagonal a-d and wind so that their normals
        // point up.
        const int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
        mesh.triangles.insert(mesh.triangles.end(), {a, c, d, a, d, b});
      }
    ground.SetActive(true);

    std::mt19937 random(7);
    // Box centres stay at least 10 m inside the edge of the ground, which ends at 100.
    std::uniform_real_distribution<float> place(-90.0f, 90.0f), size(0.2f, 6.0f), turn(0.0f, 360.0f);
    for (int i = 0; i < boxes; ++i) {
      host::SceneObject& object = engine.CreateObject("Box");
      object.SetActive(false);
      object.isStatic = true;
      const float x = place(random), z = place(random);
      const glm::vec3 extent(size(random), size(random) * 0.5f, size(random));
      // Lifted by half the box's height, so its underside is level with the ground below its
      // centre; a 2 m high box is centred 1 m up.
      object.GetTransform().localPosition = glm::vec3(x, Height(x, z) + extent.y * 0.5f, z);
      object.GetTransform().SetEulerAngles({0.0f, turn(random), 0.0f});
      object.AddComponent<host::BoxCollider>().size = extent;
      object.SetActive(true);
    }

    host::SceneObject& body = engine.CreateObject("Player");
    body.SetActive(false);
    body.GetTransform().localPosition = glm::vec3(0.0f, 1.0f, 0.0f);
    player = &body.AddComponent<host::CharacterController>();
    player->center = glm::vec3(0.0f, 1.0f, 0.0f);
    body.SetActive(true);
  }
};

// Rays like the game's: the interaction ray (3 m ahead at eye height), the footstep ray (1.5 m down)
// and the handgun's shot (no length limit). Items are rays.
void BM_PhysicsRaycast(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)));
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-90.0f, 90.0f), angle(0.0f, 6.2831853f);
  struct Ray {
    glm::vec3 origin, direction;
    float length;
  };
  // Made in advance so that random numbers and normalizing cost nothing in the loop. The count
  // must stay a power of two, because the loop wraps with a mask.
  std::vector<Ray> rays;
  for (int i = 0; i < 4096; ++i) {
    const float x = place(random), z = place(random), a = angle(random);
    const glm::vec3 eye(x, Farm::Height(x, z) + 1.7f, z);
    const glm::vec3 ahead(std::sin(a), -0.2f, std::cos(a));
    // The three kinds alternate, so each makes up about a third. The downward ray starts 1.7 - 1.6
    // = 0.1 m above the ground height, and the unlimited one climbs slightly instead of dipping.
    if (i % 3 == 0)
      rays.push_back({eye, glm::normalize(ahead), 3.0f});
    else if (i % 3 == 1)
      rays.push_back({eye - glm::vec3(0, 1.6f, 0), {0, -1, 0}, 1.5f});
    else
      rays.push_back({eye, glm::normalize(glm::vec3(ahead.x, 0.02f, ahead.z)), host::PhysicsWorld::kInfinity});
  }
  size_t next = 0, hits = 0;
  for (auto _ : state) {
    // Masking with 4095 starts again at ray 0 after ray 4095.
    const Ray& ray = rays[next++ & 4095];
    auto hit = farm.physics.Raycast(ray.origin, ray.direction, ray.length);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // The share of rays that hit something; the lower bound of 1 keeps the division valid at zero
  // iterations.
  state.counters["hit_share"] =
      static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PhysicsRaycast)->Arg(300)->Arg(1000);

// The movement code's two moves a frame (walk, then gravity) across the farm, and its ground sphere.
void BM_PhysicsControllerFrame(benchmark::State& state) {
  Farm farm(300);
  float yaw = 0.0f, fall = 0.0f;
  for (auto _ : state) {
    yaw += 0.01f;
    // 5 m/s for a sixtieth of a second is about 0.083 m. Turning 0.01 rad a frame bends this into
    // a circle of roughly 8.3 m radius where nothing blocks the way.
    const glm::vec3 walk(std::sin(yaw) * 5.0f / 60.0f, 0.0f, std::cos(yaw) * 5.0f / 60.0f);
    farm.player->Move(walk);
    // On the ground the speed is held at -2 rather than 0, so the next move still presses
    // downward. In the air each frame adds 9.81 / 60, about 0.16 m/s.
    fall = farm.player->IsGrounded() ? -2.0f : fall - 9.81f / 60.0f;
    farm.player->Move({0.0f, fall / 60.0f, 0.0f});
    benchmark::DoNotOptimize(farm.physics.CheckSphere(farm.player->GetTransform().Position(), 0.4f));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsControllerFrame);

// One Triggers phase with the player, 12 moving bodies and 20 trigger volumes on the farm.
void BM_PhysicsTriggerStep(benchmark::State& state) {
  Farm farm(300);
  std::vector<host::SceneObject*> volumes;
  for (int i = 0; i < 20; ++i) {
    host::SceneObject& volume = farm.engine.CreateObject("Volume");
    volume.SetActive(false);
    volume.isStatic = true;
    // Centres run from -40 to 36 in steps of 4 m; with boxes 3 m wide that leaves 1 m gaps.
    volume.GetTransform().localPosition = glm::vec3(-40.0f + 4.0f * static_cast<float>(i), 1.0f, 0.0f);
    auto& box = volume.AddComponent<host::BoxCollider>();
    box.size = glm::vec3(3.0f, 2.0f, 3.0f);
    box.SetTrigger(true);
    volume.SetActive(true);
  }
  std::vector<int> bodies;
  for (int i = 0; i < 12; ++i) {
    host::SceneObject& pig = farm.engine.CreateObject("Pig");
    bodies.push_back(farm.physics.AddBody(pig, 0.4f, 1.0f, 0));
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    // Each body swings 3 m either way around its own centre, 6 m from the next, so it keeps
    // crossing volume edges. These moves are timed along with the trigger step.
    for (size_t i = 0; i < bodies.size(); ++i)
      farm.physics.MoveBody(bodies[i], {-40.0f + 6.0f * static_cast<float>(i) + 3.0f * std::sin(t), 0.0f, 0.5f});
    farm.physics.StepTriggers();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsTriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Following objects that are not marked static: `range(0)` boxes, each the child of a root, of which
// one in ten moves each frame. One SyncTransforms per iteration.
void BM_PhysicsSyncMovingColliders(benchmark::State& state) {
  host::Logger log;
  log.SetEcho(false);
  host::PhysicsWorld physics;
  host::Engine engine(log);
  physics.Attach(engine);
  std::vector<host::SceneObject*> roots;
  for (int i = 0; i < state.range(0); ++i) {
    host::SceneObject& root = engine.CreateObject("Pen");
    // Rows of 20, 3 m apart: i = 45 lands in column 5 of row 2, at x = 15, z = 6.
    root.GetTransform().localPosition =
        glm::vec3(static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f);
    host::SceneObject& child = engine.CreateObject("Gate", &root.GetTransform());
    child.SetActive(false);
    // Off the root's axis, so turning the root shifts the box as well as rotating it.
    child.GetTransform().localPosition = glm::vec3(0.0f, 1.0f, 1.0f);
    child.AddComponent<host::BoxCollider>().size = glm::vec3(2.0f, 2.0f, 0.1f);
    child.SetActive(true);
    roots.push_back(&root);
  }
  size_t frame = 0;
  for (auto _ : state) {
    ++frame;
    // Frame 1 turns roots 1, 11, 21 and so on, and frame 10 starts at 0. With 300 roots that is 30
    // a frame, each root once in ten frames.
    for (size_t i = frame % 10; i < roots.size(); i += 10) roots[i]->GetTransform().Rotate({0.0f, 1.0f, 0.0f});
    physics.SyncTransforms();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsSyncMovingColliders)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
