#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/autoplay/Aimer.h"
#include "app/autoplay/FarmIndex.h"
#include "app/autoplay/Goal.h"
#include "app/autoplay/GoalPlanner.h"
#include "app/autoplay/GoalRunner.h"
#include "app/autoplay/InputDriver.h"
#include "app/autoplay/PlayerNavMesh.h"
#include "app/autoplay/RecentEvents.h"

namespace host {
class Engine;
class EventStream;
class InputDevices;
class SettingsStore;
class UiSystem;
}  // namespace host

namespace app::autoplay {

// What an autoplay run is connected to; all of it outlives the run.
struct AutoplayWiring {
  host::Engine& engine;
  host::InputDevices& devices;
  host::UiSystem& ui;
  host::SettingsStore* settings = nullptr;
  host::EventStream* events = nullptr;
  // When set (2 to 9): the bot lets go of every control once that day has begun and plays no more,
  // so the game runs on untouched from the day's start (tests of the saved game use it).
  int stopAtDay = 0;
};

// The bot that plays the whole game: from the main menu it presses Start, plays the nine days and
// one of the two endings, and quits from the menu when the game has come back to it. Every frame it
// reads the game's state to choose its goal (GoalPlanner), and acts only through the input devices,
// as one of their sources (GoalRunner, InputDriver): move keys along paths of the player's own
// navigation mesh, mouse motion to turn the view, E, R, the left mouse button and Esc to press.
// Its decisions depend on game time and the game's state only, so a seeded run repeats exactly.
//
// It reports each new goal on standard error (day, goal, game time, wall time) and as `autoplay`
// events. When a goal cannot be carried out, or the game has not moved on for kStallSeconds, it stops
// the run with the reason, where the player stood and the last events.
class Autoplay {
 public:
  // Seconds of (unscaled) game time without progress after which the bot gives up.
  static constexpr double kStallSeconds = 60.0;
  // A goal taken up more often than this in one day means the bot goes round in circles.
  static constexpr int kMostStartsADay = 12;
  // Exit codes of a run that did not end well.
  static constexpr int kFailed = 3;
  static constexpr int kUnfinished = 4;

  // `ending`: 1 or 2. For ending 2 the settings are made to know an ending already (as after an
  // earlier game), since the handgun can be taken only then.
  Autoplay(int ending, AutoplayWiring wiring);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // The exit code of the run, once the frame loop has ended: 0 when the wanted ending came, the main
  // menu returned and the game was quit from it; kFailed when the bot gave up (said on standard
  // error); kUnfinished when the run stopped before the end (a time limit, an interruption).
  int ExitCode();

 private:
  void Frame();
  // Rests the pointer on a spot of the view where a press of the left button reaches no on-screen
  // control (which would take the press, and the mouse with it, away from the game).
  void Park();
  bool PointerFree(glm::vec2 spot) const;
  std::optional<PlayerState> ReadPlayer() const;
  void Announce(const Goal& goal);
  void GiveUp(const std::string& why, const Goal& goal);
  double Wall() const;

  int ending_;
  AutoplayWiring wiring_;
  std::uint64_t source_ = 0;
  InputDriver driver_;
  RecentEvents recent_;
  FarmIndex farm_;
  Aimer aimer_;
  GoalPlanner planner_;
  GoalRunner runner_;
  Goal current_;
  std::string announced_;
  std::map<std::string, int> startsToday_;
  int startsDay_ = -1;
  std::string signature_;
  double lastProgress_ = 0.0;
  std::optional<float> bestLeft_;
  std::string progressGoal_;
  bool failed_ = false;
  bool stopped_ = false;
  bool quitPressed_ = false;
  std::optional<glm::vec2> parkedAt_;
  std::optional<int> endingAnnounced_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace app::autoplay
