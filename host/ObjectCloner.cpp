/*
 * Copies a tree in two passes: the recursion builds the objects and records original-to-copy pairs
 * in one shared scope, then the Refs are redirected. A parent enters the output before its
 * children, and a throw midway discards the copies made so far.
 */
#include "host/ObjectCloner.h"

#include <stdexcept>

#include "host/registry/Registry.h"

namespace host {

namespace {

std::unique_ptr<SceneObject> CloneOne(const SceneObject& original, RefCloneScope& scope) {
  auto copy = std::make_unique<SceneObject>(original.name);
  copy->tag = original.tag;
  copy->layer = original.layer;
  copy->isStatic = original.isStatic;
  scope.Map(&original, copy.get());
  const Transform& from = original.GetTransform();
  Transform& to = copy->GetTransform();
  to.localPosition = from.localPosition;
  to.localRotation = from.localRotation;
  to.localScale = from.localScale;
  scope.Map(&from, &to);
  // Starts at 1 because slot 0 is taken as the Transform, which the new object already has and
  // whose values were copied above.
  for (size_t i = 1; i < original.Components().size(); ++i) {
    const Component& component = *original.Components()[i];
    if (component.IsDestroyed()) continue;
    const TypeInfo* type = Registry::Global().RuntimeType(component);
    if (!type || !type->CanClone())
      throw std::runtime_error(std::string("cannot copy component ") +
                               (type ? type->Name() : typeid(component).name()) + " of '" + original.name + "'");
    std::unique_ptr<Object> cloned = type->Clone(component);
    auto* clonedComponent = dynamic_cast<Component*>(cloned.get());
    if (!clonedComponent) throw std::runtime_error("copy of " + type->Name() + " is not a component");
    // Released only once the cast has succeeded; until then the smart pointer frees the copy on a
    // throw.
    cloned.release();
    scope.Map(&component, clonedComponent);
    copy->AddComponent(std::unique_ptr<Component>(clonedComponent));
  }
  return copy;
}

void CloneTree(const SceneObject& original, Transform* parent, RefCloneScope& scope,
               std::vector<std::unique_ptr<SceneObject>>& out) {
  std::unique_ptr<SceneObject> copy = CloneOne(original, scope);
  SceneObject& placed = *copy;
  if (parent) placed.GetTransform().SetParent(parent, false);
  out.push_back(std::move(copy));
  for (const Transform* child : original.GetTransform().Children())
    CloneTree(child->GetOwner(), &placed.GetTransform(), scope, out);
  placed.SetActive(original.ActiveSelf());
}

}  // namespace

std::vector<std::unique_ptr<SceneObject>> ObjectCloner::Clone(const SceneObject& original) {
  std::vector<std::unique_ptr<SceneObject>> out;
  RefCloneScope scope;
  CloneTree(original, nullptr, scope, out);
  // A parent's Ref may target a child copied after it, so this must wait until the whole tree is
  // mapped.
  scope.Apply();
  return out;
}

}  // namespace host
