/*
 * Collects the colliders that block the player, folds their positions into a signature and has the
 * navigation service build a mesh when that signature changes. Path, nearest-point and
 * straight-line questions are then answered from the last mesh built, so Refresh has to run first,
 * and again whenever the world may have changed. The signature and the mesh belong together: one
 * tells whether the other still fits the obstacles.
 */
#include "app/autoplay/PlayerNavMesh.h"

#include <cmath>
#include <vector>

#include "game/world/Door.h"
#include "host/Engine.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/MeshCollider.h"

namespace app::autoplay {

namespace {

// Horizontal voxels no larger than this; the body's radius is made a whole number of them, so the
// mesh keeps exactly that far from walls.
constexpr float kLargestCell = 0.2f;

// The running hash feeds into the step, so order counts: the same obstacles met in another order
// give another signature and a new build.
void Mix(std::uint64_t& hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

// Creatures are obstacles where they stand when a way is planned; a move smaller than this does not
// make the mesh be built again.
constexpr float kCreatureGrain = 0.5f;

// Rounds to the nearest whole grain: with 0.5, 1.2 gives 2 and 1.3 gives 3. Negative results wrap
// to large unsigned numbers, which still serve as hash input.
std::uint64_t Quantised(float value, float grain) { return static_cast<std::uint64_t>(std::llround(value / grain)); }

// Climbs the parents, so a collider on a child of a creature counts as the creature's.
bool OnCreature(const host::Collider& collider) {
  for (const host::Transform* at = &collider.GetTransform(); at; at = at->Parent())
    if (at->GetOwner().GetComponent<host::NavMeshAgent>()) return true;
  return false;
}

}  // namespace

PlayerNavMesh::PlayerNavMesh(bool withCreatures)
    : withCreatures_(withCreatures), mesh_(std::make_unique<host::NavigationService>()) {}

PlayerNavMesh::~PlayerNavMesh() = default;

bool PlayerNavMesh::IsObstacle(const host::Collider& collider, const host::SceneObject& player) const {
  if (!collider.Enabled() || collider.IsTrigger() || collider.IsBody() || !collider.Problem().empty()) return false;
  if (dynamic_cast<const host::CharacterController*>(&collider)) return false;
  const host::SceneObject& owner = collider.GetOwner();
  if (!owner.ActiveInHierarchy()) return false;
  // A collider may sit on a child of the door or of the player, so the whole chain of parents is
  // checked.
  for (const host::Transform* at = &owner.GetTransform(); at; at = at->Parent()) {
    const host::SceneObject& object = at->GetOwner();
    if (&object == &player || object.GetComponent<Door>()) return false;
  }
  return withCreatures_ || !OnCreature(collider);
}

bool PlayerNavMesh::Refresh(const host::Engine& engine, const host::SceneObject& player, const BodySize& body) {
  std::vector<const host::Collider*> obstacles;
  std::uint64_t signature = 1469598103934665603ull;
  for (const host::SceneObject* object : engine.Objects()) {
    if (!object->ActiveInHierarchy()) continue;
    for (const host::Collider* collider : object->GetComponents<host::Collider>()) {
      if (!IsObstacle(*collider, player)) continue;
      obstacles.push_back(collider);
      // A creature's small steps do not change the way round it.
      const float grain = OnCreature(*collider) ? kCreatureGrain : 0.01f;
      const glm::vec3 centre = collider->WorldShape().position;
      Mix(signature, Quantised(centre.x, grain));
      Mix(signature, Quantised(centre.y, grain));
      Mix(signature, Quantised(centre.z, grain));
    }
  }
  Mix(signature, obstacles.size());
  // HasMesh covers the first call, when there is no mesh to keep whatever the signature says.
  if (signature == signature_ && mesh_->HasMesh()) return false;
  signature_ = signature;

  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  for (const host::Collider* collider : obstacles) {
    // Marks where this collider's triangles begin, so that a mesh collider gets a reversed copy
    // (a, c, b) of its own triangles and not of those gathered before it.
    const size_t first = indices.size();
    collider->AppendWorldTriangles(vertices, indices);
    // A mesh collider is solid on both sides: either face may be walked on.
    if (dynamic_cast<const host::MeshCollider*>(collider))
      for (size_t i = first, last = indices.size(); i < last; i += 3)
        indices.insert(indices.end(), {indices[i], indices[i + 2], indices[i + 1]});
  }
  host::NavMeshBuildSettings settings;
  settings.agentRadius = body.radius;
  settings.agentHeight = body.height;
  settings.agentMaxClimb = body.stepOffset;
  settings.agentMaxSlope = body.slopeLimit;
  // A radius of 0.35 spans 1.75 of the largest cells, rounded up to 2, so cells are 0.175 wide.
  // The radius must be above zero, or this divides zero by zero.
  settings.cellSize = body.radius / std::ceil(body.radius / kLargestCell);
  mesh_->Build(vertices, indices, settings);
  return true;
}

host::NavMeshPath PlayerNavMesh::Path(const glm::vec3& from, const glm::vec3& to) const {
  return mesh_->CalculatePath(from, to);
}

std::optional<glm::vec3> PlayerNavMesh::Nearest(const glm::vec3& point, float maxDistance) const {
  if (auto hit = mesh_->SamplePosition(point, maxDistance)) return hit->position;
  return std::nullopt;
}

bool PlayerNavMesh::StraightWay(const glm::vec3& from, const glm::vec3& to) const {
  return !mesh_->Raycast(from, to).has_value();
}

}  // namespace app::autoplay
