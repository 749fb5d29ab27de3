#include "game/player/Interaction.h"

#include "game/player/Interactable.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/NotesController.h"
#include "host/Engine.h"
#include "host/input/ActionMapService.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"
#include "input/BindingOverrides.h"
#include "input/CustomInputManager.h"
#include "input/ModalScreen.h"

void Interaction::OnCreate() {
  if (host::SceneObject* camera = GetEngine().FindWithTag("MainCamera"))
    playerCamera = &camera->GetTransform();
  else
    GetEngine().LogError("Interaction on '" + GetOwner().name +
                         "': no object tagged \"MainCamera\"; nothing can be used");
  controls.emplace(GetEngine().FindService<host::ActionMapService>(), GetEngine().FindService<BindingOverrides>());
}

void Interaction::OnEnable() { controls->Enable(); }

void Interaction::OnDisable() { controls->Disable(); }

void Interaction::OnUpdate() {
  FindTarget();

  interactInput = false;
  if (CustomInputManager* input = CustomInputManager::instance.Get()) interactInput = input->E键_Btn_OnClick;
  if (!interactInput) interactInput = controls->Player.Interact().WasPressedThisFrame();
  // A press while a screen is up (or the one that closed it) is the screen's.
  if (!interactInput || ModalScreen::WorldInputBlocked(GetEngine())) return;

  NotesController* notes = NotesController::instance.Get();
  if (Interactable* target = currentInteractable.Get(); target && !(notes && notes->readingNote)) target->Interact();
}

void Interaction::FindTarget() {
  const host::PhysicsWorld* physics = GetEngine().FindService<host::PhysicsWorld>();
  const host::Transform* camera = playerCamera.Get();
  std::optional<host::RaycastHit> hit;
  // Every layer; trigger volumes are not seen.
  if (physics && camera)
    hit = physics->Raycast(camera->Position(), camera->Forward(), interactRange, host::LayerMask::All());
  if (hit && hit->object && hit->object->tag == "Interactable") {
    Interactable* target = hit->object->GetComponent<Interactable>();
    if (target && target->Enabled()) {
      MakeCurrent(*target);
      return;
    }
  }
  ClearTarget();
}

void Interaction::MakeCurrent(Interactable& target) {
  // An object closed to interaction leaves the previous target (and its hover text) in place.
  if (!target.canInteract) return;
  currentInteractable = &target;
  // Read every frame, so a change of messageId shows at once; an unknown id shows an empty text.
  HUDController::instance->EnableInteractionText(target.GetMessage());
}

void Interaction::ClearTarget() {
  HUDController::instance->DisableInteractionText();
  currentInteractable = nullptr;
}

HOST_REGISTER(Interaction) {
  type.Base<host::Component>()
      .Field("interactRange", &Interaction::interactRange)
      .Field("playerCamera", &Interaction::playerCamera)
      .Field("currentInteractable", &Interaction::currentInteractable)
      .Field("interactInput", &Interaction::interactInput);
}
