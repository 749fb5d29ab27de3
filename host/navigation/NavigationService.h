#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshBuildSettings.h"
#include "host/navigation/NavMeshHit.h"
#include "host/navigation/NavMeshPath.h"

namespace host {

class CrowdAgents;
class Engine;

// The navigation service: one navigation mesh for the running world, queries on it (nearest point,
// paths, rays) and the crowd that moves every enabled NavMeshAgent.
//
// Owned by whoever runs the game; made before the engine and destroyed after it:
//   host::NavigationService navigation;
//   host::Engine engine(log);
//   navigation.Attach(engine);
// When a scene's objects are in the world (before their creation hooks) the mesh is rebuilt from the
// static, active, solid colliders of the world, with the settings of the scene's NavigationSettings
// (defaults without one). Agents advance in the Navigation phase by the frame's scaled time.
class NavigationService {
 public:
  NavigationService();
  NavigationService(const NavigationService&) = delete;
  NavigationService& operator=(const NavigationService&) = delete;
  ~NavigationService();

  // Registers with `engine` for its life: as its NavigationService, for scene loads and for the
  // Navigation phase. Once per service.
  void Attach(Engine& engine);
  Engine* AttachedEngine() const;

  // Builds the mesh again from the world's static geometry. Returns whether there is a mesh now.
  bool Rebuild();
  // Builds the mesh from triangles (three indices each; walkable faces have cross(b - a, c - a)
  // pointing up), for levels made in code. Agents are placed on it again. Returns whether there is
  // a mesh (false: nothing walkable). Throws std::invalid_argument for bad settings or indices, and
  // keeps the old mesh then.
  bool Build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
             const NavMeshBuildSettings& settings = {});
  // Drops the mesh; agents are off it until the next build.
  void Clear();

  bool HasMesh() const;
  int PolygonCount() const;
  int TileCount() const;
  // Settings of the current mesh (or of the last build attempt).
  const NavMeshBuildSettings& Settings() const;
  // Wall-clock time of the last build, in milliseconds.
  double LastBuildMilliseconds() const;

  // The point of the mesh nearest to `point` within `maxDistance` (straight-line), or nothing.
  std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance) const;
  // The path from the mesh point under `from` to the one under `to` (each looked for within 2 units
  // along every axis):
  // Complete when it gets there, Partial when it ends at the reachable point nearest to `to`,
  // Invalid when either end is off the mesh.
  NavMeshPath CalculatePath(const glm::vec3& from, const glm::vec3& to) const;
  // Walks the mesh in a straight line from the mesh point under `from` towards `to`; gives where a
  // mesh border stops it, or nothing when the way is clear. Off the mesh, a hit at `from`.
  std::optional<NavMeshHit> Raycast(const glm::vec3& from, const glm::vec3& to) const;

  // Advances every agent by `deltaTime` seconds (the Navigation phase passes the frame's scaled
  // time, so a time scale of 0 holds them).
  void Update(float deltaTime);
  // Enabled agents, and those of them that are on the mesh.
  size_t AgentCount() const;
  size_t AgentsOnMesh() const;

  // Internal: the agents' runtime, used by NavMeshAgent.
  CrowdAgents& Agents() const;

 private:
  struct State;
  void OnSceneObjectsReady(const std::string& scene);
  bool Install(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings, const std::string& what);

  std::unique_ptr<State> state_;
};

}  // namespace host
