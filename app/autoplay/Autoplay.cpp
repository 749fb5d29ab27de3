/*
 * Runs the bot from an input source callback that the devices call. A frame reads the player and
 * the game, lets the planner choose a goal, lets the runner turn it into controls, and hands those
 * to the driver last. Before that, checks for a reached stop day, a goal that keeps coming back
 * and a lack of progress can end the frame early. A failure is final: the flag it sets keeps later
 * frames from playing and decides the exit code.
 */
#include "app/autoplay/Autoplay.h"

#include <cstdio>
#include <iostream>

#include "game/flow/DayManager.h"
#include "game/flow/GameState.h"
#include "game/player/Interaction.h"
#include "game/player/Look.h"
#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/physics/CharacterController.h"
#include "host/ui/Button.h"
#include "host/ui/PointerReceiver.h"
#include "host/ui/UiSystem.h"

namespace app::autoplay {

namespace {

// Less than the interaction's range by this much counts as within reach (the aim is never exact).
constexpr float kReachMargin = 0.3f;

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// Keeps two decimals for the event's position: 1.236 becomes 1.24.
double Rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

}  // namespace

// The runner is given the same aimer that Frame feeds through Observe, so aimer_ must stay
// declared before runner_.
Autoplay::Autoplay(int ending, AutoplayWiring wiring)
    : ending_(ending),
      wiring_(wiring),
      driver_(wiring.devices),
      recent_(wiring.events),
      planner_(ending),
      runner_(wiring.engine, aimer_),
      started_(std::chrono::steady_clock::now()) {
  std::cerr << "autoplay: playing the game to ending " << ending << "\n";
  wiring_.engine.Emit("autoplay", {{"step", "start"}, {"ending", ending}});
  if (ending == 2 && wiring_.settings && !GameState::hasKnowledge(*wiring_.settings)) {
    // The handgun can be taken only in a game played after an ending; the settings say so.
    GameState::hasKnowledge(*wiring_.settings, true);
    std::cerr << "autoplay: an ending is known from an earlier game now (\"" << GameState::KnowledgeKey << "\" = 1)\n";
  }
  // Registered last, when the members that Frame uses are set up.
  source_ = wiring_.devices.AddSource([this](host::InputDevices&) { Frame(); });
}

// The callback holds this object's address, so the source has to go before the object does.
Autoplay::~Autoplay() { wiring_.devices.Remove(source_); }

double Autoplay::Wall() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

// Gives nothing unless the player's body, the Look instance and its camera all exist. A missing
// Interaction is no obstacle: the range then keeps PlayerState's default. The reach is 0.3 shorter
// than the range, so a range of 2 gives 1.7.
std::optional<PlayerState> Autoplay::ReadPlayer() const {
  host::SceneObject* body = farm_.player.Get();
  const Look* look = Look::instance.Get();
  const host::Transform* camera = look ? look->playerCamera.Get() : nullptr;
  if (!body || !camera) return std::nullopt;
  PlayerState player;
  player.body = body;
  player.position = body->GetTransform().Position();
  player.view = View::Of(*camera);
  player.forward = camera->Forward();
  player.eyeHeight = player.view.position.y - player.position.y;
  if (const Interaction* interaction = farm_.interaction.Get()) player.interactRange = interaction->interactRange;
  player.reach = player.interactRange - kReachMargin;
  player.viewFree = look->lookEnabled;
  if (const auto* controller = body->GetComponent<host::CharacterController>())
    player.size = {controller->radius, controller->height, controller->stepOffset, controller->slopeLimit};
  return player;
}

bool Autoplay::PointerFree(glm::vec2 spot) const {
  // A press goes to the topmost element under the pointer, and from it to the first receiver up its
  // hierarchy (an on-screen button or pad would take it, and the mouse with it).
  const std::vector<host::UiHit> hits = wiring_.ui.Raycast(spot);
  if (hits.empty()) return true;
  // The walk starts at the front element itself. A receiver that is inactive or disabled does not
  // count, and the search goes on to the parents.
  for (const host::Transform* at = &hits.front().object->GetTransform(); at; at = at->Parent())
    for (const auto& component : at->GetOwner().Components())
      if (const auto* receiver = dynamic_cast<const host::PointerReceiver*>(component.get());
          receiver && receiver->IsActiveAndEnabled())
        return false;
  return true;
}

void Autoplay::Park() {
  // The pointer rests where a press of the left button reaches no on-screen control.
  const glm::vec2 view = wiring_.devices.ViewSize();
  // A spot that is still free is kept, so the pointer does not wander.
  if (parkedAt_ && PointerFree(*parkedAt_)) return;
  // Fifteen spots are tried, the lower middle first: in a view of 1280 by 720 that is (640, 612).
  // When none is free, parkedAt_ stays as it was, and the caller has to cope with that.
  for (float y : {0.85f, 0.5f, 0.15f})
    for (float x : {0.5f, 0.2f, 0.8f, 0.05f, 0.95f}) {
      const glm::vec2 spot(view.x * x, view.y * y);
      if (PointerFree(spot)) {
        parkedAt_ = spot;
        driver_.ParkPointer(spot);
        return;
      }
    }
}

void Autoplay::Frame() {
  recent_.Collect();
  if (failed_) {
    driver_.ReleaseAll();
    return;
  }
  host::Engine& engine = wiring_.engine;
  // A stop day of 0 turns this off. The release and the report happen once; later frames return
  // without touching the controls, so the game runs on by itself.
  if (wiring_.stopAtDay > 0 && DayManager::instance && DayManager::instance->currentDay >= wiring_.stopAtDay) {
    if (!stopped_) {
      stopped_ = true;
      driver_.ReleaseAll();
      std::cerr << "autoplay: day " << wiring_.stopAtDay << " began; letting go | game "
                << Seconds(engine.Time().TimeExact()) << " | wall " << Seconds(Wall()) << "\n";
      engine.Emit("autoplay", {{"step", "stopped"}, {"day", wiring_.stopAtDay}});
    }
    return;
  }
  farm_.Refresh(engine);
  if (farm_.player && !parkedAt_) Park();
  const std::optional<PlayerState> player = ReadPlayer();
  // This must come before the runner picks new motion, because the view seen now is the answer to
  // the motion of the frame before.
  if (player) aimer_.Observe(player->view, player->viewFree);

  const Goal goal = planner_.Next(engine, farm_, runner_.Current());
  current_ = goal;
  if (planner_.EndingReached() && !endingAnnounced_) {
    endingAnnounced_ = planner_.EndingReached();
    std::cerr << "autoplay: ending " << *endingAnnounced_ << " reached | game " << Seconds(engine.Time().TimeExact())
              << " | wall " << Seconds(Wall()) << "\n";
    engine.Emit("autoplay", {{"step", "ending"}, {"ending", *endingAnnounced_}});
  }
  if (planner_.Problem()) {
    GiveUp(*planner_.Problem(), goal);
    return;
  }
  // A goal counts as taken up when its name differs from the last one announced, so staying on it
  // costs nothing, while going back and forth between two goals counts each return. The thirteenth
  // start in one day gives up. This has to run before Announce, which overwrites the name compared
  // here.
  if (goal.name != announced_) {
    if (planner_.Day() != startsDay_) {
      startsDay_ = planner_.Day();
      startsToday_.clear();
    }
    if (++startsToday_[goal.name] > kMostStartsADay) {
      GiveUp("going round in circles: '" + goal.name + "' taken up " + std::to_string(kMostStartsADay + 1) +
                 " times today",
             goal);
      return;
    }
  }
  Announce(goal);

  // Without a player, as in the main menu, the runner gets a default PlayerState.
  BotControls controls = runner_.Run(goal, player.value_or(PlayerState()), &wiring_.ui);
  if (runner_.Failure()) {
    GiveUp(*runner_.Failure(), goal);
    return;
  }
  // The shot is only put off: this frame sends none, and the next may fire from the new spot. If
  // Park finds no free spot, parkedAt_ stays empty and firing is held back again.
  if (controls.fire && !(parkedAt_ && PointerFree(*parkedAt_))) {
    // Something came up under the pointer (a control shown with the handgun): move it off first.
    parkedAt_.reset();
    Park();
    controls.fire = false;
  }
  // Remembers that the quit button was clicked as a goal, which ExitCode needs to tell a finished
  // run from one that merely stopped.
  if (goal.kind == GoalKind::Click && farm_.quitButton && goal.target.Get() == &farm_.quitButton->GetOwner() &&
      controls.click)
    quitPressed_ = true;

  // Progress: the game moved on, or the way to the goal got shorter.
  const double now = engine.Time().UnscaledTimeExact();
  const std::string signature = planner_.StateSignature(engine, farm_);
  if (signature != signature_) {
    signature_ = signature;
    lastProgress_ = now;
  }
  // A new goal starts a new best distance but does not reset the stall clock, so switching goals
  // alone cannot hide a standstill. For the same goal the way must shrink by more than 0.5 to
  // count: from a best of 10, a distance of 9.6 is no progress and 9.4 is.
  if (goal.name != progressGoal_) {
    progressGoal_ = goal.name;
    bestLeft_ = runner_.BestDistanceLeft();
  } else if (const auto left = runner_.BestDistanceLeft(); left && (!bestLeft_ || *left < *bestLeft_ - 0.5f)) {
    bestLeft_ = left;
    lastProgress_ = now;
  }
  if (now - lastProgress_ > kStallSeconds) {
    GiveUp("no progress for " + Seconds(kStallSeconds) + " of game time", goal);
    return;
  }
  // Reached only when no check gave up, so controls are never applied after GiveUp has released
  // them.
  driver_.Apply(controls);
}

void Autoplay::Announce(const Goal& goal) {
  if (goal.name == announced_) return;
  announced_ = goal.name;
  host::Engine& engine = wiring_.engine;
  const int day = planner_.Day();
  std::cerr << "autoplay: " << (day > 0 ? "day " + std::to_string(day) : std::string("main menu")) << " | " << goal.name
            << " | game " << Seconds(engine.Time().TimeExact()) << " | wall " << Seconds(Wall()) << "\n";
  nlohmann::ordered_json fields = {{"step", "goal"}, {"goal", goal.name}};
  // Day 0 or less means the main menu and is written as null.
  fields["day"] = day > 0 ? nlohmann::ordered_json(day) : nlohmann::ordered_json(nullptr);
  fields["target"] = goal.target ? nlohmann::ordered_json(goal.TargetName()) : nlohmann::ordered_json(nullptr);
  engine.Emit("autoplay", fields);
}

// Sets the flag and releases the controls before reporting. Callers must return right after, or
// the frame would go on to press controls again.
void Autoplay::GiveUp(const std::string& why, const Goal& goal) {
  failed_ = true;
  driver_.ReleaseAll();
  host::Engine& engine = wiring_.engine;
  const std::optional<PlayerState> player = ReadPlayer();
  const int day = planner_.Day();
  nlohmann::ordered_json fields = {{"step", "failed"}, {"goal", goal.name}};
  fields["day"] = day > 0 ? nlohmann::ordered_json(day) : nlohmann::ordered_json(nullptr);
  fields["reason"] = why;
  if (player)
    fields["position"] = {Rounded(player->position.x), Rounded(player->position.y), Rounded(player->position.z)};
  else
    fields["position"] = nullptr;
  engine.Emit("autoplay", fields);

  std::string where = "not in the farm";
  if (player) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", player->position.x, player->position.y, player->position.z);
    where = text;
  }
  std::cerr << "pigfarm: autoplay gave up: " << why << "\n"
            << "  goal: " << goal.name << (goal.target ? " ('" + goal.TargetName() + "')" : std::string())
            << (day > 0 ? ", day " + std::to_string(day) : std::string(", main menu")) << "\n"
            << "  player at " << where << ", game time " << Seconds(engine.Time().TimeExact()) << ", frame "
            << engine.Time().FrameCount() << "\n"
            << "  last events:\n";
  // Events may have come in since the frame began, so they are collected once more before
  // printing.
  recent_.Collect();
  for (const std::string& line : recent_.Lines()) std::cerr << "    " << line << "\n";
  engine.Quit("autoplay failed");
}

int Autoplay::ExitCode() {
  if (failed_) return kFailed;
  // Both conditions are needed: reaching the ending without pressing quit counts as unfinished.
  // With no ending reached the optional is empty and equals no number, so the comparison fails as
  // it should.
  if (quitPressed_ && planner_.EndingReached() == ending_) {
    std::cerr << "autoplay: done: ending " << ending_ << ", back at the main menu and quit | game "
              << Seconds(wiring_.engine.Time().TimeExact()) << " | wall " << Seconds(Wall()) << "\n";
    return 0;
  }
  std::cerr << "pigfarm: autoplay did not finish: the run stopped during '" << current_.name << "'"
            << (planner_.Day() > 0 ? " on day " + std::to_string(planner_.Day()) : std::string()) << "\n";
  return kUnfinished;
}

}  // namespace app::autoplay
