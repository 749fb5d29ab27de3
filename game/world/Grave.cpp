#include "game/world/Grave.h"

#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/HUDController.h"
#include "game/world/GraveManager.h"
#include "host/registry/TypeBuilder.h"

namespace {

// What a visit shows on a day without a message of its own: the words and 87 full stops.
const std::string kNoMessage = "you shouldnt be reading this" + std::string(87, '.');

}  // namespace

void Grave::VisitFamily() {
  ObjectiveManager& objectives = *ObjectiveManager::instance;
  if (objectives.visitedFamily) return;
  HUDController::instance->ShowMessage(GetDailyMessage());
  objectives.CompleteObjective("visitfamily");
  GraveManager::instance->DisableGraves();
  HUDController::instance->DisableInteractionText();
}

std::string Grave::GetDailyMessage() const {
  const int day = DayManager::instance->currentDay;
  const std::vector<std::string>& messages = GraveManager::instance->visitMessages;
  // A scene with fewer than eight messages gets the fallback on the days it lacks.
  if (day >= 1 && day <= 8 && static_cast<size_t>(day) <= messages.size()) return messages[day - 1];
  return kNoMessage;
}

void Grave::ChangeDugState() {
  undug->SetActive(false);
  dug->SetActive(true);
}

HOST_REGISTER(Grave) {
  type.Base<host::Component>()
      .Field("undug", &Grave::undug)
      .Field("dug", &Grave::dug)
      .Method("VisitFamily", &Grave::VisitFamily)
      .Method("GetDailyMessage", &Grave::GetDailyMessage)
      .Method("ChangeDugState", &Grave::ChangeDugState);
}
