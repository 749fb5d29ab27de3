/*
 * Reads one mapping player's input in two ways and leaves the results in fields for the rest of
 * the game. OnUpdate calls GetInput, which copies axes and press and release edges, so those flags
 * describe just the latest poll. Delegates added in OnEnable and removed in OnDisable keep the
 * held flags for E, R and the left mouse button and flip the running state. Both ways go through
 * player(), which yields null until the mapping service is ready.
 */
#include "input/CustomInputManager.h"

#include "host/Color.h"
#include "host/Engine.h"
#include "host/input/InputMappingService.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Image.h"
#include "input/UIController.h"

using host::InputActionEventType;
using host::UpdateLoopType;

// Looked up on each call and not kept, so a service that is attached later or goes away is noticed
// at the next call.
host::InputMappingService* CustomInputManager::Service() const {
  return GetEngine().FindService<host::InputMappingService>();
}

UIController* CustomInputManager::Panel() {
  // The instance is tested before its panel is read, so the result is null both when no manager
  // exists and when UIMgr is empty.
  const CustomInputManager* input = instance.Get();
  return input ? input->UIMgr.Get() : nullptr;
}

host::InputMappingPlayer* CustomInputManager::player() const {
  host::InputMappingService* service = Service();
  // IsReady comes before GetPlayer, so a service that is not ready is not asked for a player.
  if (!service || !service->IsReady()) return nullptr;
  return service->GetPlayer(playerId);
}

// The mapping service must be ready by now for the delegates to be added; GetInput asks for the
// player anew on each poll and has no such need.
void CustomInputManager::OnEnable() {
  host::InputMappingPlayer* p = player();
  if (!p) return;
  GetEngine().LogNote("player不为空");
  // Held state needs a pair of delegates: the press sets the flag and the release clears it.
  // Without the second one E键_Btn_Pressed would stay true after the first press.
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonPressed_E, UpdateLoopType::Update,
                           InputActionEventType::ButtonPressed, "E_Down_BtnAction");
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonRelease_E, UpdateLoopType::Update,
                           InputActionEventType::ButtonJustReleased, "E_Down_BtnAction");
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonPressed_R, UpdateLoopType::Update,
                           InputActionEventType::ButtonPressed, "R_Down_BtnAction");
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonRelease_R, UpdateLoopType::Update,
                           InputActionEventType::ButtonJustReleased, "R_Down_BtnAction");
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonPressed_Mouse0, UpdateLoopType::Update,
                           InputActionEventType::ButtonPressed, "Mouse0");
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonRelease_Mouse0, UpdateLoopType::Update,
                           InputActionEventType::ButtonJustReleased, "Mouse0");
  // Hooked to the release, despite the handler's name, so one press and release flips running once
  // however long the button is held.
  p->AddInputEventDelegate(this, &CustomInputManager::GetButtonPressed_Run, UpdateLoopType::Update,
                           InputActionEventType::ButtonJustReleased, "Run");
}

void CustomInputManager::OnDisable() {
  host::InputMappingPlayer* p = player();
  if (!p) return;
  // Each handler added in OnEnable has its line here; a new delegate needs both, or it would stay
  // registered on a disabled component.
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonPressed_R);
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonRelease_R);
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonPressed_E);
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonRelease_E);
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonPressed_Mouse0);
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonRelease_Mouse0);
  p->RemoveInputEventDelegate(this, &CustomInputManager::GetButtonPressed_Run);
}

void CustomInputManager::OnUpdate() { GetInput(); }

void CustomInputManager::GetInput() {
  host::InputMappingService* service = Service();
  if (!service || !service->IsReady()) return;
  host::InputMappingPlayer* p = player();
  // Without a player the fields keep the values of the last successful poll.
  if (!p) {
    GetEngine().LogError("空空空空空空");
    return;
  }
  // Only x and y are written: moveVector is a vec3 whose z stays at its starting 0 unless other
  // code sets it.
  moveVector.x = p->GetAxis("H1_Action");
  moveVector.y = p->GetAxis("V1_Action");
  rotateVector.x = p->GetAxis("RotateHorizontal");
  rotateVector.y = p->GetAxis("RotateVertical");
  // Edge flags are overwritten by the next poll: a press held for 10 frames gives true in the
  // first and false in the other 9, so readers have to look every frame.
  E键_Btn_OnClick = p->GetButtonDown("E_Down_BtnAction");
  E键_Btn_OnClick_Up = p->GetButtonUp("E_Down_BtnAction");
  鼠标左键_按下 = p->GetButtonDown("Mouse0");
  鼠标左键_松开 = p->GetButtonUp("Mouse0");
  R键_Btn_OnClick = p->GetButtonDown("R_Down_BtnAction");
  G键_Btn_OnClick = p->GetButtonDown("G_Down_BtnAction");
  Space_Btn_OnClick = p->GetButtonDown("Space_BtnAction");
  Pause_Btn_OnClick = p->GetButtonDown("PauseAction");
  Escape_Btn_OnClick = p->GetButtonDown("Escape");
  引爆_Btn_OnClick = p->GetButtonDown("Explode");
}

