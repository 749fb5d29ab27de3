/*
 * Keeps the day's checklist and turns it into text. Chores report by name to CompleteObjective,
 * which sets a flag or counts wheat and then raises dayDone if DayObjectivesDone holds. The same
 * requirement and progress pairs feed GetCurrentObjectivesText, so a chore leaves the list under
 * the condition that counts it as done. OnStart clears the progress, and ShowCurrentObjectives,
 * reached by event or by polled button, asks the HUD to display the list.
 */
#include "game/flow/ObjectiveManager.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "game/GameSingleton.h"
#include "translation/GameLanguage.h"
#include "game/presentation/HUDController.h"
#include "game/world/WheatManager.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "input/CustomInputManager.h"
#include "input/Inputs.h"
#include "input/ModalScreen.h"

void ObjectiveManager::OnCreate() { ClaimSingleton(instance, *this); }

// Paired with the removal in OnDisable, so that the event does not call a disabled manager.
void ObjectiveManager::OnEnable() { Inputs::objectivesInput.Add(this, &ObjectiveManager::ShowCurrentObjectives); }

void ObjectiveManager::OnDisable() { Inputs::objectivesInput.Remove(this, &ObjectiveManager::ShowCurrentObjectives); }

void ObjectiveManager::OnStart() { InitialiseObjectives(); }

void ObjectiveManager::OnUpdate() {
  // A second way to the list: this button is polled each frame, while objectivesInput calls the
  // handler itself.
  const auto input = CustomInputManager::Instance();
  if (input && input->G键_Btn_OnClick) {
    GetEngine().LogNote("G键点击");
    ShowCurrentObjectives();
  }
}

void ObjectiveManager::CompleteObjective(std::string objectiveName) {
  // The parameter is a copy, so lowering it in place leaves the caller's text alone; "FeedPigs"
  // becomes "feedpigs" and sets fedPigs. The lambda takes unsigned char because std::tolower is
  // undefined for negative values other than EOF.
  std::transform(objectiveName.begin(), objectiveName.end(), objectiveName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The names every chore reports, and the flag each one sets ("wheat" counts instead).
  static constexpr std::pair<std::string_view, bool ObjectiveManager::*> kFlags[] = {
      {"eatbreakfast", &ObjectiveManager::ateBreakfast},
      {"feedpigs", &ObjectiveManager::fedPigs},
      {"slaughterpig", &ObjectiveManager::slaughteredPig},
      {"visitfamily", &ObjectiveManager::visitedFamily},
      {"eatdinner", &ObjectiveManager::ateDinner},
      {"investigatenoise", &ObjectiveManager::investigateNoise},
      {"escapefarm", &ObjectiveManager::escapeFarm},
      {"gototown", &ObjectiveManager::goToTown},
      {"investigatetown", &ObjectiveManager::investigateTown},
  };
  // A name not in the table leaves this at std::end, which must not be dereferenced; the tests
  // below check for it first.
  const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                 [&](const auto& entry) { return entry.first == objectiveName; });
  // Emitted before the flag or counter changes, with the lowered name; unknown names emit nothing.
  if (objectiveName == "wheat" || flag != std::end(kFlags)) GetEngine().Emit("objective", {{"name", objectiveName}});
  if (flag != std::end(kFlags)) {
    this->*(flag->second) = true;
  } else if (objectiveName == "wheat") {
    wheatCollected += 1;
    // With a target of 10 this first holds at the tenth report. It stays true for further ones, so
    // both calls below repeat, and with a target of 0 the first report is enough.
    if (wheatCollected >= wheatTarget) {
      WheatManager::instance->DisableWheat();
      HUDController::instance->DisableInteractionText();
    }
  }
  // Tests the state and not what just changed, so a dinner reported after the work is done raises
  // the event again, as does an unknown name. Nothing is raised without listeners.
  if (DayObjectivesDone() && dayDone.Count() > 0) dayDone.Raise();
}

bool ObjectiveManager::DayObjectivesDone() const {
  // Each clause reads "not required, or done". With no flag required and a wheatTarget of 0 the
  // day's work counts as done from the start.
  return (!eatBreakfast || ateBreakfast) && (wheatTarget < 1 || wheatCollected >= wheatTarget) &&
         (!feedPigs || fedPigs) && (!slaughterPig || slaughteredPig) && (!visitFamily || visitedFamily);
}

