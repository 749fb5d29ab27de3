/*
 * Checks the conditions for ending the day in a fixed order, shows a message for the first that
 * fails, and otherwise hands the next day to DayManager.
 */
#include "game/flow/PlayerBed.h"

#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Movement.h"
#include "game/presentation/HUDController.h"
#include "game/world/Door.h"
#include "host/registry/TypeBuilder.h"

void PlayerBed::Sleep() {
  const auto& objectives = *ObjectiveManager::instance;
  if (!objectives.DayObjectivesDone()) {
    HUDController::instance->ShowMessage("I have more to do...");
  } else if (objectives.eatDinner && !objectives.ateDinner) {
    HUDController::instance->ShowMessage("I'm hungry...");
  } else if (farmhouseDoor->isOpen) {
    HUDController::instance->ShowMessage("I should close the door...");
  } else {
    // Cleared before the day changes, so the player does not start the next one still marked as
    // moving.
    Movement::instance->isWalking = false;
    Movement::instance->isSprinting = false;
    DayManager& days = *DayManager::instance;
    days.currentDay += 1;
    days.SetupDay(days.currentDay);
  }
}

HOST_REGISTER(PlayerBed) {
  type.Base<host::Component>().Field("farmhouseDoor", &PlayerBed::farmhouseDoor).Method("Sleep", &PlayerBed::Sleep);
}
