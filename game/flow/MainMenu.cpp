/*
 * Builds the menu from two sources: the run's GameState, which picks the background and the ending
 * panels, and the save file, which decides whether Continue shows. RefreshSave keeps its finding
 * in hasSave_, which StartGame later uses to choose between asking and starting at once. Both ways
 * into the game end in SceneLoading::LoadGame; they differ in GameState::pendingRestore, emptied
 * for a new game and filled for a continued one.
 */
#include "game/flow/MainMenu.h"

#include "game/flow/GameSave.h"
#include "game/flow/GameState.h"
#include "game/flow/SceneLoading.h"
#include "game/presentation/OptionsMenu.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/input/InputDevices.h"
#include "host/platform/AddressOpener.h"
#include "host/platform/CursorState.h"
#include "host/platform/SaveFile.h"
#include "host/registry/TypeBuilder.h"

void MainMenu::OnStart() {
  musicSource->PlayLooped(music, musicVolume);
  GameState* state = GetEngine().FindService<GameState>();
  const bool finishedGame = state && state->finishedGame;
  if (finishedGame) {
    // The flag is set even when the knowledge message stays hidden, so only the first menu after
    // an ending reads the setting.
    if (!state->showedKnowledgeMessage) {
      knowledgeMessage->SetActive(GameState::hasKnowledge(GetEngine().Settings()));
      state->showedKnowledgeMessage = true;
    }
    background2->SetActive(true);
  } else {
    background1->SetActive(true);
  }
  thanksMessage->SetActive(finishedGame);
  promoMessage->SetActive(finishedGame);
  if (confirmPanel) confirmPanel->SetActive(false);
  RefreshSave();
  EnableCursor();
}

void MainMenu::OnUpdate() {
  // TakesEscape is asked before the keys, so one press does not close the options screen and the
  // panel under it together.
  if (!confirmPanel || !confirmPanel->ActiveSelf() || OptionsMenu::TakesEscape()) return;
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  if (devices && (devices->KeyState(host::Key::Escape).wentDown ||
                  devices->GamepadButtonState(host::GamepadButton::East).wentDown))
    CancelNewGame();
}

void MainMenu::RefreshSave() {
  const host::SaveFile::ReadResult read = GameSave::File(GetEngine()).Read();
  hasSave_ = read.state.has_value();
  GameState* state = GetEngine().FindService<GameState>();
  const bool setAside = !read.problem.empty() || (state && state->restoreFailed);
  // The failure is used up here: it has already gone into setAside, and a later refresh shows the
  // message only if the file itself reports a problem.
  if (state) state->restoreFailed = false;
  if (continueButton) continueButton->SetActive(hasSave_);
  if (saveMessage) saveMessage->SetActive(setAside);
}

void MainMenu::StartGame() {
  // Without a confirmPanel in the scene there is nothing to ask with, and the save is replaced
  // straight away.
  if (hasSave_ && confirmPanel) {
    confirmPanel->SetActive(true);
    return;
  }
  ConfirmNewGame();
}

void MainMenu::ConfirmNewGame() {
  if (confirmPanel) confirmPanel->SetActive(false);
  GameSave::RemoveSave(GetEngine());
  hasSave_ = false;
  // The game scene applies whatever is pending when it starts, so a leftover state would turn the
  // new game into a continued one.
  if (GameState* state = GetEngine().FindService<GameState>()) state->pendingRestore.reset();
  SceneLoading::instance->LoadGame();
}

void MainMenu::CancelNewGame() {
  if (confirmPanel) confirmPanel->SetActive(false);
}

void MainMenu::ContinueGame() {
  // The file is read again because hasSave_ only tells what was there at the last refresh.
  host::SaveFile::ReadResult read = GameSave::File(GetEngine()).Read();
  if (!read.state) {
    RefreshSave();
    // Must follow RefreshSave, which hides the message when the file is merely gone (no state and
    // no problem text).
    if (saveMessage) saveMessage->SetActive(true);
    return;
  }
  if (GameState* state = GetEngine().FindService<GameState>()) state->pendingRestore = std::move(read.state);
  SceneLoading::instance->LoadGame();
}

void MainMenu::ExitGame() { GetEngine().Quit(); }

void MainMenu::GoToX() { GetEngine().Addresses().Open(xURL); }

void MainMenu::GoToItch() { GetEngine().Addresses().Open(itchURL); }

void MainMenu::EnableCursor() {
  if (auto* cursor = GetEngine().FindService<host::CursorState>()) cursor->Release();
}

HOST_REGISTER(MainMenu) {
  type.Base<host::Component>()
      .Field("mixer", &MainMenu::mixer)
      .Field("musicSource", &MainMenu::musicSource)
      .Field("music", &MainMenu::music)
      .Field("musicVolume", &MainMenu::musicVolume)
      .Field("ambienceSource", &MainMenu::ambienceSource)
      .Field("ambience", &MainMenu::ambience)
      .Field("ambienceVolume", &MainMenu::ambienceVolume)
      .Field("xURL", &MainMenu::xURL)
      .Field("itchURL", &MainMenu::itchURL)
      .Field("thanksMessage", &MainMenu::thanksMessage)
      .Field("knowledgeMessage", &MainMenu::knowledgeMessage)
      .Field("promoMessage", &MainMenu::promoMessage)
      .Field("background1", &MainMenu::background1)
      .Field("background2", &MainMenu::background2)
      .Field("continueButton", &MainMenu::continueButton)
      .Field("confirmPanel", &MainMenu::confirmPanel)
      .Field("saveMessage", &MainMenu::saveMessage)
      .Method("StartGame", &MainMenu::StartGame)
      .Method("ConfirmNewGame", &MainMenu::ConfirmNewGame)
      .Method("CancelNewGame", &MainMenu::CancelNewGame)
      .Method("ContinueGame", &MainMenu::ContinueGame)
      .Method("ExitGame", &MainMenu::ExitGame)
      .Method("GoToX", &MainMenu::GoToX)
      .Method("GoToItch", &MainMenu::GoToItch)
      .Method("EnableCursor", &MainMenu::EnableCursor);
}
