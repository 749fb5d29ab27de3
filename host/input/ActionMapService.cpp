/*
 * Keeps a list of non-owned asset pointers and updates each asset once per Input phase with the
 * devices' current time. The engine's handler captures this service, so the service must outlive
 * its last call.
 */
#include "host/input/ActionMapService.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/input/InputActionAsset.h"
#include "host/input/InputDevices.h"
#include "host/platform/Logger.h"

namespace host {

ActionMapService::ActionMapService(InputDevices& devices, Logger& log) : devices_(devices), log_(log) {}

ActionMapService::~ActionMapService() {
  // Surviving assets must not keep a pointer to a destroyed service.
  for (InputActionAsset* asset : assets_) asset->service_ = nullptr;
}

void ActionMapService::Attach(Engine& engine) {
  engine.AttachService<ActionMapService>(this);
  engine.AddPhaseHandler(FramePhase::Input, [this] { Update(); });
}

std::unique_ptr<InputActionAsset> ActionMapService::Load(std::string_view json, std::string source) {
  return InputActionAsset::FromJson(json, std::move(source), this);
}

void ActionMapService::Leave(InputActionAsset* asset) { std::erase(assets_, asset); }

void ActionMapService::Update() {
  // A notification handler may disable, make or destroy assets: walk a copy, skipping the departed.
  std::vector<InputActionAsset*> assets = assets_;
  for (InputActionAsset* asset : assets) {
    // Compares the pointer without following it, since the asset may already be destroyed. Assets
    // that joined during this pass wait for the next one.
    if (std::find(assets_.begin(), assets_.end(), asset) == assets_.end()) continue;
    try {
      asset->Update(devices_, devices_.Now());
    } catch (const std::exception& error) {
      log_.Error("input action handler of '" + asset->Name() + "' failed: " + error.what());
    }
  }
}

}  // namespace host
