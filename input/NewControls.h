/*
 * Wraps an input action asset in typed accessors, so that callers reach the map and its action
 * through members and not by name. The wrapper owns the asset, while the map and action pointers
 * and the GamePlay view only refer to it. The methods for masks, devices, schemes and lookup pass
 * the call on to the asset, so they need one to be present.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/input/InputAction.h"
#include "host/input/InputActionAsset.h"

namespace host {
class ActionMapService;
}

// The second built-in action asset ("New Controls": map GamePlay with one action, Attack on R).
// Copies are independent, as with PlayerInput.
class NewControls {
 public:
  using CallbackContext = host::InputAction::CallbackContext;

  // The asset's JSON text.
  static const char* const kJson;

  // Implemented by code that wants Attack callbacks. Instances are kept as plain pointers and not
  // owned, so one has to be removed before it is destroyed.
  class IGamePlayActions {
   public:
    virtual ~IGamePlayActions() = default;
    virtual void OnAttack(const CallbackContext& context) = 0;
  };

  // View of the GamePlay map; valid while its NewControls lives.
  class GamePlayActions {
   public:
    // Holds only the wrapper's address, so a view copied out of GamePlay still acts on that one
    // NewControls.
    explicit GamePlayActions(NewControls* wrapper) : wrapper_(wrapper) {}
    host::InputAction& Attack() const { return *wrapper_->m_GamePlay_Attack; }
    host::InputActionMap& Get() const { return *wrapper_->m_GamePlay; }
    void Enable() { Get().Enable(); }
    void Disable() { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    void AddCallbacks(IGamePlayActions* instance);
    void RemoveCallbacks(IGamePlayActions* instance);
    void SetCallbacks(IGamePlayActions* instance);

   private:
    // Hooks the instance when add is true and unhooks it when false, without touching the list of
    // registered objects.
    void Subscribe(IGamePlayActions* instance, bool add);
    NewControls* wrapper_;
  };

  // Builds the asset from kJson, updated by `service` (null: it never actuates).
  explicit NewControls(host::ActionMapService* service = nullptr);
  NewControls(const NewControls& other);
  NewControls& operator=(const NewControls& other);
  ~NewControls();

  std::unique_ptr<host::InputActionAsset> asset;
  // The copy constructor leaves this member to its initializer, so a copy's view refers to the
  // copy and not to the source.
  GamePlayActions GamePlay{this};

  void Enable() { asset->Enable(); }
  void Disable() { asset->Disable(); }
  // Frees the map and action along with the asset; the accessors may not be used afterwards until
  // an assignment has rebuilt them.
  void Dispose() { asset.reset(); }

  const host::InputControlScheme& MyPlayerScheme() const;

  const std::optional<host::InputBinding>& bindingMask() const { return asset->BindingMask(); }
  void bindingMask(std::optional<host::InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<host::InputDeviceKind>>& devices() const { return asset->Devices(); }
  void devices(std::optional<std::vector<host::InputDeviceKind>> list) { asset->SetDevices(std::move(list)); }
  const std::vector<host::InputControlScheme>& controlSchemes() const { return asset->ControlSchemes(); }
  std::vector<const host::InputBinding*> bindings() const { return asset->Bindings(); }
  bool Contains(const host::InputAction& action) const { return asset->Contains(action); }
  std::vector<host::InputAction*> GetEnumerator() const { return asset->Actions(); }
  host::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
    return asset->FindAction(actionNameOrId, throwIfNotFound);
  }
  int FindBinding(const host::InputBinding& bindingMask, host::InputAction*& action) const {
    return asset->FindBinding(bindingMask, action);
  }

 private:
  void Build();

  host::ActionMapService* service_ = nullptr;
  host::InputActionMap* m_GamePlay = nullptr;
  std::vector<IGamePlayActions*> m_GamePlayActionsCallbackInterfaces;
  host::InputAction* m_GamePlay_Attack = nullptr;
  // Filled by the const MyPlayerScheme, hence mutable.
  mutable int m_MyPlayerSchemeIndex = -1;
};
