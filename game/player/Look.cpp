#include "game/player/Look.h"

#include <algorithm>
#include <cmath>

#include "game/GameSingleton.h"
#include "game/flow/GameSettings.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/input/ActionMapService.h"
#include "host/input/InputDevices.h"
#include "host/platform/SettingsStore.h"
#include "host/registry/TypeBuilder.h"
#include "input/BindingOverrides.h"
#include "input/CustomInputManager.h"
#include "input/ModalScreen.h"

namespace {

// Look input below this (on the doubled axis) counts as none.
constexpr double kDeadZone = 0.2;

float DeadZoned(float value) { return std::abs(static_cast<double>(value)) < kDeadZone ? 0.0f : value; }

// Whether the mouse or a finger moved during this frame.
bool PointerMoved(const host::InputDevices& devices) {
  if (devices.MouseDelta() != glm::vec2(0.0f)) return true;
  const std::vector<host::Touch>& touches = devices.Touches();
  return std::any_of(touches.begin(), touches.end(), [](const host::Touch& touch) { return touch.moved; });
}

}  // namespace

void Look::OnCreate() {
  controls.emplace(GetEngine().FindService<host::ActionMapService>(), GetEngine().FindService<BindingOverrides>());
  if (host::SceneObject* camera = GetEngine().FindWithTag("MainCamera"))
    playerCamera = &camera->GetTransform();
  else
    GetEngine().LogError("Look on '" + GetOwner().name + "': no object tagged \"MainCamera\"; the view cannot tilt");
  ClaimSingleton(instance, *this);
}

void Look::OnEnable() { controls->Enable(); }

void Look::OnDisable() { controls->Disable(); }

void Look::OnStart() {
  lookEnabled = true;
  // A stored 0 is kept: the key exists.
  const float sens = GetEngine().Settings().GetFloat(SensitivityKey).value_or(20.0f);
  invertY = GameSettings::GetBool(GetEngine().Settings(), GameSettings::InvertY);
  ChangeMouseSens(sens);
}

void Look::ChangeMouseSens(float sens) {
  mouseSens = sens;
  host::SettingsStore& settings = GetEngine().Settings();
  settings.SetFloat(SensitivityKey, sens);
  settings.Save();
  HUDController::instance->ChangeMouseSensText(sens);
}

void Look::OnLateUpdate() {
  if (!lookEnabled) return;
  glm::vec2 rotate(0.0f);
  // Under a screen that takes the input the view stays where it is.
  if (const CustomInputManager* input = CustomInputManager::instance.Get();
      input && !ModalScreen::WorldInputBlocked(GetEngine()))
    rotate = input->DirectionInput_Rotate();
  // The dead zone is for a stick, which rests near zero rather than at it. A mouse's or a finger's
  // motion is exact: under the dead zone a slow drag, the way one aims on a touch screen, would be lost.
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  if (!devices || !PointerMoved(*devices)) {
    rotate.x = DeadZoned(rotate.x);
    rotate.y = DeadZoned(rotate.y);
  }

  const float delta = Time().DeltaTime();
  rotationY += delta * (mouseSens * rotate.x * 3.0f);
  rotationX -= delta * (mouseSens * (invertY ? -rotate.y : rotate.y) * 3.0f);
  rotationX = std::clamp(rotationX, -lookLimit, lookLimit);

  if (host::Transform* camera = playerCamera.Get()) camera->localRotation = host::EulerToQuat({rotationX, 0.0f, 0.0f});
  GetTransform().SetRotation(host::EulerToQuat({0.0f, rotationY, 0.0f}));
}

HOST_REGISTER(Look) {
  type.Base<host::Component>()
      .StaticField("instance", &Look::instance)
      .Constant("SensitivityKey", std::string(Look::SensitivityKey))
      .Field("invertY", &Look::invertY)
      .Field("lookEnabled", &Look::lookEnabled)
      .Field("playerCamera", &Look::playerCamera)
      .Field("mouseSens", &Look::mouseSens)
      .Field("lookLimit", &Look::lookLimit)
      .Field("rotationX", &Look::rotationX)
      .Field("rotationY", &Look::rotationY)
      .Method("ChangeMouseSens", &Look::ChangeMouseSens);
}
