#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/input/InputActionEventData.h"
#include "host/input/InputMappingPlayer.h"

namespace host {

class Engine;
class InputDevices;
class Logger;

// An input-mapping configuration that cannot be used; names the file and the place.
class InputMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The input-mapping service: numbered players whose named axis and button actions are fed by device
// controls and on-screen controls (see docs/input.md for the configuration file). Every frame, in the
// Input phase, it works out each action of each player and then reports the input events.
// Made before the engine and destroyed after it.
class InputMappingService {
 public:
  InputMappingService(InputDevices& devices, Logger& log);
  InputMappingService(const InputMappingService&) = delete;
  InputMappingService& operator=(const InputMappingService&) = delete;
  ~InputMappingService();

  // Attaches as the engine's InputMappingService and updates in every Input phase.
  void Attach(Engine& engine);
  // Takes the configuration (once); `source` names it in messages. Throws InputMappingError and stays
  // not ready; std::logic_error when already configured.
  void Configure(const nlohmann::json& configuration, const std::string& source);
  // Reads and takes a configuration file.
  void LoadFile(const std::filesystem::path& path);

  // Configured and updating.
  bool IsReady() const { return ready_; }
  // The player with `id`, or null.
  InputMappingPlayer* GetPlayer(int id) const;
  const std::vector<std::unique_ptr<InputMappingPlayer>>& Players() const { return players_; }
  // Index of a named action, or -1.
  int ActionIndex(std::string_view name) const;
  InputMappingActionType ActionType(int index) const { return actions_[static_cast<size_t>(index)].type; }
  const std::string& ActionName(int index) const { return actions_[static_cast<size_t>(index)].name; }

  // Works out every action, then reports the events; a failing handler is logged and the rest run.
  // `unscaledDelta` turns per-frame motion into per-second values where an element asks for it.
  void Update(float unscaledDelta);

 private:
  struct Action {
    std::string name;
    InputMappingActionType type = InputMappingActionType::Button;
  };

  InputDevices& devices_;
  Logger& log_;
  std::vector<Action> actions_;
  std::vector<std::unique_ptr<InputMappingPlayer>> players_;
  bool ready_ = false;
};

}  // namespace host
