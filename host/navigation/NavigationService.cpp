/*
 * Keeps the current navigation mesh and the crowd agents that walk on it. Once attached, it
 * rebuilds the mesh when the engine reports a scene's objects ready and moves the agents in the
 * navigation phase of a frame. Rebuild and Build both end in Install, which swaps the mesh and
 * tells the agents. Queries first snap their points to the mesh and give an empty, invalid or
 * blocked result when that fails. The agents point into the mesh, so they are moved off it before
 * it is destroyed.
 */
#include "host/navigation/NavigationService.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/navigation/CrowdAgents.h"
#include "host/navigation/DetourMesh.h"
#include "host/navigation/NavMeshBuilder.h"
#include "host/navigation/NavigationSettings.h"
#include "host/navigation/StaticGeometry.h"

namespace host {

namespace {

// Box searched for the mesh under the ends of a path query.
constexpr glm::vec3 kPathEndHalfExtents{2.0f, 2.0f, 2.0f};

std::string Milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

struct NavigationService::State {
  Engine* engine = nullptr;
  NavMeshBuildSettings settings;
  double lastBuildMilliseconds = 0.0;
  std::unique_ptr<DetourMesh> mesh;
  CrowdAgents agents;  // after the mesh: goes first
};

NavigationService::NavigationService() : state_(std::make_unique<State>()) {}

// Defined here because deleting State needs its full definition.
NavigationService::~NavigationService() = default;

void NavigationService::Attach(Engine& engine) {
  // A second attach would register the handlers twice and update the agents twice a frame.
  if (state_->engine) throw std::logic_error("NavigationService is already attached to an engine");
  state_->engine = &engine;
  state_->agents.SetEngine(&engine);
  engine.AttachService<NavigationService>(this);
  engine.sceneObjectsReady.Add(this, &NavigationService::OnSceneObjectsReady);
  // The handler keeps `this`, so the service must outlive the engine's use of it.
  engine.AddPhaseHandler(FramePhase::Navigation, [this] { Update(state_->engine->Time().DeltaTime()); });
}

Engine* NavigationService::AttachedEngine() const { return state_->engine; }

void NavigationService::OnSceneObjectsReady(const std::string& scene) {
  (void)scene;
  Rebuild();
}

// Collects the scene's static geometry and builds from it. Returns false both when the build
// fails, which is logged, and when there is nothing walkable.
bool NavigationService::Rebuild() {
  Engine* engine = state_->engine;
  if (!engine) throw std::logic_error("NavigationService::Rebuild needs an attached engine");
  StaticGeometry geometry = StaticGeometry::Gather(*engine);
  // The defaults hold when the scene has no NavigationSettings.
  NavMeshBuildSettings settings;
  if (const NavigationSettings* source = geometry.settings) {
    std::vector<std::string> problems;
    // Unusable scene values are replaced and logged, so one bad number does not cost the level its
    // mesh. Build does not repair: there the builder throws.
    settings = NavMeshBuilder::Repaired(source->ToBuildSettings(), problems);
    for (const std::string& problem : problems)
      engine->LogError("NavigationSettings on '" + source->GetOwner().name + "': " + problem);
  }
  std::string what =
      engine->CurrentSceneName().empty() ? std::string("the world") : "scene '" + engine->CurrentSceneName() + "'";
  try {
    return Install(geometry.vertices, geometry.indices, settings, what);
  } catch (const std::exception& error) {
    engine->LogError("navigation mesh for " + what + " not built: " + error.what());
    // Drops the mesh from before, which would not match the geometry now in the scene.
    Clear();
    return false;
  }
}

// Exceptions reach the caller, and the previous mesh then stays in use.
bool NavigationService::Build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                              const NavMeshBuildSettings& settings) {
  return Install(vertices, indices, settings, "triangles given in code");
}

bool NavigationService::Install(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                const NavMeshBuildSettings& settings, const std::string& what) {
  auto start = std::chrono::steady_clock::now();
  // May throw, so it runs before any state is touched.
  std::unique_ptr<DetourMesh> built = NavMeshBuilder::Build(vertices, indices, settings);
  state_->lastBuildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state_->settings = settings;
  // The old mesh is kept alive until the agents have switched to the new one, as they still refer
  // to it during SetMesh.
  std::unique_ptr<DetourMesh> old = std::move(state_->mesh);
  state_->mesh = std::move(built);
  // Twice the agent's radius but at least 1: a radius of 0.5 gives 1, one of 0.8 gives 1.6.
  state_->agents.SetMesh(state_->mesh.get(), std::max(settings.agentRadius * 2.0f, 1.0f));
  old.reset();
  // Works without an engine too; then nothing is logged.
  if (Engine* engine = state_->engine) {
    if (state_->mesh)
      engine->Log().Measurement("navigation mesh for " + what + ": " + std::to_string(state_->mesh->PolygonCount()) +
                                " polygons in " + std::to_string(state_->mesh->TileCount()) + " tiles, built in " +
                                Milliseconds(state_->lastBuildMilliseconds) + " ms");
    else
      engine->LogInfo("navigation mesh for " + what + ": nothing walkable, no mesh");
  }
  return state_->mesh != nullptr;
}

void NavigationService::Clear() {
  // Before the reset, so that the agents let go of the mesh while it still exists. The settings
  // and the build time keep their last values.
  state_->agents.SetMesh(nullptr, 1.0f);
  state_->mesh.reset();
}

bool NavigationService::HasMesh() const { return state_->mesh != nullptr; }

int NavigationService::PolygonCount() const { return state_->mesh ? state_->mesh->PolygonCount() : 0; }

int NavigationService::TileCount() const { return state_->mesh ? state_->mesh->TileCount() : 0; }

const NavMeshBuildSettings& NavigationService::Settings() const { return state_->settings; }

double NavigationService::LastBuildMilliseconds() const { return state_->lastBuildMilliseconds; }

std::optional<NavMeshHit> NavigationService::SamplePosition(const glm::vec3& point, float maxDistance) const {
  if (!state_->mesh) return std::nullopt;
  std::optional<DetourMesh::Location> found = state_->mesh->Nearest(point, maxDistance);
  if (!found) return std::nullopt;
  NavMeshHit hit;
  hit.position = found->position;
  // Measured in three dimensions, so a height difference counts. The normal keeps its default,
  // straight up.
  hit.distance = glm::length(found->position - point);
  return hit;
}

NavMeshPath NavigationService::CalculatePath(const glm::vec3& from, const glm::vec3& to) const {
  // A default path is Invalid and has no corners; the same goes for an end that finds no mesh
  // within 2 m along each axis.
  if (!state_->mesh) return {};
  std::optional<DetourMesh::Location> start = state_->mesh->Snap(from, kPathEndHalfExtents);
  std::optional<DetourMesh::Location> end = state_->mesh->Snap(to, kPathEndHalfExtents);
  if (!start || !end) return {};
  return state_->mesh->Path(*start, *end);
}

std::optional<NavMeshHit> NavigationService::Raycast(const glm::vec3& from, const glm::vec3& to) const {
  std::optional<DetourMesh::Location> start =
      state_->mesh ? state_->mesh->Snap(from, kPathEndHalfExtents) : std::nullopt;
  // A ray that cannot start on the mesh counts as blocked at once, with a hit at `from` and
  // distance 0, so callers don't take it for a clear way.
  if (!start) return NavMeshHit{from, {0.0f, 1.0f, 0.0f}, 0.0f};
  return state_->mesh->Raycast(*start, to);
}

void NavigationService::Update(float deltaTime) { state_->agents.Update(deltaTime); }

size_t NavigationService::AgentCount() const { return state_->agents.Count(); }

size_t NavigationService::AgentsOnMesh() const { return state_->agents.OnMeshCount(); }

// Gives changeable agents from a const service, since constness does not pass through the state
// pointer.
CrowdAgents& NavigationService::Agents() const { return state_->agents; }

}  // namespace host
