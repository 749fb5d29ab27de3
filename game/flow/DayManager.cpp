/*
 * Moves the game from one day to the next. NextDay raises the counter; SetupDay then raises
 * initialiseDay, respawns the player and runs the setup of that day, which sets the day number,
 * the sky and the objectives and switches scene objects. Such switches last until a later setup
 * reverses them: penScareTrigger goes on for day 5 and off for day 6. The manager also listens to
 * ObjectiveManager::dayDone, which arms the bed scare of day 8.
 */
#include "game/flow/DayManager.h"

#include <string>
#include <vector>

#include "game/GameSingleton.h"
#include "game/creatures/PigAI.h"
#include "game/flow/GameSave.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/SpawnManager.h"
#include "game/player/LanternPickup.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/Mailbox.h"
#include "game/presentation/TimeManager.h"
#include "game/world/FarmhandsDoor.h"
#include "game/world/GraveManager.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "input/CustomInputManager.h"
#include "input/UIController.h"

void DayManager::OnCreate() { ClaimSingleton(instance, *this); }

// The event is static and outlives this component, so OnDisable has to take the handler out again
// with the same arguments.
void DayManager::OnEnable() { ObjectiveManager::dayDone.Add(this, &DayManager::HandlePigManBedScare); }

void DayManager::OnDisable() { ObjectiveManager::dayDone.Remove(this, &DayManager::HandlePigManBedScare); }

void DayManager::OnStart() {
  // A continued game gets its day back from the save instead.
  if (!GameSave::Restoring()) SetupDay1();
  // Runs for a new and a continued game alike.
  HUDController::instance->DisablePauseMenu();
}

void DayManager::SetupDay(int day) {
  // Listeners run before the respawn and before the day's own setup. When NextDay is the caller,
  // currentDay already holds the new number by then.
  if (initialiseDay.Count() > 0) initialiseDay.Raise();
  SpawnManager::instance->SpawnPlayer();
  switch (day) {
    case 1: SetupDay1(); break;
    case 2: SetupDay2(); break;
    case 3: SetupDay3(); break;
    case 4: SetupDay4(); break;
    case 5: SetupDay5(); break;
    case 6: SetupDay6(); break;
    case 7: SetupDay7(); break;
    case 8: SetupDay8(); break;
    case 9: SetupDay9(); break;
    // After day 9, NextDay arrives here with 10: the event and the respawn have happened, but no
    // setup runs. GameSave::CanSaveNow refuses such a day number.
    default: break;
  }
}

void DayManager::NextDay() {
  currentDay += 1;
  SetupDay(currentDay);
}

// OnStart calls this directly for a new game, which is why neither initialiseDay nor SpawnPlayer
// belongs to the first day's start.
void DayManager::SetupDay1() {
  BeginDay(1);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  Mailbox::instance->SpawnLetter(0);
  // The delayed calls go by name, so the strings have to match the names registered below. The
  // hints follow one another 5 seconds apart.
  CallLater("Tutorial", 5.0f);
  CallLater("Tutorial2", 10.0f);
  CallLater("Tutorial3", 15.0f);
}

void DayManager::SetupDay2() {
  BeginDay(2);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  Mailbox::instance->SpawnLetter(0);
}

void DayManager::SetupDay3() {
  BeginDay(3);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  // One pig gets theChosenOne here, while SetPigsActivated sets activated on every active pig.
  ChoosePig();
  SetPigsActivated();
  Mailbox::instance->SpawnLetter(1);
}

void DayManager::SetupDay4() {
  BeginDay(4);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  // Sets theChosenOne, not activated, on the active pigs; activated was set on day 3.
  ActivateAllPigs();
  pigTracks->SetActive(true);
  FarmhandsDoor::instance->ChangeDoorState();
}

void DayManager::SetupDay5() {
  BeginDay(5);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  doorScareTrigger->SetActive(true);
  // Switches off the pigs' whole objects, which is why the setups of days 6 to 8 complete the pig
  // objectives themselves.
  SetPigsActive(false);
  penScareTrigger->SetActive(true);
  wheatfieldHead->SetActive(false);
  Mailbox::instance->SpawnLetter(2);
}

void DayManager::SetupDay6() {
  ShowTip();
  BeginDay(6);
  pigPile->SetActive(true);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  // The pigs have been off since day 5, so their two objectives are completed at once, after
  // InitialiseObjectives has run for the day.
  Complete("feedpigs");
  Complete("slaughterpig");
  penScareTrigger->SetActive(false);
}

void DayManager::SetupDay7() {
  BeginDay(7);
  GraveManager::instance->ChangeGraveStates();
  doorScareTrigger->SetActive(true);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  Complete("feedpigs");
  Complete("slaughterpig");
  cross->SetActive(false);
}

void DayManager::SetupDay8() {
  BeginDay(8);
  TimeManager::instance->TransitionToDay();
  ObjectiveManager::instance->InitialiseObjectives();
  Complete("visitfamily");
  Complete("feedpigs");
  Complete("slaughterpig");
  // Only notes the intention. The trigger object itself is switched on in HandlePigManBedScare,
  // when dayDone is raised.
  pigManBedScareTonight = true;
}

