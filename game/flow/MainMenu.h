#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace host

// The main menu: its music, its background and the panels shown after an ending; its buttons start
// the game, quit or open the two outside pages.
class MainMenu : public host::Component, public host::Updates {
 public:
  host::Ref<host::AudioMixer> mixer;
  host::Ref<host::AudioSource> musicSource;
  host::Ref<host::AudioClip> music;
  float musicVolume = 1.0f;
  host::Ref<host::AudioSource> ambienceSource;
  host::Ref<host::AudioClip> ambience;
  float ambienceVolume = 1.0f;
  std::string xURL;
  std::string itchURL;
  host::Ref<host::SceneObject> thanksMessage;
  host::Ref<host::SceneObject> knowledgeMessage;
  host::Ref<host::SceneObject> promoMessage;
  host::Ref<host::SceneObject> background1;
  host::Ref<host::SceneObject> background2;
  // Shown when a saved game can be continued.
  host::Ref<host::SceneObject> continueButton;
  // Asks whether a new game may replace the saved one.
  host::Ref<host::SceneObject> confirmPanel;
  // Says that a saved game could not be read and was set aside.
  host::Ref<host::SceneObject> saveMessage;

  // Starts a new game; with a saved game, first asks (confirmPanel).
  void StartGame();
  // The answers of confirmPanel: remove the save and start, or stay on the menu (also Esc and the
  // gamepad's B while it is up, unless the options screen over it takes them).
  void ConfirmNewGame();
  void CancelNewGame();
  // Loads the game scene and puts the saved game back into it.
  void ContinueGame();
  void ExitGame();
  // Open xURL / itchURL in the system browser (http and https addresses only).
  void GoToX();
  void GoToItch();
  // Frees the pointer and shows it.
  void EnableCursor();

  void OnStart() override;
  void OnUpdate() override;

 private:
  // Reads the save: Continue shows when there is one that reads; the message when one was set aside.
  void RefreshSave();

  bool hasSave_ = false;
};
