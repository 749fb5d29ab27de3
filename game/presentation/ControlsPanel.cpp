/*
 * Fills the control list for the device in use and refills it only when something it shows has
 * changed. OnUpdate compares the active device and the override revision with the pair that the
 * last Show stored. Show then gathers the names from the action asset and the input mapping and
 * writes them into the child rows.
 */
#include "game/presentation/ControlsPanel.h"

#include "game/presentation/ControlsRow.h"
#include "host/Engine.h"
#include "host/input/InputMappingService.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"
#include "input/BindingOverrides.h"
#include "input/ControlBindings.h"
#include "input/CustomInputManager.h"

void ControlsPanel::OnCreate() { bindings_.emplace(nullptr, GetEngine().FindService<BindingOverrides>()); }

void ControlsPanel::OnEnable() { Show(ActiveDevice()); }

void ControlsPanel::OnUpdate() {
  if (const host::ActiveInput device = ActiveDevice();
      device != shown_ || BindingOverrides::Of(GetEngine()).Revision() != shownRevision_)
    Show(device);
}

host::ActiveInput ControlsPanel::ActiveDevice() const {
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  return devices ? devices->ActiveDevice() : host::InputDevices::DefaultActiveInput();
}

void ControlsPanel::Show(host::ActiveInput device) {
  // Device and revision are stored together on each fill; if either were left out, OnUpdate would
  // see a difference and refill the rows every frame.
  shown_ = device;
  shownRevision_ = BindingOverrides::Of(GetEngine()).Revision();
  const host::InputMappingPlayer* mapping = nullptr;
  // Until the mapping service is ready, mapping stays null and the names are built without it.
  // With no input manager, player 0 is used.
  if (const host::InputMappingService* service = GetEngine().FindService<host::InputMappingService>();
      service && service->IsReady()) {
    const CustomInputManager* input = CustomInputManager::instance.Get();
    mapping = service->GetPlayer(input ? input->playerId : 0);
  }
  const ControlBindings names(bindings_ ? bindings_->asset.get() : nullptr, mapping, CustomInputManager::Panel());
  for (ControlsRow* row : GetOwner().GetComponentsInChildren<ControlsRow>(true))
    if (host::Text* value = row->value.Get()) value->SetText(names.Text(device, row->actions, row->mappingActions));
  // Comparing each title with the device also hides the previous device's title in the same call;
  // a title that is not set is skipped.
  auto title = [](const host::Ref<host::SceneObject>& object, bool shown) {
    if (host::SceneObject* target = object.Get()) target->SetActive(shown);
  };
  title(keyboardTitle, device == host::ActiveInput::KeyboardMouse);
  title(gamepadTitle, device == host::ActiveInput::Gamepad);
  title(touchTitle, device == host::ActiveInput::Touch);
}

HOST_REGISTER(ControlsPanel) {
  type.Base<host::Component>()
      .Field("keyboardTitle", &ControlsPanel::keyboardTitle)
      .Field("gamepadTitle", &ControlsPanel::gamepadTitle)
      .Field("touchTitle", &ControlsPanel::touchTitle);
}
