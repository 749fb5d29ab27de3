#pragma once

#include <vector>

#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class Transform;
}

// The scene objects a manager keeps as its children (stalks, graves): taken in child order; the ones
// destroyed since read null.
using ObjectGroup = std::vector<host::Ref<host::SceneObject>>;

// The children of `parent`, in order.
ObjectGroup ChildObjects(const host::Transform& parent);
// Opens or closes the Interactable of every object of `group` that is still there.
void SetInteractable(const ObjectGroup& group, bool open);
