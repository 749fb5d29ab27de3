#pragma once

#include <filesystem>
#include <memory>

#include "host/input/ActionMapService.h"
#include "host/input/InputDevices.h"
#include "host/input/InputMappingService.h"
#include "host/input/InputScript.h"

namespace host {

class Engine;
class Logger;

// The three input services of a run, wired in frame order: devices (fed by their sources), then the
// action maps, then the input mapping. Made before the engine and destroyed after it.
class InputServices {
 public:
  explicit InputServices(Logger& log);
  InputServices(const InputServices&) = delete;
  InputServices& operator=(const InputServices&) = delete;
  ~InputServices();

  // Attaches the three services to the engine, in that order.
  void Attach(Engine& engine);
  // Configures the input mapping from a file. A file that cannot be used is logged as an error and
  // leaves the mapping not ready (the game then reads no mapped input); returns whether it loaded.
  bool LoadMapping(const std::filesystem::path& path);
  // Feeds `script` into the devices at the start of every frame, on the engine's unscaled clock.
  void FeedScript(InputScript script);

  InputDevices& Devices() { return devices_; }
  ActionMapService& ActionMaps() { return actionMaps_; }
  InputMappingService& Mapping() { return mapping_; }
  // The script being fed, or null.
  const InputScript* Script() const { return script_.get(); }

 private:
  Logger& log_;
  InputDevices devices_;
  ActionMapService actionMaps_;
  InputMappingService mapping_;
  std::unique_ptr<InputScript> script_;
  InputDevices::SourceId scriptSource_ = 0;
};

}  // namespace host
