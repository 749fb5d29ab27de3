#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/autoplay/Aimer.h"
#include "app/autoplay/BotControls.h"
#include "app/autoplay/Goal.h"
#include "app/autoplay/PathFollower.h"
#include "app/autoplay/PlayerNavMesh.h"
#include "host/Ref.h"

namespace host {
class Engine;
class PhysicsWorld;
class SceneObject;
class Transform;
class UiSystem;
}  // namespace host

class Door;

namespace app::autoplay {

// The player as the bot sees it in one frame.
struct PlayerState {
  host::SceneObject* body = nullptr;
  glm::vec3 position{0.0f};             // the feet
  View view;                            // the eye
  glm::vec3 forward{0.0f, 0.0f, 1.0f};  // the eye's exact forward direction
  float eyeHeight = 1.6f;               // of the eye above the feet
  float reach = 2.7f;                   // how far a use reaches, less a margin
  float interactRange = 3.0f;
  bool viewFree = true;  // the look input turns the view now
  BodySize size;
};

// Carries out one goal at a time with the player's controls: walks along the player's navigation
// mesh to where the target can be reached, opening closed doors on the way and working free when
// the body is stuck; turns until the target is under the crosshair; presses the key the goal needs,
// and presses again (a few times at most) when the game did not move on. A goal it cannot carry out
// (no way to the target, a door that will not open, presses that change nothing) ends in a failure
// that says why.
class GoalRunner {
 public:
  GoalRunner(host::Engine& engine, Aimer& aimer);

  // One frame of work on `goal` (a different goal than last frame's starts afresh).
  BotControls Run(const Goal& goal, const PlayerState& player, host::UiSystem* ui);
  // The goal being carried out (its target may be one of the alternatives the planner offered).
  const Goal& Current() const { return goal_; }
  // Why the goal cannot be carried out, once that is known.
  const std::optional<std::string>& Failure() const { return failure_; }
  // The shortest way left to the goal's destination seen so far in this goal, when walking.
  std::optional<float> BestDistanceLeft() const { return bestLeft_; }

 private:
  enum class Phase { Plan, Walk, Aim, OpenDoor, WaitForDoor, Unstick, WaitForCreature, Stand };

  void Begin(const Goal& goal);
  void Fail(std::string why);
  // Whether to press now: `every` seconds after the goal's last press, at most `most` times (then
  // the goal fails: pressing `what` changes nothing).
  bool PressDue(double every, int most, const std::string& what);
  BotControls Use(const PlayerState& player);
  // Walks to the goal's point, or into its target's trigger volume, and stands there.
  BotControls WalkTo(const PlayerState& player);
  BotControls Shoot(const PlayerState& player);
  BotControls Click(host::UiSystem* ui);
  // One frame of walking the planned path; sets `arrived` at its end.
  BotControls Walk(const PlayerState& player, bool& arrived);
  // The closed door across the way to `corner`, if any.
  Door* DoorAhead(const PlayerState& player, const glm::vec3& corner) const;
  // Whether `door`'s leaf lies across the way to `corner`.
  bool Across(const PlayerState& player, const glm::vec3& corner, const Door& door) const;
  BotControls HandleDoor(const PlayerState& player);
  bool PlanUse(const PlayerState& player);
  bool PlanUseOn(const PlayerState& player, PlayerNavMesh& mesh);
  // The creature close in front of the body, if any.
  const host::SceneObject* CreatureAhead(const PlayerState& player) const;
  bool PlanTo(const PlayerState& player, const std::vector<glm::vec3>& destinations, const char* what);
  std::vector<glm::vec3> InsideVolume(const host::SceneObject& volume) const;
  std::string BlockerAhead(const PlayerState& player) const;

  host::Engine& engine_;
  host::PhysicsWorld* physics_;
  // Ways are planned round the creatures where they stand, or, when that finds none, past them
  // (they move, so the body waits for them on the way).
  PlayerNavMesh aroundCreatures_{true};
  PlayerNavMesh pastCreatures_{false};
  PlayerNavMesh* mesh_ = &aroundCreatures_;
  int creatureWaits_ = 0;
  Aimer& aimer_;
  PathFollower follower_;
  Goal goal_;
  Phase phase_ = Phase::Plan;
  std::optional<std::string> failure_;
  std::optional<float> bestLeft_;
  double now_ = 0.0;
  double lastPress_ = -1e9;
  double lastAnyPress_ = -1e9;
  int presses_ = 0;
  bool walkedSinceMark_ = false;
  glm::vec3 doorCorner_{0.0f};
  // Walking: where the body was at the last check, and when.
  glm::vec3 mark_{0.0f};
  double markTime_ = 0.0;
  int stuck_ = 0;
  double unstickUntil_ = 0.0;
  double phaseSince_ = 0.0;
  // Places tried for a use, and where the target was when they were chosen.
  std::vector<glm::vec3> triedSpots_;
  std::vector<host::Ref<host::SceneObject>> unreachable_;  // alternatives found out of reach
  glm::vec3 plannedFor_{0.0f};
  int plans_ = 0;
  std::optional<glm::vec3> aimBlocked_;  // where aiming did not get the target under the crosshair
  int aimStill_ = 0;
  host::Ref<Door> door_;
  int doorPresses_ = 0;
  glm::vec3 walkTarget_{0.0f};
  double plannedAt_ = 0.0;
};

}  // namespace app::autoplay
