#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Engine;
class InputActionAsset;
class InputDevices;
class Logger;

// The action-map service: loads action assets from JSON and, every frame, works out the state of the
// enabled actions of every live asset from the input devices. Made before the engine and destroyed
// after it; assets that outlive it stop updating.
class ActionMapService {
 public:
  ActionMapService(InputDevices& devices, Logger& log);
  ActionMapService(const ActionMapService&) = delete;
  ActionMapService& operator=(const ActionMapService&) = delete;
  ~ActionMapService();

  // Attaches as the engine's ActionMapService and updates in every Input phase.
  void Attach(Engine& engine);
  // Loads an asset updated by this service (see InputActionAsset::FromJson).
  std::unique_ptr<InputActionAsset> Load(std::string_view json, std::string source);
  // Works out every enabled action of every live asset; a failing notification handler is logged.
  void Update();

  InputDevices& Devices() const { return devices_; }
  Logger& Log() const { return log_; }
  size_t AssetCount() const { return assets_.size(); }

 private:
  friend class InputActionAsset;
  void Join(InputActionAsset* asset) { assets_.push_back(asset); }
  void Leave(InputActionAsset* asset);

  InputDevices& devices_;
  Logger& log_;
  std::vector<InputActionAsset*> assets_;
};

}  // namespace host
