/*
 * Builds an action asset from embedded JSON and keeps pointers to its one map and action. The
 * constructors and assignment all go through Build, so each object has an asset of its own. The
 * GamePlay view registers callback objects through the action_callbacks helpers, with Subscribe as
 * the step that hooks or unhooks them.
 */
#include "input/NewControls.h"

#include <algorithm>

#include "host/input/ActionMapService.h"
#include "input/ActionCallbacks.h"

// The map, action and scheme names in this text must match those that Build and MyPlayerScheme
// look up.
const char* const NewControls::kJson = R"json({
  "name": "New Controls",
  "maps": [
    {
      "name": "GamePlay", "id": "91f003ea-2b28-5054-8f4d-88c5e7d1cf16",
      "actions": [
        {"name": "Attack", "type": "Button", "id": "6feab4ab-cc64-5a65-8cea-9608840641ca", "expectedControlType": "Button", "processors": "", "interactions": "Press", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "id": "d3b2b8ea-ba5a-5400-b6b7-f20832c7090c", "path": "<Keyboard>/r", "interactions": "", "processors": "", "groups": "MyPlayer", "action": "Attack", "isComposite": false, "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": [
    {"name": "MyPlayer", "bindingGroup": "MyPlayer", "devices": []}
  ]
})json";

NewControls::NewControls(host::ActionMapService* service) : service_(service) { Build(); }

NewControls::NewControls(const NewControls& other) : service_(other.service_) { Build(); }

NewControls& NewControls::operator=(const NewControls& other) {
  if (this == &other) return *this;
  // Registered callbacks and the cached scheme index belong to the asset that Build replaces, so
  // they are dropped and not taken from other. Callback objects have to be added again after an
  // assignment.
  m_GamePlayActionsCallbackInterfaces.clear();
  m_MyPlayerSchemeIndex = -1;
  service_ = other.service_;
  Build();
  return *this;
}

NewControls::~NewControls() = default;

void NewControls::Build() {
  asset = host::InputActionAsset::FromJson(kJson, "New Controls", service_);
  m_GamePlay = asset->FindActionMap("GamePlay", true);
  m_GamePlay_Attack = m_GamePlay->FindAction("Attack", true);
}

const host::InputControlScheme& NewControls::MyPlayerScheme() const {
  // -1 means not looked up yet; a found index is reused until an assignment resets it.
  if (m_MyPlayerSchemeIndex == -1) m_MyPlayerSchemeIndex = asset->FindControlSchemeIndex("MyPlayer");
  if (m_MyPlayerSchemeIndex < 0) throw host::InputActionAssetError("New Controls: no control scheme 'MyPlayer'");
  return asset->ControlSchemes()[static_cast<size_t>(m_MyPlayerSchemeIndex)];
}

void NewControls::GamePlayActions::Subscribe(IGamePlayActions* instance, bool add) {
  action_callbacks::HookPhases(Attack(), instance, &IGamePlayActions::OnAttack, add);
}

void NewControls::GamePlayActions::AddCallbacks(IGamePlayActions* instance) {
  action_callbacks::AddInterface(wrapper_->m_GamePlayActionsCallbackInterfaces, instance,
                                 [this](IGamePlayActions* i, bool add) { Subscribe(i, add); });
}

void NewControls::GamePlayActions::RemoveCallbacks(IGamePlayActions* instance) {
  action_callbacks::RemoveInterface(wrapper_->m_GamePlayActionsCallbackInterfaces, instance,
                                    [this](IGamePlayActions* i, bool add) { Subscribe(i, add); });
}

void NewControls::GamePlayActions::SetCallbacks(IGamePlayActions* instance) {
  // A copy is walked because RemoveCallbacks works on the member list itself, and erasing from
  // that would invalidate the loop's iterators.
  auto list = wrapper_->m_GamePlayActionsCallbackInterfaces;
  for (auto* registered : list) RemoveCallbacks(registered);
  AddCallbacks(instance);
}
