#include "game/flow/MainMenu.h"

#include "game/flow/GameState.h"
#include "game/flow/SceneLoading.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/platform/AddressOpener.h"
#include "host/platform/CursorState.h"
#include "host/registry/TypeBuilder.h"

void MainMenu::OnStart() {
  musicSource->PlayLooped(music, musicVolume);
  if (GameState::finishedGame) {
    if (!GameState::showedKnowledgeMessage) {
      knowledgeMessage->SetActive(GameState::hasKnowledge(GetEngine().Settings()));
      GameState::showedKnowledgeMessage = true;
    }
    background2->SetActive(true);
  } else {
    background1->SetActive(true);
  }
  thanksMessage->SetActive(GameState::finishedGame);
  promoMessage->SetActive(GameState::finishedGame);
  EnableCursor();
}

void MainMenu::StartGame() { SceneLoading::instance->LoadGame(); }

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
      .Method("StartGame", &MainMenu::StartGame)
      .Method("ExitGame", &MainMenu::ExitGame)
      .Method("GoToX", &MainMenu::GoToX)
      .Method("GoToItch", &MainMenu::GoToItch)
      .Method("EnableCursor", &MainMenu::EnableCursor);
}