// Setting true twice changes nothing, so it does not matter whether the press event arrives once
// or repeatedly during a hold.
void CustomInputManager::GetButtonPressed_E(host::InputActionEventData) { E键_Btn_Pressed = true; }
void CustomInputManager::GetButtonRelease_E(host::InputActionEventData) { E键_Btn_Pressed = false; }
void CustomInputManager::GetButtonPressed_R(host::InputActionEventData) { R键_Btn_Pressed = true; }
void CustomInputManager::GetButtonRelease_R(host::InputActionEventData) { R键_Btn_Pressed = false; }
void CustomInputManager::GetButtonPressed_Mouse0(host::InputActionEventData) { 鼠标左键_长按 = true; }
void CustomInputManager::GetButtonRelease_Mouse0(host::InputActionEventData) { 鼠标左键_长按 = false; }

void CustomInputManager::GetButtonPressed_Run(host::InputActionEventData) {
  // Both colours follow the old state. From false, Runing becomes true, the fill cyan (0, 1, 1)
  // and the outline about (1, 0.92, 0.016); the next release turns both white again.
  const bool wasRunning = Runing;
  Runing = !wasRunning;
  UIController* panel = UIMgr.Get();
  // The toggle is already done here, so running also works in a scene without a panel.
  if (!panel) return;
  const host::Color fill = wasRunning ? host::Color{1.0f, 1.0f, 1.0f, 1.0f} : host::Color{0.0f, 1.0f, 1.0f, 1.0f};
  const host::Color outline =
      wasRunning ? host::Color{1.0f, 1.0f, 1.0f, 1.0f} : host::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  if (host::Image* image = panel->runImage.Get()) image->color = fill;
  if (host::Image* image = panel->runImage_outline.Get()) image->color = outline;
}

// The template instance is registered in its own right because CustomInputManager names it as its
// base below.
HOST_REGISTER_NAMED(SingletonMono<CustomInputManager>, "SingletonMono<CustomInputManager>") {
  type.Base<host::Component>().Abstract().StaticField("instance", &SingletonMono<CustomInputManager>::instance);
}

// The strings are the registered names; renaming a C++ member does not change them.
HOST_REGISTER(CustomInputManager) {
  type.Base<SingletonMono<CustomInputManager>>()
      .Field("UIMgr", &CustomInputManager::UIMgr)
      .Field("playerId", &CustomInputManager::playerId)
      .Field("Runing", &CustomInputManager::Runing)
      .Field("moveVector", &CustomInputManager::moveVector)
      .Field("rotateVector", &CustomInputManager::rotateVector)
      .Field("E键_Btn_OnClick", &CustomInputManager::E键_Btn_OnClick)
      .Field("E键_Btn_OnClick_Up", &CustomInputManager::E键_Btn_OnClick_Up)
      .Field("鼠标左键_按下", &CustomInputManager::鼠标左键_按下)
      .Field("鼠标左键_长按", &CustomInputManager::鼠标左键_长按)
      .Field("鼠标左键_松开", &CustomInputManager::鼠标左键_松开)
      .Field("R键_Btn_OnClick", &CustomInputManager::R键_Btn_OnClick)
      .Field("G键_Btn_OnClick", &CustomInputManager::G键_Btn_OnClick)
      .Field("Pause_Btn_OnClick", &CustomInputManager::Pause_Btn_OnClick)
      .Field("Space_Btn_OnClick", &CustomInputManager::Space_Btn_OnClick)
      .Field("Escape_Btn_OnClick", &CustomInputManager::Escape_Btn_OnClick)
      .Field("引爆_Btn_OnClick", &CustomInputManager::引爆_Btn_OnClick)
      .Field("E键_Btn_Pressed", &CustomInputManager::E键_Btn_Pressed)
      .Field("R键_Btn_Pressed", &CustomInputManager::R键_Btn_Pressed)
      .Property("DirectionInput_Move", &CustomInputManager::DirectionInput_Move)
      .Property("DirectionInput_Rotate", &CustomInputManager::DirectionInput_Rotate)
      .Property("E键_点击", &CustomInputManager::E键_点击)
      .Property("R键_点击", &CustomInputManager::R键_点击)
      .Property("G键_点击", &CustomInputManager::G键_点击)
      .Property("R键_长按", &CustomInputManager::R键_长按)
      .Property("E键_长按", &CustomInputManager::E键_长按)
      .Property("跳跃_点击", &CustomInputManager::跳跃_点击)
      .Property("暂停_点击", &CustomInputManager::暂停_点击)
      .Method("GetInput", &CustomInputManager::GetInput)
      // Polls before the game's own components, so they read this frame's input.
      .ExecutionOrder(-50);
}