bool ObjectiveManager::ObjectivesDone() const { return DayObjectivesDone() && (!eatDinner || ateDinner); }

void ObjectiveManager::InitialiseObjectives() {
  ateBreakfast = false;
  wheatCollected = 0;
  fedPigs = false;
  slaughteredPig = false;
  visitedFamily = false;
  ateDinner = false;
  investigateNoise = false;
  escapeFarm = false;
  goToTown = false;
  investigateTown = false;
}

std::string ObjectiveManager::GetCurrentObjectivesText() const {
  // Shows one objective at a time, the first unfinished in this fixed order: with goToTown set but
  // escapeFarm still false, the text stays at the farm. The daily chores are not looked at on this
  // branch.
  if (finalDayObjectives) {
    if (!investigateNoise) return "Investigate the Noise";
    if (!escapeFarm) return "Escape the Farm";
    if (!goToTown) return "Head to Town";
    if (!investigateTown) return "Find Out What Happened";
    return "";
  }
  const GameLanguage& language = GameLanguage::Of(GetEngine());
  std::vector<std::string> lines;
  if (eatBreakfast && !ateBreakfast) lines.emplace_back("Break Fast");
  // The language is picked here because the line carries a running count: 3 of 10 ends in
  // "(3/10)", and at 10 the line drops out.
  if (wheatTarget >= 1 && wheatCollected < wheatTarget)
    lines.push_back(std::string(language.Pick("Harvest the Wheat", "收割小麦")) + " (" +
                    std::to_string(wheatCollected) + "/" + std::to_string(wheatTarget) + ")");
  if (feedPigs && !fedPigs) lines.emplace_back("Feed the Pigs");
  if (slaughterPig && !slaughteredPig) lines.emplace_back("Slaughter a Pig");
  if (visitFamily && !visitedFamily) lines.emplace_back("Visit My Family");
  // Dinner and sleep appear only once no chore line is left, the same order in which
  // PlayerBed::Sleep checks them.
  if (lines.empty()) return eatDinner && !ateDinner ? "Eat Dinner" : "Go to Sleep";
  std::string text;
  for (const std::string& line : lines) {
    // The break goes before each line but the first, so the text has no trailing newline.
    if (!text.empty()) text += '\n';
    text += HUDController::Translate(line, language);
  }
  return text;
}

// Both the event and the polled button come through here, so this one check covers them.
void ObjectiveManager::ShowCurrentObjectives() {
  // The task key is the player's: a screen over the play (the pause menu, a note) keeps it.
  if (ModalScreen::WorldInputBlocked(GetEngine())) return;
  HUDController::instance->ShowObjectivesText();
}

HOST_REGISTER(ObjectiveManager) {
  type.Base<host::Component>()
      .StaticField("instance", &ObjectiveManager::instance)
      .Field("eatBreakfast", &ObjectiveManager::eatBreakfast)
      .Field("wheatTarget", &ObjectiveManager::wheatTarget)
      .Field("feedPigs", &ObjectiveManager::feedPigs)
      .Field("slaughterPig", &ObjectiveManager::slaughterPig)
      .Field("visitFamily", &ObjectiveManager::visitFamily)
      .Field("eatDinner", &ObjectiveManager::eatDinner)
      .Field("finalDayObjectives", &ObjectiveManager::finalDayObjectives)
      .Field("ateBreakfast", &ObjectiveManager::ateBreakfast)
      .Field("wheatCollected", &ObjectiveManager::wheatCollected)
      .Field("fedPigs", &ObjectiveManager::fedPigs)
      .Field("slaughteredPig", &ObjectiveManager::slaughteredPig)
      .Field("visitedFamily", &ObjectiveManager::visitedFamily)
      .Field("ateDinner", &ObjectiveManager::ateDinner)
      .Field("investigateNoise", &ObjectiveManager::investigateNoise)
      .Field("escapeFarm", &ObjectiveManager::escapeFarm)
      .Field("goToTown", &ObjectiveManager::goToTown)
      .Field("investigateTown", &ObjectiveManager::investigateTown)
      .Field("farmGateOpened", &ObjectiveManager::farmGateOpened)
      .Method("CompleteObjective", &ObjectiveManager::CompleteObjective)
      .Method("InitialiseObjectives", &ObjectiveManager::InitialiseObjectives)
      .Method("ShowCurrentObjectives", &ObjectiveManager::ShowCurrentObjectives);
}
