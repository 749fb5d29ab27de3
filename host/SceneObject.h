#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Ref.h"

namespace host {

class Component;
class Engine;
class Transform;

// An object of a scene: name, tag, layer, active flag, a transform and components in order.
// The engine (or a template store) owns scene objects; an object owns its components.
class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  // Part of the scene's fixed geometry (the navigation mesh is built from static objects).
  bool isStatic = false;

  Transform& GetTransform() const { return *transform_; }
  // The engine running this object, or null for a template.
  Engine* GetEngine() const { return engine_; }

  bool ActiveSelf() const { return active_; }
  // Own flag and every parent's flag.
  bool ActiveInHierarchy() const;
  // Changes the own flag; when the hierarchy state changes, runs enabled/disabled hooks in the subtree.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  // Kept across scene loads (Engine::KeepAcrossLoads marks the root of its tree).
  bool KeptAcrossLoads() const { return persistent_; }

  // Adds a component of type T (made at once; its creation hook runs when the object is active).
  template <class T>
  T& AddComponent();
  // Adds an already made component; returns it.
  Component& AddComponent(std::unique_ptr<Component> component);

  // First component of type T (or deriving from it), or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // First T on this object or its descendants (depth first); inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class ObjectCloner;

  void CollectSubtree(std::vector<SceneObject*>& out) const;

  Engine* engine_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  long long sequence_ = 0;
};

}  // namespace host

#include "host/Component.h"
#include "host/Transform.h"

namespace host {

template <class T>
T& SceneObject::AddComponent() {
  return static_cast<T&>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_)
    if (!component->IsDestroyed())
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& component : components_)
    if (!component->IsDestroyed())
      if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<SceneObject*> subtree;
  CollectSubtree(subtree);
  for (SceneObject* object : subtree)
    if (includeInactive || object->ActiveInHierarchy())
      if (T* match = object->GetComponent<T>()) return match;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<SceneObject*> subtree;
  CollectSubtree(subtree);
  std::vector<T*> out;
  for (SceneObject* object : subtree)
    if (includeInactive || object->ActiveInHierarchy())
      for (T* match : object->GetComponents<T>()) out.push_back(match);
  return out;
}

}  // namespace host
