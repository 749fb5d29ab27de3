#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/ControlPath.h"
#include "host/input/InputAction.h"
#include "host/input/InputBinding.h"

namespace host {

class InputActionAsset;

// A named set of actions and their bindings inside an action asset. Owned by its asset.
class InputActionMap {
 public:
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  InputActionAsset& Asset() const { return *asset_; }
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
  // Bindings in file order (composites followed by their parts).
  const std::vector<InputBinding>& Bindings() const { return bindings_; }

  // The action named (or with the id) `nameOrId`; null, or with `throwIfNotFound` an
  // InputActionAssetError naming the asset and map.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  // Enables or disables every action of the map.
  void Enable();
  void Disable();
  bool Enabled() const { return enabled_; }

 private:
  friend class InputActionAsset;
  friend class InputAction;
  InputActionMap() = default;

  enum class Composite { None, Vector2D, Axis1D };
  // Parts of composites: up, down, left, right (2D vector), negative, positive (1D axis).
  enum class PartRole : unsigned char { Up, Down, Left, Right, Negative, Positive, Count };
  struct Resolved {
    std::vector<InputControl> controls;  // empty for composite heads
    Composite composite = Composite::None;
    std::vector<int> parts;           // a composite head's part bindings
    PartRole role = PartRole::Count;  // a part's role
    // What passes the asset's binding mask and device list (see RefreshFilters).
    bool active = true;
    bool partOfComposite = false;
    std::vector<char> controlAllowed;  // by control
  };

  // Brings the filter results of every binding up to date with the asset's filters; the asset calls
  // it before the actions read their bindings.
  void RefreshFilters();
  bool ComputeBindingActive(int index) const;
  bool ComputeControlAllowed(const InputControl& control) const;

  InputActionAsset* asset_ = nullptr;
  std::string name_;
  std::string id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputBinding> bindings_;
  std::vector<Resolved> resolved_;
  unsigned filterGeneration_ = ~0u;
  bool enabled_ = false;
};

}  // namespace host
