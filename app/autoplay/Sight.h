#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace host {
class Collider;
class PhysicsWorld;
class SceneObject;
}  // namespace host

namespace app::autoplay {

struct Goal;

// The solid, enabled colliders of `object` itself (what the interaction ray can meet on it).
std::vector<const host::Collider*> SolidCollidersOf(const host::SceneObject& object);
// The centre of the first of them, or the object's position without one.
glm::vec3 CentreOf(const host::SceneObject& object);

// A point of the target's colliders that the eye at `eye` sees within `reach`: a ray from the eye
// to it meets the target (or an object the goal accepts in its place) before anything else. The
// centre is tried first, then points spread over each shape.
std::optional<glm::vec3> VisiblePoint(const host::PhysicsWorld& physics, const glm::vec3& eye,
                                      const host::SceneObject& target, const Goal& goal, float reach);

// The object met first along the view, within `range`, on every layer, or null (as the player's
// interaction ray sees it).
const host::SceneObject* UnderCrosshair(const host::PhysicsWorld& physics, const glm::vec3& eye,
                                        const glm::vec3& forward, float range);

}  // namespace app::autoplay
