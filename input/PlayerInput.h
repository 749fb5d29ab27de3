#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/input/InputAction.h"
#include "host/input/InputActionAsset.h"

namespace host {
class ActionMapService;
}
class BindingOverrides;

// The game's action asset ("PlayerInput": maps Player and UI, five control schemes) built into the
// program as JSON text, with named access to every map and action. Each owner keeps its own copy;
// copies are independent (copying makes a fresh, disabled copy of the asset without callbacks).
class PlayerInput {
 public:
  using CallbackContext = host::InputAction::CallbackContext;

  // The asset's JSON text.
  static const char* const kJson;

  // One method per action of the Player map, called on started, performed and canceled.
  class IPlayerActions {
   public:
    virtual ~IPlayerActions() = default;
    virtual void OnMove(const CallbackContext& context) = 0;
    virtual void OnLook(const CallbackContext& context) = 0;
    virtual void OnAttack(const CallbackContext& context) = 0;
    virtual void OnInteract(const CallbackContext& context) = 0;
    virtual void OnCrouch(const CallbackContext& context) = 0;
    virtual void OnJump(const CallbackContext& context) = 0;
    virtual void OnPrevious(const CallbackContext& context) = 0;
    virtual void OnNext(const CallbackContext& context) = 0;
    virtual void OnSprint(const CallbackContext& context) = 0;
  };

  // One method per action of the UI map.
  class IUIActions {
   public:
    virtual ~IUIActions() = default;
    virtual void OnNavigate(const CallbackContext& context) = 0;
    virtual void OnSubmit(const CallbackContext& context) = 0;
    virtual void OnCancel(const CallbackContext& context) = 0;
    virtual void OnPoint(const CallbackContext& context) = 0;
    virtual void OnClick(const CallbackContext& context) = 0;
    virtual void OnRightClick(const CallbackContext& context) = 0;
    virtual void OnMiddleClick(const CallbackContext& context) = 0;
    virtual void OnScrollWheel(const CallbackContext& context) = 0;
    virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
    virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;
    virtual void OnEscape(const CallbackContext& context) = 0;
    virtual void OnObjectives(const CallbackContext& context) = 0;
  };

  // View of the Player map; valid while its PlayerInput lives.
  class PlayerActions {
   public:
    explicit PlayerActions(PlayerInput* wrapper) : wrapper_(wrapper) {}
    host::InputAction& Move() const { return *wrapper_->m_Player_Move; }
    host::InputAction& Look() const { return *wrapper_->m_Player_Look; }
    host::InputAction& Attack() const { return *wrapper_->m_Player_Attack; }
    host::InputAction& Interact() const { return *wrapper_->m_Player_Interact; }
    host::InputAction& Crouch() const { return *wrapper_->m_Player_Crouch; }
    host::InputAction& Jump() const { return *wrapper_->m_Player_Jump; }
    host::InputAction& Previous() const { return *wrapper_->m_Player_Previous; }
    host::InputAction& Next() const { return *wrapper_->m_Player_Next; }
    host::InputAction& Sprint() const { return *wrapper_->m_Player_Sprint; }
    host::InputActionMap& Get() const { return *wrapper_->m_Player; }
    void Enable() { Get().Enable(); }
    void Disable() { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    // Subscribes the object's methods to started, performed and canceled of every action (once).
    void AddCallbacks(IPlayerActions* instance);
    void RemoveCallbacks(IPlayerActions* instance);
    // Removes every registered object, then adds `instance` (null: none).
    void SetCallbacks(IPlayerActions* instance);

   private:
    void Subscribe(IPlayerActions* instance, bool add);
    PlayerInput* wrapper_;
  };

  // View of the UI map; valid while its PlayerInput lives.
  class UIActions {
   public:
    explicit UIActions(PlayerInput* wrapper) : wrapper_(wrapper) {}
    host::InputAction& Navigate() const { return *wrapper_->m_UI_Navigate; }
    host::InputAction& Submit() const { return *wrapper_->m_UI_Submit; }
    host::InputAction& Cancel() const { return *wrapper_->m_UI_Cancel; }
    host::InputAction& Point() const { return *wrapper_->m_UI_Point; }
    host::InputAction& Click() const { return *wrapper_->m_UI_Click; }
    host::InputAction& RightClick() const { return *wrapper_->m_UI_RightClick; }
    host::InputAction& MiddleClick() const { return *wrapper_->m_UI_MiddleClick; }
    host::InputAction& ScrollWheel() const { return *wrapper_->m_UI_ScrollWheel; }
    host::InputAction& TrackedDevicePosition() const { return *wrapper_->m_UI_TrackedDevicePosition; }
    host::InputAction& TrackedDeviceOrientation() const { return *wrapper_->m_UI_TrackedDeviceOrientation; }
    host::InputAction& Escape() const { return *wrapper_->m_UI_Escape; }
    host::InputAction& Objectives() const { return *wrapper_->m_UI_Objectives; }
    host::InputActionMap& Get() const { return *wrapper_->m_UI; }
    void Enable() { Get().Enable(); }
    void Disable() { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    void AddCallbacks(IUIActions* instance);
    void RemoveCallbacks(IUIActions* instance);
    void SetCallbacks(IUIActions* instance);

   private:
    void Subscribe(IUIActions* instance, bool add);
    PlayerInput* wrapper_;
  };

