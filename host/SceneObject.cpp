/*
 * Handles the life, active state and component list of a scene object and registers its type. The
 * constructor makes the transform as the first component; its links then lead up to the parents
 * for the active state and down to the children for collecting a subtree. The engine is told of
 * changes only while engine_ is set.
 */
#include "host/SceneObject.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

namespace host {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  // Children are not deleted with the object but become roots. Without clearing parent_,
  // ActiveInHierarchy on a child would follow a pointer to a freed transform.
  transform_->Detach();
  for (Transform* child : transform_->children_) child->parent_ = nullptr;
  // Components go in reverse order so the transform is the last to leave.
  while (!components_.empty()) components_.pop_back();
}

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent_)
    if (!t->owner_->active_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (engine_) engine_->RefreshActivation(*this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  // Taken before the move and still good after it, as only the pointer moves; `component` must not
  // be null.
  Component& added = *component;
  added.owner_ = this;
  components_.push_back(std::move(component));
  if (engine_) engine_->OnComponentAdded(added);
  return added;
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) const {
  out.push_back(const_cast<SceneObject*>(this));
  for (const Transform* child : transform_->children_) child->owner_->CollectSubtree(out);
}

}  // namespace host

HOST_REGISTER_NAMED(host::SceneObject, "SceneObject") {
  type.Base<host::Object>()
      .Field("name", &host::SceneObject::name)
      .Field("tag", &host::SceneObject::tag)
      .Field("layer", &host::SceneObject::layer)
      .Field("isStatic", &host::SceneObject::isStatic)
      .Method("SetActive", &host::SceneObject::SetActive)
      .Property("activeSelf", &host::SceneObject::ActiveSelf)
      .Property("activeInHierarchy", &host::SceneObject::ActiveInHierarchy);
}