void DayManager::SetupDay9() {
  ShowTip();
  BeginDay(9);
  TimeManager::instance->TransitionToNight();
  // Set before InitialiseObjectives at the end of this setup, so the flag is already in place when
  // that runs.
  ObjectiveManager::instance->finalDayObjectives = true;
  // The delay of a second puts this completion after the InitialiseObjectives call below, which a
  // direct Complete at this point would precede.
  CallLater("BreakfastEater", 1.0f);
  LanternPickup::instance->canPickUp = true;
  ObjectiveManager::instance->InitialiseObjectives();
}

void DayManager::ChoosePig() {
  const auto pigs = GetEngine().FindAllWithTag("Pig");
  if (pigs.empty()) return;
  // The early return keeps the range from being empty. The number is an index into the tagged
  // objects, whether or not they carry a PigAI.
  const int chosen = GetEngine().GetRandom().Range(0, static_cast<int>(pigs.size()));
  for (size_t i = 0; i < pigs.size(); ++i) {
    if (auto* pig = pigs[i]->GetComponent<PigAI>()) {
      // Writes false as well as true, so an earlier choice is cleared: with five pigs and chosen =
      // 2, index 2 becomes the chosen one and 0, 1, 3 and 4 do not.
      pig->theChosenOne = static_cast<int>(i) == chosen;
      GetEngine().LogInfo("Successfully chosen pig " + std::to_string(chosen));
    }
  }
}

void DayManager::ActivateAllPigs() {
  for (PigAI* pig : ActivePigs()) {
    pig->theChosenOne = true;
    GetEngine().LogInfo("Successfully activated all pigs");
  }
}

// Every day's setup goes through here, so currentDay is right even when a SetupDayN is called
// without SetupDay or NextDay.
void DayManager::BeginDay(int day) {
  currentDay = day;
  GetEngine().Emit("day", {{"number", day}});
}

void DayManager::BreakfastEater() { Complete("eatbreakfast"); }

void DayManager::HandlePigManBedScare() {
  // dayDone can be raised on earlier days too; until day 8 has set the flag, nothing happens.
  if (pigManBedScareTonight) pigManBedScareTrigger->SetActive(true);
}

void DayManager::Tutorial() { HUDController::instance->ShowMessage("E to interact, left click to eat"); }
void DayManager::Tutorial2() { HUDController::instance->ShowMessage("Q to see current tasks"); }
void DayManager::Tutorial3() { HUDController::instance->ShowMessage("Esc to see controls"); }

// Tagged objects without a PigAI are left out, so callers can use the pointers without a null
// test.
std::vector<PigAI*> DayManager::ActivePigs() const {
  std::vector<PigAI*> pigs;
  for (auto* object : GetEngine().FindAllWithTag("Pig"))
    if (auto* pig = object->GetComponent<PigAI>()) pigs.push_back(pig);
  return pigs;
}

void DayManager::SetPigsActivated() {
  for (PigAI* pig : ActivePigs()) pig->activated = true;
}

void DayManager::SetPigsActive(bool active) {
  // Goes by the tag alone, so tagged objects without a PigAI are switched as well.
  for (auto* object : GetEngine().FindAllWithTag("Pig")) object->SetActive(active);
}

void DayManager::Complete(const char* objective) { ObjectiveManager::instance->CompleteObjective(objective); }

void DayManager::ShowTip() {
  // Without a panel the tip is left out and the day's setup goes on.
  if (UIController* panel = CustomInputManager::Panel()) panel->ShowTip();
}

HOST_REGISTER(DayManager) {
  type.Base<host::Component>()
      .StaticField("instance", &DayManager::instance)
      .Field("currentDay", &DayManager::currentDay)
      .Field("pigTracks", &DayManager::pigTracks)
      .Field("penScareTrigger", &DayManager::penScareTrigger)
      .Field("doorScareTrigger", &DayManager::doorScareTrigger)
      .Field("pigPile", &DayManager::pigPile)
      .Field("familyPile", &DayManager::familyPile)
      .Field("cross", &DayManager::cross)
      .Field("wheatfieldHead", &DayManager::wheatfieldHead)
      .Field("pigManBedScareTrigger", &DayManager::pigManBedScareTrigger)
      .Field("pigManBedScareTonight", &DayManager::pigManBedScareTonight)
      .Method("SetupDay", &DayManager::SetupDay)
      .Method("NextDay", &DayManager::NextDay)
      .Method("SetupDay1", &DayManager::SetupDay1)
      .Method("SetupDay2", &DayManager::SetupDay2)
      .Method("SetupDay3", &DayManager::SetupDay3)
      .Method("SetupDay4", &DayManager::SetupDay4)
      .Method("SetupDay5", &DayManager::SetupDay5)
      .Method("SetupDay6", &DayManager::SetupDay6)
      .Method("SetupDay7", &DayManager::SetupDay7)
      .Method("SetupDay8", &DayManager::SetupDay8)
      .Method("SetupDay9", &DayManager::SetupDay9)
      .Method("ChoosePig", &DayManager::ChoosePig)
      .Method("ActivateAllPigs", &DayManager::ActivateAllPigs)
      .Method("BreakfastEater", &DayManager::BreakfastEater)
      .Method("HandlePigManBedScare", &DayManager::HandlePigManBedScare)
      .Method("Tutorial", &DayManager::Tutorial)
      .Method("Tutorial2", &DayManager::Tutorial2)
      .Method("Tutorial3", &DayManager::Tutorial3);
}