  // Builds the asset from kJson with the player's binding overrides (`overrides`, the engine's; null:
  // the built-in bindings), which it follows while it lives and which must outlive it; updated by
  // `service` (null: it never actuates). Throws host::InputActionAssetError when a map or action is
  // missing.
  explicit PlayerInput(host::ActionMapService* service = nullptr, BindingOverrides* overrides = nullptr);
  PlayerInput(const PlayerInput& other);
  PlayerInput& operator=(const PlayerInput& other);
  ~PlayerInput();

  // The loaded asset (null after Dispose).
  std::unique_ptr<host::InputActionAsset> asset;
  PlayerActions Player{this};
  UIActions UI{this};

  // Enables or disables every map.
  void Enable() { asset->Enable(); }
  void Disable() { asset->Disable(); }
  // Destroys the asset.
  void Dispose() { asset.reset(); }

  // The control schemes, looked up by name the first time and then by cached index.
  const host::InputControlScheme& KeyboardMouseScheme() const;
  const host::InputControlScheme& GamepadScheme() const;
  const host::InputControlScheme& TouchScheme() const;
  const host::InputControlScheme& JoystickScheme() const;
  const host::InputControlScheme& XRScheme() const;

  // Pass-throughs to the asset.
  const std::optional<host::InputBinding>& bindingMask() const { return asset->BindingMask(); }
  void bindingMask(std::optional<host::InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<host::InputDeviceKind>>& devices() const { return asset->Devices(); }
  void devices(std::optional<std::vector<host::InputDeviceKind>> list) { asset->SetDevices(std::move(list)); }
  const std::vector<host::InputControlScheme>& controlSchemes() const { return asset->ControlSchemes(); }
  std::vector<const host::InputBinding*> bindings() const { return asset->Bindings(); }
  bool Contains(const host::InputAction& action) const { return asset->Contains(action); }
  // Every action of the asset, in order.
  std::vector<host::InputAction*> GetEnumerator() const { return asset->Actions(); }
  host::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
    return asset->FindAction(actionNameOrId, throwIfNotFound);
  }
  int FindBinding(const host::InputBinding& bindingMask, host::InputAction*& action) const {
    return asset->FindBinding(bindingMask, action);
  }

 private:
  void Build();
  void FollowOverrides();
  void LeaveOverrides();
  void ApplyOverrides();
  const host::InputControlScheme& Scheme(int& index, std::string_view name) const;

  host::ActionMapService* service_ = nullptr;
  BindingOverrides* overrides_ = nullptr;
  std::uint64_t overridesHandler_ = 0;
  host::InputActionMap* m_Player = nullptr;
  std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
  host::InputAction* m_Player_Move = nullptr;
  host::InputAction* m_Player_Look = nullptr;
  host::InputAction* m_Player_Attack = nullptr;
  host::InputAction* m_Player_Interact = nullptr;
  host::InputAction* m_Player_Crouch = nullptr;
  host::InputAction* m_Player_Jump = nullptr;
  host::InputAction* m_Player_Previous = nullptr;
  host::InputAction* m_Player_Next = nullptr;
  host::InputAction* m_Player_Sprint = nullptr;
  host::InputActionMap* m_UI = nullptr;
  std::vector<IUIActions*> m_UIActionsCallbackInterfaces;
  host::InputAction* m_UI_Navigate = nullptr;
  host::InputAction* m_UI_Submit = nullptr;
  host::InputAction* m_UI_Cancel = nullptr;
  host::InputAction* m_UI_Point = nullptr;
  host::InputAction* m_UI_Click = nullptr;
  host::InputAction* m_UI_RightClick = nullptr;
  host::InputAction* m_UI_MiddleClick = nullptr;
  host::InputAction* m_UI_ScrollWheel = nullptr;
  host::InputAction* m_UI_TrackedDevicePosition = nullptr;
  host::InputAction* m_UI_TrackedDeviceOrientation = nullptr;
  host::InputAction* m_UI_Escape = nullptr;
  host::InputAction* m_UI_Objectives = nullptr;
  mutable int m_KeyboardMouseSchemeIndex = -1;
  mutable int m_GamepadSchemeIndex = -1;
  mutable int m_TouchSchemeIndex = -1;
  mutable int m_JoystickSchemeIndex = -1;
  mutable int m_XRSchemeIndex = -1;
};
