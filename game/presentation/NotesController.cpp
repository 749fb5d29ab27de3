/*
 * Opens and closes the full-screen note pages and freezes the player meanwhile. ShowNote locks
 * movement and look, shows the page and books a delayed call that allows closing; ExitNote,
 * reached from the exit input event or from the button polled in OnUpdate, lifts the lock and
 * books a second delayed call that clears readingNote. Delayed calls are named by string, so a
 * renamed method needs its string changed too.
 */
#include "game/presentation/NotesController.h"

#include "game/GameSingleton.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeBuilder.h"
#include "input/CustomInputManager.h"
#include "input/Inputs.h"
#include "input/UIController.h"

namespace {

constexpr int kDrawing = 4;
constexpr int kMap = 5;
constexpr float kGracePeriod = 0.1f;

// Does nothing when the scene has no touch panel.
void ShowTouchControls(bool isOpen, bool isOpen_E) {
  if (UIController* panel = CustomInputManager::Panel()) panel->ShowOrClose_AllUI(isOpen, isOpen_E, false, false);
}

}  // namespace

void NotesController::OnCreate() { ClaimSingleton(instance, *this, DuplicateRemoval::Component); }

void NotesController::OnEnable() { Inputs::exitNoteInput.Add(this, &NotesController::ExitNote); }

void NotesController::OnDisable() { Inputs::exitNoteInput.Remove(this, &NotesController::ExitNote); }

void NotesController::OnStart() {
  HidePages();
  if (host::SceneObject* player = GetEngine().FindWithTag("Player")) {
    movement = player->GetComponent<Movement>();
    look = player->GetComponent<Look>();
  }
  readingNote = false;
}

void NotesController::OnUpdate() {
  const auto input = CustomInputManager::Instance();
  if (input && input->E键_Btn_OnClick) ExitNote();
}

void NotesController::HidePages() {
  for (const auto& page : noteObjects)
    if (page) page->SetActive(false);
}

void NotesController::ShowNote(int noteNo) {
  ShowTouchControls(false, true);
  // Drops the call left by a note opened just before. Opened at 0.00 s and again at 0.06 s, the
  // old call would make the second page closable after 0.04 s.
  CancelCall("ManageNoteExitGracePeriod");
  movement->movementEnabled = false;
  look->lookEnabled = false;
  HidePages();
  ShowPage(noteNo);
  noteOpen_ = true;
  PlayerSFX::instance->PlaySound(noteClip, noteVolume);
  currentNoteNo = noteNo;
  readingNote = true;
  canExitNote = false;
  CallLater("ManageNoteExitGracePeriod", kGracePeriod);
  GetEngine().Emit("screen", {{"name", "note"}, {"shown", true}});
}

// A number outside the list, or an empty slot, leaves the pages as HidePages left them.
void NotesController::ShowPage(int noteNo) {
  if (noteNo >= 0 && static_cast<size_t>(noteNo) < noteObjects.size() && noteObjects[noteNo])
    noteObjects[noteNo]->SetActive(true);
}

// Without an open note this returns at once, so uncovering cannot bring back a page that was
// closed.
void NotesController::CoverPage(bool covered) {
  if (!noteOpen_) return;
  HidePages();
  if (!covered) ShowPage(currentNoteNo);
}

void NotesController::ExitNote() {
  // canExitNote stays false for the first 0.1 s, so input still arriving from the opening cannot
  // close the page at once.
  if (!canExitNote || !readingNote) return;
  // The page waits under the pause menu: a press meant for the menu does not close it.
  if (const HUDController* hud = HUDController::instance.Get(); hud && hud->pauseMenuOpen) return;
  noteOpen_ = false;
  ShowTouchControls(true, false);
  GetEngine().LogInfo("Exitting note");
  movement->movementEnabled = true;
  look->lookEnabled = true;
  // Counted on closing, not on opening: ChestContentsRead stays false while the second of the two
  // pages is still up.
  if (currentNoteNo == kMap)
    mapSeen = true;
  else if (currentNoteNo == kDrawing)
    drawingSeen = true;
  PlayerSFX::instance->PlaySound(noteClip, noteVolume);
  HidePages();
  // readingNote outlasts the page by the same 0.1 s, so the press that closed it is not taken as a
  // use of the world.
  CallLater("StopReadingNote", kGracePeriod);
  GetEngine().Emit("screen", {{"name", "note"}, {"shown", false}});
}

void NotesController::ManageNoteExitGracePeriod() { canExitNote = true; }

void NotesController::StopReadingNote() { readingNote = false; }

bool NotesController::ChestContentsRead() const { return drawingSeen && mapSeen; }

HOST_REGISTER(NotesController) {
  type.Base<host::Component>()
      .StaticField("instance", &NotesController::instance)
      .Field("noteClip", &NotesController::noteClip)
      .Field("noteVolume", &NotesController::noteVolume)
      .Field("noteObjects", &NotesController::noteObjects)
      .Field("movement", &NotesController::movement)
      .Field("look", &NotesController::look)
      .Field("readingNote", &NotesController::readingNote)
      .Field("canExitNote", &NotesController::canExitNote)
      .Field("currentNoteNo", &NotesController::currentNoteNo)
      .Field("mapSeen", &NotesController::mapSeen)
      .Field("drawingSeen", &NotesController::drawingSeen)
      .Method("ShowNote", &NotesController::ShowNote)
      .Method("ExitNote", &NotesController::ExitNote)
      .Method("ManageNoteExitGracePeriod", &NotesController::ManageNoteExitGracePeriod)
      .Method("StopReadingNote", &NotesController::StopReadingNote)
      .Method("ChestContentsRead", &NotesController::ChestContentsRead);
}
