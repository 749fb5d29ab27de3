#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Ref.h"
#include "host/SceneObject.h"

namespace app::autoplay {

// What the bot is after now, and how it goes about it.
enum class GoalKind {
  Idle,        // nothing can be done now (the controls are off: a transition, an attack, a fade)
  Use,         // get the target under the crosshair and press interact
  UseItem,     // press the use key: eat what is in hand
  Enter,       // walk into the target's trigger volume
  WalkTo,      // walk to a point
  Wait,        // stand where it is until something happens
  Shoot,       // aim at the target and fire once the shot would hit it
  CloseNote,   // press interact to put the open note away
  ClosePause,  // press escape to leave the pause menu
  Click,       // click the target button of the menu
};

// The side of a plane where the player should stand (for shutting a door from inside), at least
// `margin` from it (clear of the swinging leaf).
struct StandSide {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 0.0f, 1.0f};  // the side it points to
  float margin = 0.0f;

  bool Holds(const glm::vec3& position) const;
};

struct Goal {
  std::string name;  // as reported: "fill the trough", "harvest the wheat (3/10)"
  GoalKind kind = GoalKind::Idle;
  host::Ref<host::SceneObject> target;
  // Objects that serve as well as the target (any stalk of the field, any pig).
  std::vector<host::Ref<host::SceneObject>> alternatives;
  glm::vec3 point{0.0f};      // WalkTo: where to
  float arriveWithin = 0.0f;  // WalkTo: close enough to the point at this distance (0: at it)
  std::optional<StandSide> standSide;

  // Whether `object` is the target or one of its alternatives.
  bool Accepts(const host::SceneObject* object) const;
  // Same goal: the same name, kind and target.
  bool SameAs(const Goal& other) const;
  // Where the target is in the scene, for reports ("" without a target).
  std::string TargetName() const;
};

// An object's place in the scene: the names from its root down, "Pig Pen/Pig 3/Body".
std::string PathOf(const host::SceneObject& object);

}  // namespace app::autoplay
