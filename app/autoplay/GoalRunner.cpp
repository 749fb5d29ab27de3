/*
 * Turns the current goal into key presses and mouse motion, one frame at a time. Run restarts the
 * work when the goal changes and hands it to the method for its kind; Use and WalkTo share the
 * planning in PlanTo and the movement in Walk, which breaks off for doors, creatures and getting
 * unstuck. The phase carries the state from frame to frame, and going back to Plan is the common
 * way to recover. Retries are limited by counters, and the first failure recorded stops all input
 * from then on.
 */
#include "app/autoplay/GoalRunner.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/autoplay/Sight.h"
#include "game/presentation/HUDController.h"
#include "game/world/Door.h"
#include "host/Engine.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsWorld.h"
#include "host/ui/Graphic.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"

namespace app::autoplay {

namespace {

constexpr double kBetweenPresses = 0.2;  // seconds between any two presses, as a player's fingers
constexpr double kSettle = 0.35;         // seconds for the game to answer a press
// Counted per goal, not per second: a goal that has used up its presses fails at the next one due.
constexpr int kMostPresses = 6;
constexpr double kDoorSettle = 0.8;  // a door takes a while to swing
constexpr int kMostDoorPresses = 3;
constexpr double kDoorSwing = 2.0;      // longest wait for an opened door to clear the way
constexpr float kDoorLookAhead = 2.2f;  // a closed door this close across the way is opened
constexpr float kChestHeight = 1.0f;    // rays for doors and obstacles start this high above the feet
constexpr double kStuckCheck = 0.5;     // seconds between checks that the body moves
constexpr float kStuckMove = 0.12f;     // less than this since the last check while walking: stuck
constexpr int kMostStucks = 8;
constexpr double kUnstickTime = 0.7;  // back off for half of it, then step aside
constexpr float kWalkPitch = 5.0f;    // the view while walking: a little below the horizon
constexpr int kMostPlans = 20;
// Three rings of twelve places each, so up to 36 candidates around a target.
constexpr float kStandRadii[] = {0.9f, 1.6f, 2.3f};
constexpr int kStandAngles = 12;
constexpr float kSpotReached = 0.4f;   // a partial way ending this close to a spot reaches it
constexpr double kFollowEvery = 1.0;   // a walk after something that moves is planned again this often
constexpr float kFollowSlack = 2.0f;   // ... when it has moved this far from where the way ends
constexpr double kCreatureWait = 2.5;  // seconds to let a creature in the way walk off
constexpr int kMostCreatureWaits = 12;
constexpr int kMostStillAims = 15;     // frames on the aim point with the target not under the crosshair
constexpr float kAimElsewhere = 0.5f;  // ... then the target is aimed at only this far from there

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

std::string At(const glm::vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

std::string Quoted(const host::SceneObject* object) { return object ? "'" + PathOf(*object) + "'" : "nothing"; }

// Rays hit the collider, which may sit on a child of the door, so the search climbs to the nearest
// ancestor that has a Door.
Door* DoorOf(const host::SceneObject* object) {
  for (const host::Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent())
    if (Door* door = at->GetOwner().GetComponent<Door>()) return door;
  return nullptr;
}

// The message line the HUD shows now (a refusal says why), or "".
std::string ShownMessage() {
  const HUDController* hud = HUDController::instance.Get();
  if (!hud || !hud->showingMessage || !hud->messageText) return {};
  return hud->messageText->DisplayedText();
}

}  // namespace

// The physics service may be missing, so Run checks the pointer before any method that casts rays.
GoalRunner::GoalRunner(host::Engine& engine, Aimer& aimer)
    : engine_(engine), physics_(engine.FindService<host::PhysicsWorld>()), aimer_(aimer) {}

// Clears all that belongs to one goal. The time of the last press of any kind is kept, so the
// first press of a new goal still keeps its distance from the last one of the old goal.
void GoalRunner::Begin(const Goal& goal) {
  goal_ = goal;
  phase_ = Phase::Plan;
  bestLeft_.reset();
  // Far enough in the past that the first press is not held back by the goal's own interval.
  lastPress_ = -1e9;
  presses_ = 0;
  stuck_ = 0;
  triedSpots_.clear();
  plans_ = 0;
  door_ = nullptr;
  doorPresses_ = 0;
  creatureWaits_ = 0;
  aimBlocked_.reset();
  aimStill_ = 0;
  follower_.Clear();
}

// The first reason is kept, since later ones tend to follow from it.
void GoalRunner::Fail(std::string why) {
  if (!failure_) failure_ = std::move(why);
}

// True means that the press is made in this very frame and has been counted, so the caller must
// pass it on. With an interval of 0.35 s, a press at 10.0 s allows the next at 10.35 s.
bool GoalRunner::PressDue(double every, int most, const std::string& what) {
  if (now_ - lastPress_ < every || now_ - lastAnyPress_ < kBetweenPresses) return false;
  // Tested after the interval, so the last allowed press gets its full time to take effect: with
  // six allowed, the failure comes when a seventh would be due.
  if (presses_ >= most) {
    Fail("pressing " + what + " " + std::to_string(presses_) + " times changed nothing" +
         (ShownMessage().empty() ? std::string() : " (the game says \"" + ShownMessage() + "\")"));
    return false;
  }
  lastPress_ = lastAnyPress_ = now_;
  ++presses_;
  return true;
}

BotControls GoalRunner::Run(const Goal& goal, const PlayerState& player, host::UiSystem* ui) {
  now_ = engine_.Time().UnscaledTimeExact();
  // A goal that is merely refreshed keeps its phase, path and counters; only the parts that may
  // move with the world are copied over. Restarting each frame would keep the bot planning
  // forever.
  if (!goal.SameAs(goal_)) {
    Begin(goal);
    unreachable_.clear();
  } else {
    goal_.alternatives = goal.alternatives;
    goal_.point = goal.point;
    goal_.standSide = goal.standSide;
  }
  // After a failure no key is held and no button pressed, whatever goal comes in.
  if (failure_) return {};
  BotControls controls;
  switch (goal_.kind) {
    case GoalKind::Idle:
    case GoalKind::Wait: return controls;
    case GoalKind::ClosePause: controls.escape = PressDue(0.5, kMostPresses, "Esc"); return controls;
    case GoalKind::CloseNote:
      controls.interact = PressDue(kSettle, kMostPresses, "E to put the note away");
      return controls;
    case GoalKind::UseItem: controls.useItem = PressDue(kSettle, kMostPresses, "R to eat"); return controls;
    case GoalKind::Click: return Click(ui);
    case GoalKind::Use:
      // Without physics or a body there is nothing to aim or plan with, so the bot stands still
      // and does not fail.
      if (!physics_ || !player.body) return controls;
      return Use(player);
    case GoalKind::Enter:
    case GoalKind::WalkTo:
      if (!physics_ || !player.body) return controls;
      return WalkTo(player);
    case GoalKind::Shoot:
      if (!physics_) return controls;
      return Shoot(player);
  }
  return controls;
}

// Each frame first tries to see the target from where the player stands, and only walks when that
// fails. So the walk ends as soon as the target comes into view within reach, not at the end of
// the path.
BotControls GoalRunner::Use(const PlayerState& player) {
  host::SceneObject* target = goal_.target.Get();
  if (!target) {
    Fail("the thing to use is gone");
    return {};
  }
  const glm::vec3 eye = player.view.position;
  const bool rightSide = !goal_.standSide || goal_.standSide->Holds(player.position);
  std::optional<glm::vec3> aim;
  // Where aiming came to nothing, it is not tried again until the player is 0.5 m away; otherwise
  // the bot would stop at once in the same useless place.
  const bool blockedHere = aimBlocked_ && Flat(player.position, *aimBlocked_) < kAimElsewhere;
  // The cheap tests come before the rays. The 1.5 m of slack is there because the surface of a
  // large target can be within reach when its centre is not. Doors and unsticking are finished
  // first, so that aiming does not cut them short.
  if (rightSide && !blockedHere && phase_ != Phase::OpenDoor && phase_ != Phase::WaitForDoor &&
      phase_ != Phase::Unstick && glm::length(CentreOf(*target) - eye) < player.reach + 1.5f)
    aim = VisiblePoint(*physics_, eye, *target, goal_, player.reach);
  if (aim) {
    if (phase_ != Phase::Aim) aimStill_ = 0;
    phase_ = Phase::Aim;
    BotControls controls;
    const glm::vec2 angles = AnglesTowards(eye, *aim);
    controls.look = aimer_.MotionTowards(player.view, angles.x, angles.y);
    // This follows the view as it is now, not the point aimed at, so nothing is pressed while the
    // mouse is still turning. An alternative under the crosshair is accepted as well.
    const host::SceneObject* under = UnderCrosshair(*physics_, eye, player.forward, player.interactRange);
    if (goal_.Accepts(under)) {
      aimStill_ = 0;
      // No motion left means that the view is on the point. The sixteenth such frame without the
      // target under the crosshair gives the place up and records it as tried.
      controls.interact = PressDue(kSettle, kMostPresses, "E on " + Quoted(under));
    } else if (controls.look == glm::vec2(0.0f) && ++aimStill_ > kMostStillAims) {
      // On the point and still something else under the crosshair: try from another place.
      aimBlocked_ = player.position;
      triedSpots_.push_back(player.position);
      phase_ = Phase::Plan;
    }
    return controls;
  }
  // The old path no longer fits once the bot has stopped to aim, so a new one is needed.
  if (phase_ == Phase::Aim || phase_ == Phase::Stand) phase_ = Phase::Plan;  // out of sight again
  if (phase_ == Phase::Plan && !PlanUse(player)) return {};
  bool arrived = false;
  BotControls controls = Walk(player, arrived);
  // Arriving without having seen the target rules this place out, and the next frame plans for
  // another.
  if (arrived) {
    triedSpots_.push_back(player.position);
    phase_ = Phase::Plan;
  }
  return controls;
}

// Tries the mesh that keeps clear of creatures first, then the one that leads past them. If
// neither gives a way, it moves on to an alternative target, and fails only when none is left.
// False means that there is no path to walk this frame.
bool GoalRunner::PlanUse(const PlayerState& player) {
  const host::SceneObject& target = *goal_.target;
  if (++plans_ > kMostPlans) {
    Fail("could not get " + Quoted(&target) + " under the crosshair from any place tried near it");
    return false;
  }
  // Compared with the centre at the last plan: a pig that has gone more than 1 m makes the old
  // verdicts on places worthless.
  const glm::vec3 centre = CentreOf(target);
  // A target that has moved since the last plan (a pig) may be seen from the places tried before.
  if (Flat(centre, plannedFor_) > 1.0f) triedSpots_.clear();
  plannedFor_ = centre;
  // The mesh that gave the path stays in mesh_, because Walk needs the same one to follow it.
  for (PlayerNavMesh* mesh : {&aroundCreatures_, &pastCreatures_}) {
    mesh_ = mesh;
    mesh_->Refresh(engine_, *player.body, player.size);
    if (PlanUseOn(player, *mesh_)) return true;
  }

  std::string why = "cannot reach " + Quoted(&target) + " at " + At(centre) + ": no way from " + At(player.position) +
                    " leads to a place within reach of it";
  // This only adds to the message how close the player could have come; it has no effect on the
  // choice of target.
  if (const std::optional<glm::vec3> nearest = mesh_->Nearest(centre, 2.5f)) {
    const host::NavMeshPath closest = mesh_->Path(player.position, *nearest);
    if (!closest.corners.empty()) {
      char off[32];
      std::snprintf(off, sizeof off, "%.1f m", glm::length(closest.corners.back() - centre));
      why += " (the nearest way ends at " + At(closest.corners.back()) + ", " + off +
             " from it, without a clear view of it)";
    }
  }
  if (!triedSpots_.empty()) why = "could not get " + Quoted(&target) + " under the crosshair: " + why;
  // Another object may serve as well (another pig, another stalk): the nearest left.
  unreachable_.emplace_back(goal_.target.Get());
  host::SceneObject* next = nullptr;
  float nearestOther = std::numeric_limits<float>::max();
  for (const auto& other : goal_.alternatives) {
    host::SceneObject* candidate = other.Get();
    // Objects that are gone, and those already given up for this goal, are passed over; without
    // the second test two unreachable pigs would take turns.
    bool excluded = !candidate;
    for (const auto& gone : unreachable_) excluded = excluded || gone.Get() == candidate;
    if (excluded) continue;
    const float distance = Flat(candidate->GetTransform().Position(), player.position);
    if (distance < nearestOther) {
      nearestOther = distance;
      next = candidate;
    }
  }
  // The reason gathered above is dropped and planning starts over for the new target on the next
  // call. The number of plans is not reset, so one limit covers all the targets tried in this way.
  if (next) {
    goal_.target = next;
    triedSpots_.clear();
    phase_ = Phase::Plan;
    return false;
  }
  Fail(why);
  return false;
}

// Works on one mesh and does not record failures itself, so that the caller can try the other mesh
// or another target.
bool GoalRunner::PlanUseOn(const PlayerState& player, PlayerNavMesh& mesh) {
  const host::SceneObject& target = *goal_.target;
  const glm::vec3 centre = CentreOf(target);
  auto sideOk = [&](const glm::vec3& spot) { return !goal_.standSide || goal_.standSide->Holds(spot); };

  // First the plain way: towards the target until it is in reach and in view.
  const std::optional<glm::vec3> nearest = mesh.Nearest(centre, 2.5f);
  // Only while no place has been tried: after that, the straight way could lead back to the place
  // that just failed.
  if (triedSpots_.empty() && nearest && sideOk(*nearest) && PlanTo(player, {*nearest}, "")) return true;

  // Else places around it from which it can be seen.
  std::vector<glm::vec3> spots;
  for (float radius : kStandRadii)
    for (int i = 0; i < kStandAngles; ++i) {
      // Index 3 of 12 gives a quarter turn: sine 1, cosine 0, so the place lies at the full radius
      // along x.
      const float angle = 6.2831853f * static_cast<float>(i) / kStandAngles;
      const glm::vec3 around = centre + radius * glm::vec3(std::sin(angle), 0.0f, std::cos(angle));
      const std::optional<glm::vec3> spot = mesh.Nearest(around, 2.0f);
      // The nearest mesh point can lie well off the one asked for, behind a wall for example; more
      // than 0.6 m away it no longer stands for this place on the ring.
      if (!spot || Flat(*spot, around) > 0.6f || !sideOk(*spot)) continue;
      bool tried = false;
      // A place within 0.5 m of one already tried would most likely show the same view.
      for (const glm::vec3& before : triedSpots_) tried |= Flat(before, *spot) < 0.5f;
      if (tried) continue;
      // The view is checked from where the eyes would be, so the bot walks only to places from
      // which the target should be visible.
      const glm::vec3 eye = *spot + glm::vec3(0.0f, player.eyeHeight, 0.0f);
      if (VisiblePoint(*physics_, eye, target, goal_, player.reach)) spots.push_back(*spot);
    }
  return PlanTo(player, spots, "");
}

// Picks the shortest usable path and starts the walk on it. A failure is recorded only if the
// caller named the destination in what; otherwise false just means that something else can be
// tried.
bool GoalRunner::PlanTo(const PlayerState& player, const std::vector<glm::vec3>& destinations, const char* what) {
  host::NavMeshPath best;
  float bestLength = std::numeric_limits<float>::max();
  for (const glm::vec3& destination : destinations) {
    host::NavMeshPath path = mesh_->Path(player.position, destination);
    if (path.status == host::NavMeshPathStatus::Invalid || path.corners.empty()) continue;
    // A partial path counts only if it ends within 0.4 m of the destination; others would leave
    // the player short of it.
    if (path.status == host::NavMeshPathStatus::Partial && Flat(path.corners.back(), destination) > kSpotReached)
      continue;
    const float length = path.Length();
    if (length < bestLength) {
      bestLength = length;
      best = std::move(path);
    }
  }
  if (best.corners.empty()) {
    if (*what) Fail(std::string("no way from ") + At(player.position) + " to " + what);
    return false;
  }
  // The end of the path, which may differ from the destination asked for; WalkTo measures how far
  // a moving target has strayed from it.
  walkTarget_ = best.corners.back();
  follower_.Start(std::move(best));
  phase_ = Phase::Walk;
  // Movement is measured from here. The flag starts false, so the first interval after a plan
  // cannot count as being stuck.
  mark_ = player.position;
  markTime_ = now_;
  walkedSinceMark_ = false;
  plannedAt_ = now_;
  return true;
}

// Serves both kinds of walking goal. Stand is the resting phase, which only a moving target leaves
// again.
BotControls GoalRunner::WalkTo(const PlayerState& player) {
  const bool follows = goal_.kind == GoalKind::WalkTo && goal_.target;
  if (goal_.kind == GoalKind::WalkTo && goal_.arriveWithin > 0.0f &&
      Flat(player.position, goal_.point) < goal_.arriveWithin)
    phase_ = Phase::Stand;
  // All conditions must hold, or the bot would plan on every frame. With the path ending at z 10
  // and the pig man now at z 13, the 3 m exceed the slack, and a new path follows once the old
  // plan is over a second old.
  if ((phase_ == Phase::Stand || phase_ == Phase::Walk) && follows && now_ - plannedAt_ > kFollowEvery &&
      Flat(goal_.point, walkTarget_) > kFollowSlack && Flat(player.position, goal_.point) >= goal_.arriveWithin)
    phase_ = Phase::Plan;
  if (phase_ == Phase::Stand) return {};
  if (phase_ == Phase::Plan) {
    bool planned = false;
    std::string what;
    // Only the second mesh gets the description, so having no way around the creatures is not yet
    // a failure.
    for (PlayerNavMesh* mesh : {&aroundCreatures_, &pastCreatures_}) {
      mesh_ = mesh;
      mesh_->Refresh(engine_, *player.body, player.size);
      std::vector<glm::vec3> destinations;
      if (goal_.kind == GoalKind::Enter) {
        if (goal_.target) destinations = InsideVolume(*goal_.target);
        what = "inside " + Quoted(goal_.target.Get());
      } else {
        if (auto onMesh = mesh_->Nearest(goal_.point, 3.0f)) destinations.push_back(*onMesh);
        what = At(goal_.point) + (goal_.target ? " by " + Quoted(goal_.target.Get()) : std::string());
      }
      if ((planned = PlanTo(player, destinations, mesh == &pastCreatures_ ? what.c_str() : ""))) break;
    }
    if (!planned) return {};
  }
  bool arrived = false;
  BotControls controls = Walk(player, arrived);
  if (arrived) phase_ = Phase::Stand;
  return controls;
}

// Needs a path started by PlanTo and the mesh it was made on. The special phases are dealt with
// before the path is followed, and arrived is set only when the follower reports the end; a frame
// without input is otherwise just a pause.
BotControls GoalRunner::Walk(const PlayerState& player, bool& arrived) {
  if (phase_ == Phase::OpenDoor || phase_ == Phase::WaitForDoor) return HandleDoor(player);
  BotControls controls;
  if (phase_ == Phase::WaitForCreature) {
    // The creature may have moved by now, so the way is looked for anew instead of resuming the
    // old one.
    if (now_ >= unstickUntil_) phase_ = Phase::Plan;
    return controls;
  }
  if (phase_ == Phase::Unstick) {
    if (now_ >= unstickUntil_) {
      phase_ = Phase::Plan;
      return controls;
    }
    // Of the 0.7 s, the first 0.35 s go backwards and the rest sideways. The side follows from
    // whether stuck_ is odd, so repeated attempts alternate between left and right.
    if (now_ < unstickUntil_ - kUnstickTime / 2) {
      controls.back = true;
    } else {
      (stuck_ % 2 ? controls.left : controls.right) = true;
    }
    return controls;
  }
  const PathFollower::Step step = follower_.Advance(player.position, player.view.yaw, *mesh_);
  if (step.arrived) {
    arrived = true;
    return controls;
  }
  const float left = follower_.Remaining(player.position);
  if (!bestLeft_ || left < *bestLeft_) bestLeft_ = left;

  // Checked before the test for being stuck, so a shut door is opened and not mistaken for an
  // obstacle.
  if (Door* door = DoorAhead(player, step.towards)) {
    if (!door->canOpen) {
      Fail(Quoted(&door->GetOwner()) + " is in the way at " + At(door->GetTransform().Position()) +
           " and does not open");
      return controls;
    }
    door_ = door;
    // Kept because HandleDoor later has to know which way the leaf must clear.
    doorCorner_ = step.towards;
    doorPresses_ = 0;
    phase_ = Phase::OpenDoor;
    phaseSince_ = now_;
    return HandleDoor(player);
  }

  // Moving less than 0.12 m in an interval of at least 0.5 s counts as stuck, but only if the bot
  // meant to walk in every frame of it; turning on the spot does not.
  if (now_ - markTime_ >= kStuckCheck) {
    if (walkedSinceMark_ && Flat(player.position, mark_) < kStuckMove) {
      if (const host::SceneObject* creature = CreatureAhead(player)) {
        // A creature in the way: it may walk off; wait a little, then find the way again.
        if (++creatureWaits_ > kMostCreatureWaits) {
          Fail(Quoted(creature) + " stands in the way at " + At(creature->GetTransform().Position()) +
               " and does not move");
          return controls;
        }
        // Waiting, or stepping aside (a pig that faces the player turns with it, and may open a gap).
        phase_ = creatureWaits_ % 2 ? Phase::WaitForCreature : Phase::Unstick;
        unstickUntil_ = now_ + (creatureWaits_ % 2 ? kCreatureWait : kUnstickTime);
        // Only sidesteps count, which makes the next one go to the other side.
        stuck_ += creatureWaits_ % 2 ? 0 : 1;
        mark_ = player.position;
        markTime_ = now_;
        return controls;
      }
      // Creatures are ruled out here, so something fixed is in the way; the ninth time ends the
      // goal.
      if (++stuck_ > kMostStucks) {
        Fail("stuck at " + At(player.position) + " on the way to " + At(follower_.Destination()) + ", against " +
             BlockerAhead(player));
        return controls;
      }
      phase_ = Phase::Unstick;
      unstickUntil_ = now_ + kUnstickTime;
    }
    mark_ = player.position;
    markTime_ = now_;
    walkedSinceMark_ = true;
  }
  controls.forward = step.walk;
  controls.sprint = step.sprint;
  // A single frame without walking clears the flag until the next interval begins.
  walkedSinceMark_ = walkedSinceMark_ && step.walk;
  controls.look = aimer_.MotionTowards(player.view, step.yaw, kWalkPitch);
  return controls;
}

// Goes from OpenDoor to WaitForDoor and back to Walk. The path is kept throughout, so the walk
// goes on where it stopped.
BotControls GoalRunner::HandleDoor(const PlayerState& player) {
  BotControls controls;
  Door* door = door_.Get();
  if (!door) {
    phase_ = Phase::Walk;
    return controls;
  }
  if (phase_ == Phase::WaitForDoor) {
    // Goes on as soon as the leaf no longer crosses the way, or after 2 s even if it does; Walk's
    // own checks then take over.
    if (!Across(player, doorCorner_, *door) || now_ - phaseSince_ > kDoorSwing) {
      phase_ = Phase::Walk;
      door_ = nullptr;
    }
    return controls;
  }
  // Reached by the bot's press or because the door was opened otherwise; either way the leaf still
  // needs time to swing.
  if (door->isOpen) {
    phase_ = Phase::WaitForDoor;
    phaseSince_ = now_;
    return controls;
  }
  host::SceneObject& leaf = door->GetOwner();
  // A goal made for this door alone, since the one being run may be about something beyond it.
  Goal opening;
  opening.target = &leaf;
  const glm::vec3 eye = player.view.position;
  // If no point of the leaf is visible, turning to its centre may still bring it under the
  // crosshair.
  const glm::vec3 aim = VisiblePoint(*physics_, eye, leaf, opening, player.interactRange).value_or(CentreOf(leaf));
  const glm::vec2 angles = AnglesTowards(eye, aim);
  controls.look = aimer_.MotionTowards(player.view, angles.x, angles.y);
  if (UnderCrosshair(*physics_, eye, player.forward, player.interactRange) == &leaf &&
      now_ - lastAnyPress_ >= kDoorSettle) {
    // Doors have their own count, so opening one does not use up the presses of the goal itself.
    // The message on screen, such as a refusal, goes into the reason.
    if (doorPresses_ >= kMostDoorPresses) {
      const std::string said = ShownMessage();
      Fail(Quoted(&leaf) + " stays shut across the way" + (said.empty() ? std::string() : ": \"" + said + "\""));
      return controls;
    }
    ++doorPresses_;
    lastAnyPress_ = now_;
    controls.interact = true;
  }
  return controls;
}

// Looks along the ground direction to the next corner, at most 2.2 m and at most 0.5 m past that
// corner: with the corner 1 m off, the ray is 1.5 m long. A door beyond the turn is thus left
// alone. Open doors do not count.
Door* GoalRunner::DoorAhead(const PlayerState& player, const glm::vec3& corner) const {
  glm::vec3 way = corner - player.position;
  way.y = 0.0f;
  const float distance = glm::length(way);
  if (distance < 1e-3f) return nullptr;
  const glm::vec3 chest = player.position + glm::vec3(0.0f, kChestHeight, 0.0f);
  const auto hit =
      physics_->Raycast(chest, way / distance, std::min(kDoorLookAhead, distance + 0.5f), host::LayerMask::All());
  if (!hit) return nullptr;
  Door* door = DoorOf(hit->object.Get());
  return door && !door->isOpen ? door : nullptr;
}

// The same ray as in DoorAhead, but it asks for this one door and takes it open or shut, since a
// swinging leaf can block the way while it counts as open.
bool GoalRunner::Across(const PlayerState& player, const glm::vec3& corner, const Door& door) const {
  glm::vec3 way = corner - player.position;
  way.y = 0.0f;
  const float distance = glm::length(way);
  if (distance < 1e-3f) return false;
  const glm::vec3 chest = player.position + glm::vec3(0.0f, kChestHeight, 0.0f);
  const auto hit =
      physics_->Raycast(chest, way / distance, std::min(kDoorLookAhead, distance + 0.5f), host::LayerMask::All());
  return hit && DoorOf(hit->object.Get()) == &door;
}

// Probes a sphere in front of the body: with a radius of 0.35 m its centre is 0.75 m ahead and it
// reaches to 1.35 m. Anything with a navigation agent on it or on an ancestor is a creature.
const host::SceneObject* GoalRunner::CreatureAhead(const PlayerState& player) const {
  glm::vec3 forward = player.forward;
  forward.y = 0.0f;
  // Looking straight up or down leaves no flat direction, and normalising it would give NaN.
  if (glm::length(forward) < 1e-3f) return nullptr;
  const glm::vec3 probe =
      player.position + glm::normalize(forward) * (player.size.radius + 0.4f) + glm::vec3(0.0f, 0.5f, 0.0f);
  for (const host::Collider* collider : physics_->OverlapSphere(probe, 0.6f))
    for (const host::Transform* at = &collider->GetTransform(); at; at = at->Parent())
      if (at->GetOwner().GetComponent<host::NavMeshAgent>()) return &at->GetOwner();
  return nullptr;
}

std::string GoalRunner::BlockerAhead(const PlayerState& player) const {
  const glm::vec3 chest = player.position + glm::vec3(0.0f, kChestHeight, 0.0f);
  glm::vec3 forward = player.forward;
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-3f) return "nothing in view";
  const auto hit = physics_->Raycast(chest, glm::normalize(forward), 1.2f, host::LayerMask::All());
  return hit ? Quoted(hit->object.Get()) : "nothing in front (something low or to the side)";
}

// Gives places on the mesh that are truly inside the first enabled trigger collider, from a grid
// of five by five points. The result is empty without such a collider, and PlanTo then finds no
// way.
std::vector<glm::vec3> GoalRunner::InsideVolume(const host::SceneObject& volume) const {
  const host::Collider* trigger = nullptr;
  for (const host::Collider* collider : volume.GetComponents<host::Collider>())
    if (collider->Enabled() && collider->IsTrigger()) {
      trigger = collider;
      break;
    }
  std::vector<glm::vec3> inside;
  if (!trigger) return inside;
  const host::ColliderShape shape = trigger->WorldShape();
  // Other shapes are treated as a cube with their radius as half size.
  const glm::vec3 half = shape.kind == host::ColliderShape::Kind::Box ? shape.halfExtents : glm::vec3(shape.radius);
  const float fractions[] = {0.0f, -0.3f, 0.3f, -0.6f, 0.6f};
  for (float fx : fractions)
    for (float fz : fractions) {
      // Halfway between the centre and the bottom, nearer to the ground where the mesh should be.
      const glm::vec3 local(fx * half.x, -0.5f * half.y, fz * half.z);
      const glm::vec3 point = shape.position + shape.rotation * local;
      const std::optional<glm::vec3> onMesh = mesh_->Nearest(point, half.y + 1.0f);
      if (!onMesh) continue;
      // The mesh point may have slid out of the volume, so it is turned back into the volume's own
      // axes and must lie 0.2 m inside its sides: with a half width of 1.0, x has to stay within
      // 0.8.
      const glm::vec3 back = glm::inverse(shape.rotation) * (*onMesh - shape.position);
      if (std::abs(back.x) < half.x - 0.2f && std::abs(back.z) < half.z - 0.2f) inside.push_back(*onMesh);
    }
  return inside;
}

// Keeps turning towards the target's centre every frame and fires only when the shot along the
// present view would strike it.
BotControls GoalRunner::Shoot(const PlayerState& player) {
  BotControls controls;
  host::SceneObject* target = goal_.target.Get();
  if (!target) return controls;
  const glm::vec3 eye = player.view.position;
  const glm::vec2 angles = AnglesTowards(eye, CentreOf(*target));
  controls.look = aimer_.MotionTowards(player.view, angles.x, angles.y);
  // The ray sees only the target's layer, so objects on other layers neither stop it nor count as
  // a hit.
  const auto hit = physics_->Raycast(eye, player.forward, std::numeric_limits<float>::infinity(),
                                     host::LayerMask::Only(target->layer));
  const host::SceneObject* struck = hit ? hit->object.Get() : nullptr;
  if (struck && (struck == target || struck->GetTransform().IsChildOf(target->GetTransform())))
    controls.fire = PressDue(0.3, 20, "fire at " + Quoted(target));
  return controls;
}

// Finds the button's area from what the UI draws, then clicks a point of it where the button
// itself is on top.
BotControls GoalRunner::Click(host::UiSystem* ui) {
  BotControls controls;
  host::SceneObject* button = goal_.target.Get();
  if (!button || !ui) {
    Fail("the menu has no button to " + goal_.name);
    return controls;
  }
  // Starting from inverted extremes lets the first corner set both. Corners from (100, 40) to
  // (300, 80) give a middle of (200, 60).
  glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  bool found = false;
  for (const host::UiDrawItem& item : ui->DrawList()) {
    if (!item.graphic || &item.graphic->GetOwner() != button) continue;
    for (const glm::vec3& corner : item.corners) {
      low = glm::min(low, glm::vec2(corner));
      high = glm::max(high, glm::vec2(corner));
    }
    found = true;
  }
  if (!found) {
    Fail(Quoted(button) + " is not on screen");
    return controls;
  }
  // The middle of the button, or another point of it when something lies over the middle.
  const glm::vec2 tries[] = {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.7f}};
  std::optional<glm::vec2> point;
  const host::SceneObject* cover = nullptr;
  for (const glm::vec2& at : tries) {
    const glm::vec2 candidate = low + (high - low) * at;
    const std::vector<host::UiHit> hits = ui->Raycast(candidate);
    const host::SceneObject* top = hits.empty() ? nullptr : hits.front().object;
    // A child of the button, such as its label, may be the topmost hit and still counts as the
    // button.
    if (top && (top == button || top->GetTransform().IsChildOf(button->GetTransform()))) {
      point = candidate;
      break;
    }
    // The first thing found over the button is kept for the message.
    if (!cover) cover = top;
  }
  if (!point) {
    Fail(Quoted(button) + " is covered by " + Quoted(cover));
    return controls;
  }
  // A menu gets a full second to react before the click is repeated.
  if (PressDue(1.0, kMostPresses, "the left button on " + Quoted(button))) controls.click = point;
  return controls;
}

}  // namespace app::autoplay
