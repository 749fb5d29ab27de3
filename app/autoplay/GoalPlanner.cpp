/*
 * Turns the game's state into one goal per frame. Next first tells the menu from the game scene;
 * in the game, screens and notes that take over the controls are dealt with before any chore. An
 * ordinary day then falls through Chores, Dinner and Bedtime, each giving nothing when it has no
 * work left, while the last night runs through LastNight alone. Nearly everything is read afresh
 * on each call; what is remembered between calls is the letters read, the open note's time, the
 * ending seen, and whether a game was ever started.
 */
#include "app/autoplay/GoalPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/autoplay/FarmIndex.h"
#include "app/autoplay/Sight.h"
#include "game/creatures/PenScare.h"
#include "game/creatures/PigAI.h"
#include "game/creatures/PigGore.h"
#include "game/creatures/PigManAI.h"
#include "game/creatures/PigmanAwakener.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/PlayerBed.h"
#include "game/player/Bread.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/player/LanternPickup.h"
#include "game/player/Movement.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/Mailbox.h"
#include "game/presentation/NotesController.h"
#include "game/world/Door.h"
#include "game/world/GraveManager.h"
#include "game/world/GravePile.h"
#include "game/world/PigTrough.h"
#include "game/world/Stew.h"
#include "game/world/Treasure.h"
#include "game/world/WheatManager.h"
#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/ui/Button.h"

