#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/ControlPath.h"
#include "host/input/InputActionMap.h"
#include "host/input/InputBinding.h"
#include "host/input/InputControlScheme.h"

namespace host {

class ActionMapService;
class InputDevices;
template <class Error>
class JsonFieldReader;

// An action asset that cannot be loaded, or a lookup that failed loudly. Names the asset and the place.
class InputActionAssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A set of action maps and control schemes loaded from JSON text:
//   {"name", "maps": [{"name", "id", "actions": [{"name", "type", "id", "expectedControlType",
//     "processors", "interactions", "initialStateCheck"}], "bindings": [{"name", "id", "path",
//     "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
//    "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]}]}
// Each asset is independent: enabling or disabling one leaves every other copy alone. An asset made
// with a service is updated by it every frame while it lives; without one its actions never actuate.
class InputActionAsset {
 public:
  // Parses and checks the text; `source` names it in messages. Throws InputActionAssetError.
  static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, std::string source,
                                                    ActionMapService* service = nullptr);
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;
  // Leaves the service.
  ~InputActionAsset();

  const std::string& Name() const { return name_; }
  const std::string& Source() const { return source_; }
  const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps_; }
  const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
  // Index of the scheme named `name`, or -1.
  int FindControlSchemeIndex(std::string_view name) const;

  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // By action name or id, or "Map/Action". Null, or with `throwIfNotFound` an InputActionAssetError.
  InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
  // Index (in its map's binding list) of the first binding matching `mask`, setting `action` to its
  // action; -1 when none matches.
  int FindBinding(const InputBinding& mask, InputAction*& action) const;
  bool Contains(const InputAction& action) const;
  // Every action of every map, in order.
  std::vector<InputAction*> Actions() const;
  // Every binding of every map, in order.
  std::vector<const InputBinding*> Bindings() const;

  // Points binding `n` of `action` (counting the action's bindings, composite parts included, in
  // file order) at `path` from now on. False, changing nothing, for an unknown action, a number out
  // of range, a composite head or a path that names no control.
  bool OverrideBindingPath(std::string_view action, int n, const std::string& path);

  // Only bindings matching the mask are used (none: all).
  const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
  void SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    ++filterGeneration_;
  }
  // Only controls of these devices are used (none: all).
  const std::optional<std::vector<InputDeviceKind>>& Devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDeviceKind>> devices) {
    devices_ = std::move(devices);
    ++filterGeneration_;
  }
  // Counts the changes of the binding mask and the device list (the maps cache what passes them).
  unsigned FilterGeneration() const { return filterGeneration_; }

  // Enables or disables every map.
  void Enable();
  void Disable();
  // Some map is enabled.
  bool Enabled() const;

  // The frame update (called by the service): works out every enabled action.
  void Update(const InputDevices& devices, double now);
  ActionMapService* Service() const { return service_; }

 private:
  friend class ActionMapService;
  using Reader = JsonFieldReader<InputActionAssetError>;
  InputActionAsset() = default;

  // The steps of FromJson, each reading one JSON object.
  static std::unique_ptr<InputActionMap> ReadMap(const Reader& reader, InputActionAsset& asset);
  static std::unique_ptr<InputAction> ReadAction(const Reader& reader, InputActionMap& map);
  static void ReadInteraction(const Reader& reader, InputAction& action);
  // `composite` is the index of the composite that parts read next belong to (-1: none).
  static void ReadBinding(const Reader& reader, InputActionMap& map, int& composite);
  static InputActionMap::Composite CompositeKind(const Reader& reader, const std::string& path);
  static InputActionMap::PartRole JoinComposite(const Reader& reader, InputActionMap& map, int composite,
                                                const InputBinding& part, int index);

  std::string source_;
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<InputDeviceKind>> devices_;
  unsigned filterGeneration_ = 0;
  ActionMapService* service_ = nullptr;
};

}  // namespace host
