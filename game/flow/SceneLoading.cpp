/*
 * Loads scenes by fixed names, at once for the game and through a delayed call for the menu.
 */
#include "game/flow/SceneLoading.h"

#include "game/GameSingleton.h"
#include "game/flow/AudioSlider.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

void SceneLoading::OnCreate() { ClaimSingleton(instance, *this); }

void SceneLoading::LoadGame() { GetEngine().LoadScene("Game"); }

void SceneLoading::LoadMainMenu(float delay) {
  AudioSlider::instance->UnmuteAudio();
  // The delayed call is given as text that matches the method registered below; renaming one means
  // renaming the other.
  CallLater("MainMenuScene", delay);
}

void SceneLoading::MainMenuScene() { GetEngine().LoadScene("MainMenu"); }

HOST_REGISTER(SceneLoading) {
  type.Base<host::Component>()
      .StaticField("instance", &SceneLoading::instance)
      .Field("gameScene", &SceneLoading::gameScene)
      .Field("menuScene", &SceneLoading::menuScene)
      .Method("LoadGame", &SceneLoading::LoadGame)
      .Method("LoadMainMenu", &SceneLoading::LoadMainMenu)
      .Method("MainMenuScene", &SceneLoading::MainMenuScene);
}