namespace app::autoplay {

namespace {

// Seconds a letter stays open before it is put away.
constexpr double kReadingTime = 1.5;
// How far beyond the gate's trigger volume the way out of the farm ends, in metres.
constexpr float kBeyondTheGate = 4.0f;

// The Interactable on `object` when the object can be used now.
Interactable* Usable(const host::SceneObject* object) {
  // The index also holds inactive objects, and references can outlive what they point to, so both
  // are ruled out before the component is looked at.
  if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return nullptr;
  Interactable* interactable = object->GetComponent<Interactable>();
  return interactable && interactable->Enabled() && interactable->canInteract ? interactable : nullptr;
}

// Height is left out, so pivots at different heights on the same spot count as equally near.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

Goal UseGoal(std::string name, host::SceneObject* target) {
  Goal goal;
  goal.name = std::move(name);
  goal.kind = GoalKind::Use;
  goal.target = target;
  return goal;
}

Goal Simple(std::string name, GoalKind kind) {
  Goal goal;
  goal.name = std::move(name);
  goal.kind = kind;
  return goal;
}

// One of `choices` for a goal served by any of them: the current target while it still serves (so
// that the bot does not turn from stalk to stalk as it walks), else the nearest.
Goal AnyOf(std::string name, const std::vector<host::SceneObject*>& choices, const Goal& current,
           const glm::vec3& from) {
  // With no choices the target stays null; the callers here check that the list is not empty
  // first.
  Goal goal = UseGoal(std::move(name), nullptr);
  host::SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (host::SceneObject* choice : choices) {
    goal.alternatives.emplace_back(choice);
    // A distance of -1 is below any real one, so a stalk 0.5 m away cannot displace the current
    // target 6 m away.
    if (choice == current.target.Get()) {
      best = choice;
      bestDistance = -1.0f;
    }
    const float distance = Flat(choice->GetTransform().Position(), from);
    if (distance < bestDistance) {
      best = choice;
      bestDistance = distance;
    }
  }
  goal.target = best;
  return goal;
}

// The id counts only while an item is actually held.
bool ItemInHand(int id) {
  const ItemManager* items = ItemManager::instance.Get();
  return items && items->currentItem && items->currentItemId == id;
}

}  // namespace

GoalPlanner::GoalPlanner(int ending) : wanted_(ending) {}

Goal GoalPlanner::Next(host::Engine& engine, const FarmIndex& farm, const Goal& current) {
  // Either button marks the scene as the menu, so this test has to come before the one for the
  // player, whose absence would otherwise read as a scene still loading.
  if (farm.startButton || farm.quitButton) {
    day_ = 0;
    return Menu(farm);
  }
  if (!farm.player) return Simple("wait for the scene", GoalKind::Idle);
  // From here on, a main menu means the game is over: Menu then presses Quit instead of Start.
  startedGame_ = true;
  playerAt_ = farm.player->GetTransform().Position();
  day_ = DayManager::instance ? DayManager::instance->currentDay : 0;
  return InGame(engine, farm, current);
}

Goal GoalPlanner::Menu(const FarmIndex& farm) {
  if (!startedGame_) {
    // A saved game is there: Start asks first, and the bot starts afresh.
    if (farm.confirmNewGameButton && farm.confirmNewGameButton->GetOwner().ActiveInHierarchy()) {
      Goal goal = Simple("start a new game over the saved one", GoalKind::Click);
      goal.target = &farm.confirmNewGameButton->GetOwner();
      return goal;
    }
    Goal goal = Simple("press Start", GoalKind::Click);
    if (farm.startButton) goal.target = &farm.startButton->GetOwner();
    return goal;
  }
  // This is reached only after a game has been played. Coming back without an ending, or with the
  // other one, is recorded as a problem, but Quit is pressed in each case.
  if (!ending_) {
    problem_ = "the main menu came back, but no ending was shown";
  } else if (*ending_ != wanted_) {
    problem_ = "the game ended with ending " + std::to_string(*ending_) + ", not ending " + std::to_string(wanted_);
  }
  Goal goal = Simple("press Quit", GoalKind::Click);
  if (farm.quitButton) goal.target = &farm.quitButton->GetOwner();
  return goal;
}

// The order matters: an ending outranks the pause menu, which outranks an open note, and all three
// come before the check for enabled movement, so that the bot can close a screen while the
// controls are off.
Goal GoalPlanner::InGame(const host::Engine& engine, const FarmIndex& farm, const Goal& current) {
  if (const HUDController* hud = HUDController::instance.Get()) {
    // The ending is stored rather than tested again later, because Menu needs it after the game
    // scene and its HUD are gone.
    if (hud->endScreen && hud->endScreen->ActiveInHierarchy()) ending_ = 1;
    if (hud->endScreen2 && hud->endScreen2->ActiveInHierarchy()) ending_ = 2;
    if (ending_) return Simple("watch the ending", GoalKind::Idle);
    if (hud->pauseMenuOpen) return Simple("close the pause menu", GoalKind::ClosePause);
  }
  if (const NotesController* notes = NotesController::instance.Get(); notes && notes->readingNote) {
    const double now = engine.Time().UnscaledTimeExact();
    // Only the first frame of an open note takes this branch, so the time is stamped once and the
    // letter is recorded once.
    if (!noteOpen_) {
      noteOpen_ = true;
      noteOpenedAt_ = now;
      // The note itself does not tell which object it came from; the target of the Use goal in
      // progress is taken to be the letter.
      if (current.kind == GoalKind::Use && current.target) lettersRead_.push_back(current.target);
    }
    // Both conditions are needed: a note opened at 10.0 s is put away at 11.5 s at the earliest,
    // and later if the game does not allow leaving it yet.
    if (notes->canExitNote && now - noteOpenedAt_ >= kReadingTime)
      return Simple("put the letter away", GoalKind::CloseNote);
    return Simple("read the letter", GoalKind::Wait);
  }
  // Without this reset the next letter would be neither timed nor recorded as read.
  noteOpen_ = false;
  const Movement* movement = Movement::instance.Get();
  if (!movement || !movement->movementEnabled) return Simple("wait for the controls", GoalKind::Idle);
  const ObjectiveManager* objectives = ObjectiveManager::instance.Get();
  if (!objectives) return Simple("wait for the scene", GoalKind::Idle);
  // The last night has its own chain of objectives; the day's chores, dinner and bed are not
  // considered then.
  if (objectives->finalDayObjectives) {
    if (auto goal = LastNight(farm)) return *goal;
  } else {
    if (auto goal = Chores(farm, current)) return *goal;
    if (auto goal = Dinner(farm)) return *goal;
    if (auto goal = Bedtime(farm)) return *goal;
  }
  return Simple("wait", GoalKind::Wait);
}

// Relies on the caller having checked that ObjectiveManager has an instance, as Dinner, Bedtime
// and LastNight do. The chores are tried in a fixed order, and one that is required but has
// nothing to act on yet falls through to the next instead of blocking the day.
std::optional<Goal> GoalPlanner::Chores(const FarmIndex& farm, const Goal& current) {
  const ObjectiveManager& objectives = *ObjectiveManager::instance;
  if (objectives.eatBreakfast && !objectives.ateBreakfast) {
    // Bread already in hand is eaten before another look at the loaf, or the bot would go on
    // trying to take it.
    if (ItemInHand(0)) return Simple("eat the bread", GoalKind::UseItem);
    if (farm.bread) return UseGoal("take the bread", &farm.bread->GetOwner());
  }
  // A letter can stay usable after it has been read, so it is also checked against those already
  // recorded; otherwise the bot would keep returning to the same one.
  if (const Mailbox* mailbox = Mailbox::instance.Get()) {
    for (const auto& letter : mailbox->letters) {
      if (!Usable(letter.Get())) continue;
      bool read = false;
      for (const auto& done : lettersRead_) read |= done.Get() == letter.Get();
      if (!read) return UseGoal("read the letter", letter.Get());
    }
  }
  if (objectives.visitFamily && !objectives.visitedFamily) {
    if (const GraveManager* graves = GraveManager::instance.Get()) {
      // Graves that can still be used come first; the graveyard's own collider becomes the goal
      // only when none is left.
      std::vector<host::SceneObject*> open;
      for (const auto& grave : graves->graveObjects)
        if (Usable(grave.Get())) open.push_back(grave.Get());
      if (!open.empty()) return AnyOf("visit the family's graves", open, current, playerAt_);
      if (graves->graveyardCollider && graves->graveyardCollider->Enabled()) {
        Goal goal = Simple("walk into the dug-up graveyard", GoalKind::Enter);
        goal.target = &graves->GetOwner();
        return goal;
      }
      // Otherwise the visit is counted a little after walking in: on to the other chores.
    }
  }
  // Armed means active and not yet triggered. Both the slaughter and the feeding chore fall back
  // on it when they find nothing to use.
  const bool penScareArmed =
      farm.penScare && farm.penScare->GetOwner().ActiveInHierarchy() && !farm.penScare->triggered;
  // The pig first: one standing in the pen's way in is out of it then.
  if (objectives.slaughterPig && !objectives.slaughteredPig) {
    // A pig that stares at the player stands where it is all day (in the pen's way in, maybe): that
    // one goes first.
    std::vector<host::SceneObject*> pigs, staring;
    for (const auto& pig : farm.pigs) {
      if (!pig || pig->IsDestroyed() || !pig->ActiveInHierarchy()) continue;
      // The Interactable may sit on a child of the tagged pig, so the goal aims at the object that
      // carries it and not at the pig's root.
      Interactable* body = pig->GetComponentInChildren<Interactable>();
      if (!body || !body->canInteract) continue;
      pigs.push_back(&body->GetOwner());
      if (const PigAI* ai = pig->GetComponent<PigAI>(); ai && ai->theChosenOne && ai->activated)
        staring.push_back(&body->GetOwner());
    }
    // The list is narrowed only when the staring pigs are some but not all of them: with one of
    // three staring, that one becomes the sole choice.
    if (!staring.empty() && staring.size() < pigs.size()) pigs = staring;
    if (!pigs.empty()) return AnyOf("slaughter a pig", pigs, current, playerAt_);
    if (penScareArmed) {
      Goal goal = Simple("walk into the empty pen", GoalKind::Enter);
      goal.target = &farm.penScare->GetOwner();
      return goal;
    }
  }
  // The trough is offered only while it can be used; if it cannot and the pen is armed, walking
  // into the pen is what moves the day on.
  if (objectives.feedPigs && !objectives.fedPigs) {
    if (farm.trough && Usable(&farm.trough->GetOwner())) return UseGoal("fill the trough", &farm.trough->GetOwner());
    if (penScareArmed) {
      Goal goal = Simple("walk into the empty pen", GoalKind::Enter);
      goal.target = &farm.penScare->GetOwner();
      return goal;
    }
  }
  // A wheat target below 1 means that the day asks for no wheat.
  if (objectives.wheatTarget >= 1 && objectives.wheatCollected < objectives.wheatTarget && WheatManager::instance) {
    std::vector<host::SceneObject*> stalks;
    for (const auto& stalk : WheatManager::instance->wheatObjects)
      if (Usable(stalk.Get())) stalks.push_back(stalk.Get());
    // The count is part of the goal's name, so going from 3/10 to 4/10 makes a new goal under
    // SameAs, and the runner starts its press and plan limits afresh for every stalk.
    const std::string name = "harvest the wheat (" + std::to_string(objectives.wheatCollected) + "/" +
                             std::to_string(objectives.wheatTarget) + ")";
    if (!stalks.empty()) return AnyOf(name, stalks, current, playerAt_);
  }
  return std::nullopt;
}

std::optional<Goal> GoalPlanner::Dinner(const FarmIndex& farm) {
  const ObjectiveManager& objectives = *ObjectiveManager::instance;
  // Dinner waits for the day's other objectives, so this gives nothing while a chore is open, even
  // if Chores found no way to work on it.
  if (!objectives.eatDinner || objectives.ateDinner || !objectives.DayObjectivesDone()) return std::nullopt;
  if (ItemInHand(1)) return Simple("eat the stew", GoalKind::UseItem);
  if (const PigGore* pile = PigGore::instance.Get(); pile && pile->activated && pile->GetOwner().ActiveInHierarchy()) {
    // With the carcasses about there is no meat for the stew: trying the pot turns the pile into dinner.
    if (pile->interactable && pile->interactable->interactId == 1 && pile->interactable->canInteract)
      return UseGoal("eat from the carcass pile", &pile->GetOwner());
    if (farm.stew) return UseGoal("try to cook the stew", &farm.stew->GetOwner());
    return std::nullopt;
  }
  if (!farm.stew) return std::nullopt;
  // The pot's interactId tells the two steps apart: 1 offers the finished stew, anything else is
  // cooking. While it cannot be used the bot waits, and does not move on to bed.
  const Interactable* pot = farm.stew->interactable.Get();
  if (pot && pot->canInteract)
    return UseGoal(pot->interactId == 1 ? "take the stew" : "cook the stew", &farm.stew->GetOwner());
  return Simple("wait for the stew", GoalKind::Wait);
}

std::optional<Goal> GoalPlanner::Bedtime(const FarmIndex& farm) {
  const ObjectiveManager& objectives = *ObjectiveManager::instance;
  // The bed comes only when everything is done, dinner included where the day asks for one.
  if (!objectives.ObjectivesDone() || !farm.bed) return std::nullopt;
  host::SceneObject& bed = farm.bed->GetOwner();
  const Door* door = farm.bed->farmhouseDoor.Get();
  // An open farmhouse door has to be shut from the inside first, so this works out the plane of
  // the closed door and how far from it the player must stand.
  if (door && door->isOpen) {
    // The side of the shut door that the bed is on: the normal of the door's closed leaf.
    const host::Transform& hinge = door->GetTransform();
    // The closed angle is relative to the hinge's parent, so the parent's rotation is applied on
    // top. The hinge's own rotation is no use here, since the door stands open.
    const glm::quat parent = hinge.Parent() ? hinge.Parent()->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 normal = parent * host::EulerToQuat({0.0f, door->closedAngle, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    // The normal may point either way; a bed at -2 along it flips it, so that the positive side is
    // always the one with the bed.
    if (glm::dot(bed.GetTransform().Position() - hinge.Position(), normal) < 0.0f) normal = -normal;
    // Far enough in that the closing leaf sweeps past the body, not through it.
    float leaf = 0.0f;
    // The reach of the leaf is bounded by the distance from the hinge to a collider's centre plus
    // that collider's half diagonal. A centre 0.5 m out with half extents 0.5 by 0.05 gives about
    // 1.0 m.
    for (const host::Collider* collider : SolidCollidersOf(door->GetOwner())) {
      const host::ColliderShape shape = collider->WorldShape();
      const glm::vec3 offset = shape.position - hinge.Position();
      leaf = std::max(leaf, glm::length(glm::vec2(offset.x, offset.z)) +
                                glm::length(glm::vec2(shape.halfExtents.x, shape.halfExtents.z)));
    }
    // Used when the player has no character controller to ask.
    float radius = 0.35f;
    if (const auto* body = farm.player ? farm.player->GetComponent<host::CharacterController>() : nullptr)
      radius = body->radius;
    // With a leaf of 1.0 m and a radius of 0.35 m, the player must stand more than 1.35 m inside.
    const StandSide inside{hinge.Position(), normal, leaf + radius};
    // Until the player is that far in, the bed is the goal and draws the bot through the doorway;
    // after that the goal turns to the door, with the stand side keeping it indoors.
    if (inside.Holds(playerAt_)) {
      Goal goal = UseGoal("shut the farmhouse door", &door->GetOwner());
      goal.standSide = inside;
      return goal;
    }
    return UseGoal("go to bed", &bed);
  }
  return UseGoal("sleep", &bed);
}

// The steps run in order: lantern, handgun (second ending only), noise, gate, road, pig man. Each
// is skipped once its own flag or object shows that it is done, so the night resumes at the right
// step on any frame.
std::optional<Goal> GoalPlanner::LastNight(const FarmIndex& farm) {
  const ObjectiveManager& objectives = *ObjectiveManager::instance;
  if (const LanternPickup* lantern = LanternPickup::instance.Get(); lantern && !lantern->pickedUpLantern)
    return UseGoal("take the lantern", &lantern->GetOwner());
  // The handgun takes two goals: while the dug object is inactive the bot digs, and once it is
  // active the weapon itself is the target.
  if (wanted_ == 2 && farm.treasure && ItemManager::instance && !ItemManager::instance->hasGlock) {
    if (farm.treasure->dug && !farm.treasure->dug->ActiveSelf())
      return UseGoal("dig up the treasure", &farm.treasure->GetOwner());
    if (farm.treasure->glock) return UseGoal("take the handgun", farm.treasure->glock.Get());
  }
  if (!objectives.investigateNoise) {
    if (farm.familyPile && farm.familyPile->GetOwner().ActiveInHierarchy())
      return UseGoal("investigate the noise", &farm.familyPile->GetOwner());
    return Simple("listen for the noise", GoalKind::Wait);
  }
  if (!objectives.farmGateOpened) {
    // An open gate does not yet set farmGateOpened, so the walk through the trigger volume follows
    // while that flag is still false.
    if (farm.farmGate && !farm.farmGate->isOpen) return UseGoal("open the farm gate", &farm.farmGate->GetOwner());
    if (farm.awakener && farm.awakener->thisCollider && farm.farmGate) {
      // Through the gate's trigger volume and out on the road side.
      const glm::vec3 volume = farm.awakener->thisCollider->WorldShape().position;
      // The way out runs from the gate's pivot to the centre of the volume, flattened. A gate at
      // (10, 0, 3) and a volume at (10, 1, 5) give the direction (0, 0, 1) and a goal at (10, 0,
      // 9).
      glm::vec3 out = volume - farm.farmGate->GetTransform().Position();
      out.y = 0.0f;
      Goal goal = Simple("leave the farm", GoalKind::WalkTo);
      const float length = glm::length(out);
      // If the two positions coincide there is no direction to normalise, and dividing would give
      // NaN, so a fixed one stands in.
      goal.point = volume + (length > 1e-3f ? out / length : glm::vec3(0.0f, 0.0f, 1.0f)) * kBeyondTheGate;
      // The volume's centre may hang above the ground; the gate's height gives a point nearer to
      // where the player can walk.
      goal.point.y = farm.farmGate->GetTransform().Position().y;
      return goal;
    }
    return std::nullopt;
  }
  const PigManAI* pigMan = farm.pigMan.Get();
  if (!pigMan) return std::nullopt;
  // For the first ending the bot lets itself be caught, so it needs neither weapon nor waiting.
  if (wanted_ == 1) {
    if (pigMan->hasAttacked) return Simple("caught", GoalKind::Idle);
    // Towards the pig man, until it is close enough to reach the player.
    Goal goal = Simple("walk down the road", GoalKind::WalkTo);
    // The point is refreshed each frame, and having a target as well tells the runner that the
    // destination moves and the way may have to be planned again.
    goal.target = &pigMan->GetOwner();
    goal.point = pigMan->GetTransform().Position();
    goal.arriveWithin = pigMan->attackRange;
    return goal;
  }
  if (pigMan->killedPigman) return Simple("watch the pig man fall", GoalKind::Idle);
  // Firing starts only when the pig man is awake and the weapon is the item in hand; until then
  // the bot stands still.
  if (!pigMan->awakened || !ItemInHand(3)) return Simple("wait for the pig man", GoalKind::Wait);
  Goal goal = Simple("shoot the pig man", GoalKind::Shoot);
  goal.target = &pigMan->GetOwner();
  return goal;
}

// Two signatures are meant to be compared as whole strings. Parts whose object is absent are left
// out, so an object appearing or vanishing changes the text as well.
std::string GoalPlanner::StateSignature(const host::Engine& engine, const FarmIndex& farm) const {
  std::ostringstream out;
  out << engine.CurrentSceneName() << '|' << day_;
  if (const ObjectiveManager* o = ObjectiveManager::instance.Get())
    out << '|' << o->ateBreakfast << o->fedPigs << o->slaughteredPig << o->visitedFamily << o->ateDinner
        << o->investigateNoise << o->farmGateOpened << o->wheatCollected;
  if (const Movement* movement = Movement::instance.Get()) out << '|' << movement->movementEnabled;
  // An empty hand is written as -1, which keeps it apart from item 0, the bread.
  if (const ItemManager* items = ItemManager::instance.Get())
    out << '|' << (items->currentItem ? items->currentItemId : -1) << items->hasGlock;
  if (const NotesController* notes = NotesController::instance.Get()) out << '|' << notes->readingNote;
  if (const LanternPickup* lantern = LanternPickup::instance.Get()) out << '|' << lantern->pickedUpLantern;
  if (farm.stew && farm.stew->interactable)
    out << '|' << farm.stew->interactable->canInteract << farm.stew->interactable->interactId;
  if (const PigGore* pile = PigGore::instance.Get(); pile && pile->interactable)
    out << '|' << pile->interactable->interactId;
  if (farm.bed && farm.bed->farmhouseDoor) out << '|' << farm.bed->farmhouseDoor->isOpen;
  if (farm.farmGate) out << '|' << farm.farmGate->isOpen;
  if (farm.treasure && farm.treasure->dug) out << '|' << farm.treasure->dug->ActiveSelf();
  if (farm.pigMan) out << '|' << farm.pigMan->awakened << farm.pigMan->hasAttacked << farm.pigMan->killedPigman;
  // The planner's own memory counts too: a letter read or an ending seen changes the text even if
  // no game flag did.
  out << '|' << lettersRead_.size() << '|' << ending_.value_or(0);
  return out.str();
}

}  // namespace app::autoplay
