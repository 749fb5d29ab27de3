#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "host/Component.h"

namespace host {

// Position, rotation and scale of a scene object relative to its parent, and the object's place in the
// hierarchy. Always the first component of its object. Axes: x right, y up, z forward; degrees.
class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  // Euler angles in degrees (x pitch, y yaw, z roll), each in [0, 360).
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  // Turns so that forward points at `target`, keeping `worldUp` up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
  // Turns about the vertical only (pitch and roll 0) so that forward points at `target` seen from
  // above; nothing when the target is straight above or below.
  void FaceHorizontally(const glm::vec3& target);

  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  void Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }
  // Turns by Euler degrees about the local axes.
  void Rotate(const glm::vec3& degrees);

  Transform* Parent() const { return parent_; }
  // Re-parents (null = root). With keepWorld the world pose is kept, else the local values.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Direct child by name, or a path "a/b/c" below this transform.
  Transform* Find(std::string_view path) const;
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;
  size_t SiblingIndex() const;

 private:
  friend class SceneObject;
  friend class Engine;
  void Detach();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// Rotation for a look direction that keeps `up` up (identity for a zero direction).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

}  // namespace host
