#pragma once

#include <string>

#include "host/Object.h"

// A scene that has finished loading, as the translation layer hands it on (OnSceneLoaded). Scenes
// are also a kind of the asset map; no asset is a scene.
class Scene : public host::Object {
 public:
  Scene() = default;
  explicit Scene(std::string name) : name(std::move(name)) {}

  std::string name;
};
