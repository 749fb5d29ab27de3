#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/physics/ColliderShape.h"

namespace host {

class PhysicsWorld;

// Base of the shapes that rays, overlaps, trigger volumes and character controllers meet. A collider
// follows its object's world pose, scale included, and takes part while it is enabled on an active
// object of a world with a PhysicsWorld (which it reaches in OnEnable and leaves in OnDisable).
//
// A trigger collider is a volume: rays and overlaps pass it unless asked, controllers walk through
// it, and bodies entering or leaving it raise OnTriggerEnter/OnTriggerExit (see PhysicsWorld). A
// collider marked as a body (`isBody`) sets off triggers like a character controller does, for
// objects the game moves itself.
//
// The pose of a collider on a static object is read when it is enabled; others follow their object
// each frame (and at PhysicsWorld::SyncTransforms) when it or a parent moved. Sizes are read at the
// same moments, or at once with Refresh.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  // Offset of the shape from the object's origin, in the object's local space.
  glm::vec3 center{0.0f};

  bool IsTrigger() const { return isTrigger_; }
  // Switches between trigger volume and solid; takes effect at once for rays, overlaps and
  // controllers, and for triggers at the next step.
  void SetTrigger(bool trigger);
  bool IsBody() const { return isBody_; }
  // Marks the collider as a body that sets off triggers.
  void SetBody(bool body);

  // Places the collider again now, from its object's pose and its fields (sizes changed at run time).
  void Refresh();

  // The shape placed in the world now (from the transform and the fields).
  virtual ColliderShape WorldShape() const = 0;
  // Appends the collider's world-space surface: vertices, and three indices per triangle into
  // `vertices`, wound so that cross(b - a, c - a) points out of the solid.
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
  // What makes the fields unusable ("" when they are fine); such a collider stays out of the world
  // and its object is named in an error when it is enabled.
  virtual std::string Problem() const { return {}; }

  // The physics world this collider is part of; null while disabled or without one.
  PhysicsWorld* World() const { return proxy_ != 0 ? world_ : nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Role in triggers: controllers are always bodies and never triggers.
  virtual bool ActsAsTrigger() const { return isTrigger_; }
  virtual bool ActsAsBody() const { return isBody_; }

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;  // the world it last joined (kept until destroyed, for its exits)
  int proxy_ = 0;                  // its collision object in world_, 0 when not part of it
  int participant_ = 0;            // its identity in trigger pairs, given on first joining
  bool isTrigger_ = false;
  bool isBody_ = false;
};

}  // namespace host
