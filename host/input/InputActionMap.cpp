/*
 * Finds and switches the actions of one map and caches which bindings and controls pass the
 * asset's mask and device list. RefreshFilters compares its stored generation with the asset's,
 * refills every Resolved entry when they differ, then has the actions rebuild their readers. The
 * map starts at ~0u and the asset at 0, so a new map does not count as up to date.
 */
#include "host/input/InputActionMap.h"

#include <algorithm>

#include "host/input/InputActionAsset.h"

namespace host {

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& action : actions_)
    if (action->Name() == nameOrId || (!action->Id().empty() && action->Id() == nameOrId)) return action.get();
  if (throwIfNotFound)
    throw InputActionAssetError(asset_->Source() + ": no action '" + std::string(nameOrId) + "' in map '" + name_ +
                                "'");
  return nullptr;
}

void InputActionMap::Enable() {
  enabled_ = true;
  for (const auto& action : actions_) action->Enable();
}

void InputActionMap::Disable() {
  enabled_ = false;
  for (const auto& action : actions_) action->Disable();
}

void InputActionMap::RefreshFilters() {
  if (filterGeneration_ == asset_->FilterGeneration()) return;
  for (size_t i = 0; i < resolved_.size(); ++i) {
    Resolved& resolved = resolved_[i];
    resolved.active = ComputeBindingActive(static_cast<int>(i));
    resolved.partOfComposite = bindings_[i].isPartOfComposite;
    resolved.controlAllowed.clear();
    for (const InputControl& control : resolved.controls)
      resolved.controlAllowed.push_back(ComputeControlAllowed(control));
  }
  filterGeneration_ = asset_->FilterGeneration();
  // Runs last, once every entry is refilled, so that no action rebuilds from half-updated results.
  for (const auto& action : actions_) action->RebuildReaders();
}

bool InputActionMap::ComputeBindingActive(int index) const {
  const std::optional<InputBinding>& mask = asset_->BindingMask();
  if (!mask) return true;
  const Resolved& resolved = resolved_[static_cast<size_t>(index)];
  // A head is active when at least one of its parts matches; its own fields, such as groups, are
  // not compared.
  if (resolved.composite != Composite::None)
    return std::any_of(resolved.parts.begin(), resolved.parts.end(),
                       [&](int part) { return bindings_[static_cast<size_t>(part)].Matches(*mask); });
  return bindings_[static_cast<size_t>(index)].Matches(*mask);
}

bool InputActionMap::ComputeControlAllowed(const InputControl& control) const {
  const auto& devices = asset_->Devices();
  if (!devices) return true;
  auto has = [&](InputDeviceKind kind) { return std::find(devices->begin(), devices->end(), kind) != devices->end(); };
  // A Pointer control passes when the list holds either Mouse or Touchscreen.
  if (control.device == InputDeviceKind::Pointer)
    return has(InputDeviceKind::Mouse) || has(InputDeviceKind::Touchscreen);
  return has(control.device);
}

}  // namespace host
