#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

// Switches between the menu and the farm. One per scene.
class SceneLoading : public host::Component {
 public:
  static inline host::Ref<SceneLoading> instance;
  // Scene names as set in the scene (not read by code).
  std::string gameScene;
  std::string menuScene;

  // Loads "Game".
  void LoadGame();
  // Unmutes, then loads "MainMenu" after `delay` seconds of game time.
  void LoadMainMenu(float delay);
  void MainMenuScene();

  void OnCreate() override;
};
