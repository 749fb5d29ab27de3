/*
 * Answers what the planner and the runner ask of a goal: which objects serve it, whether it is
 * still the same one, and where the player may stand.
 */
#include "app/autoplay/Goal.h"

#include <glm/geometric.hpp>

#include "host/Transform.h"

namespace app::autoplay {

// With a unit normal the dot product is the distance in front of the plane; at a margin of 1.35, a
// point 1.2 in front fails.
bool StandSide::Holds(const glm::vec3& position) const { return glm::dot(position - point, normal) > margin; }

bool Goal::Accepts(const host::SceneObject* object) const {
  if (!object) return false;
  if (target.Get() == object) return true;
  for (const auto& other : alternatives)
    if (other.Get() == object) return true;
  return false;
}

// Alternatives, point and stand side are not compared, so they can change between frames without
// making it a new goal.
bool Goal::SameAs(const Goal& other) const {
  return name == other.name && kind == other.kind && target.Get() == other.target.Get();
}

std::string Goal::TargetName() const {
  const host::SceneObject* object = target.Get();
  return object ? PathOf(*object) : std::string();
}

std::string PathOf(const host::SceneObject& object) {
  std::string path = object.name;
  for (const host::Transform* at = object.GetTransform().Parent(); at; at = at->Parent())
    path = at->GetOwner().name + "/" + path;
  return path;
}

}  // namespace app::autoplay
