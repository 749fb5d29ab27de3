#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/StaticEvent.h"

// The day's chores: which the scene requires (requirement flags, never changed by code), how far the
// player has got (progress flags, cleared every day) and the four objectives of the final day.
class ObjectiveManager : public host::Component, public host::Updates {
 public:
  static inline host::Ref<ObjectiveManager> instance;
  // Raised by CompleteObjective whenever the day's work is done (again on every later completion).
  static inline host::StaticEvent<> dayDone;

  // Requirements (scene values).
  bool eatBreakfast = false;
  int wheatTarget = 10;  // 0 or less: no wheat required
  bool feedPigs = false;
  bool slaughterPig = false;
  bool visitFamily = false;
  bool eatDinner = false;  // before sleeping; not part of the day's work

  // Set on the last day; switches the list to the final-day objectives. Never cleared.
  bool finalDayObjectives = false;

  // Progress of the day.
  bool ateBreakfast = false;
  int wheatCollected = 0;
  bool fedPigs = false;
  bool slaughteredPig = false;
  bool visitedFamily = false;
  bool ateDinner = false;
  bool investigateNoise = false;
  bool escapeFarm = false;
  bool goToTown = false;
  bool investigateTown = false;

  // Set when a body leaves the farm gate's awakener volume; not cleared by InitialiseObjectives.
  bool farmGateOpened = false;

  // Records one finished objective by name (any letter case; unknown names change nothing), then
  // raises dayDone if the day's work is done.
  void CompleteObjective(std::string objectiveName);
  // Breakfast, wheat, pigs fed, pig slaughtered and family visited, as far as required.
  bool DayObjectivesDone() const;
  // DayObjectivesDone and dinner eaten when required.
  bool ObjectivesDone() const;
  // Clears every progress flag (not the requirements, finalDayObjectives or farmGateOpened).
  void InitialiseObjectives();
  // The objective list as the HUD shows it (lines translated through the HUD table).
  std::string GetCurrentObjectivesText() const;
  // Asks the HUD to show the list.
  void ShowCurrentObjectives();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
};
