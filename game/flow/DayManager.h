#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"
#include "host/StaticEvent.h"

class PigAI;

// The clock of days: sets up each of the nine days (what is switched on or off, pre-completed and
// armed) and tells the rest of the game that a new day has begun.
class DayManager : public host::Component {
 public:
  static inline host::Ref<DayManager> instance;
  // Raised at the start of every day set up through SetupDay (not for day 1 at game start).
  static inline host::StaticEvent<> initialiseDay;

  int currentDay = 1;
  host::Ref<host::SceneObject> pigTracks;
  host::Ref<host::SceneObject> penScareTrigger;
  host::Ref<host::SceneObject> doorScareTrigger;
  host::Ref<host::SceneObject> pigPile;
  host::Ref<host::SceneObject> familyPile;
  host::Ref<host::SceneObject> cross;
  host::Ref<host::SceneObject> wheatfieldHead;
  host::Ref<host::SceneObject> pigManBedScareTrigger;
  // Set on day 8: the end of the day's work then arms the bed scare.
  bool pigManBedScareTonight = false;

  // Begins day `day`: raises initialiseDay, respawns the player, runs that day's setup (days 1 to 9).
  void SetupDay(int day);
  // currentDay + 1, then SetupDay.
  void NextDay();
  void SetupDay1();
  void SetupDay2();
  void SetupDay3();
  void SetupDay4();
  void SetupDay5();
  void SetupDay6();
  void SetupDay7();
  void SetupDay8();
  void SetupDay9();
  // Picks one active pig at random as the chosen one (day 3).
  void ChoosePig();
  // Every active pig becomes a chosen one (day 4).
  void ActivateAllPigs();
  void BreakfastEater();
  void HandlePigManBedScare();
  void Tutorial();
  void Tutorial2();
  void Tutorial3();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  // The PigAI of every active object tagged "Pig", in the engine's order.
  std::vector<PigAI*> ActivePigs() const;
  void BeginDay(int day);
  void SetPigsActivated();
  void SetPigsActive(bool active);
  void Complete(const char* objective);
  void ShowTip();
};
