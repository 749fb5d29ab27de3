/*
 * Polls four button actions once a frame and raises a static event for each one pressed, using the
 * action asset that OnCreate builds and OnEnable and OnDisable switch.
 */
#include "input/Inputs.h"

#include "host/Engine.h"
#include "host/input/ActionMapService.h"
#include "host/registry/TypeBuilder.h"
#include "input/BindingOverrides.h"

// The optional has to be filled here, as the other methods dereference it without a test.
void Inputs::OnCreate() {
  controls.emplace(GetEngine().FindService<host::ActionMapService>(), GetEngine().FindService<BindingOverrides>());
}

void Inputs::OnEnable() { controls->Enable(); }

void Inputs::OnDisable() { controls->Disable(); }

void Inputs::OnUpdate() {
  // Read everything first: a handler that pauses the game cannot hide another press of this frame.
  const bool left = controls->Player.Attack().WasPressedThisFrame();
  const bool exitNote = controls->Player.Interact().WasPressedThisFrame();
  const bool escape = controls->UI.Escape().WasPressedThisFrame();
  const bool objectives = controls->UI.Objectives().WasPressedThisFrame();
  // Events go out in this fixed order, and one with no listeners is skipped.
  if (left && leftInput.Count() > 0) leftInput.Raise();
  if (exitNote && exitNoteInput.Count() > 0) exitNoteInput.Raise();
  if (escape && escapeInput.Count() > 0) escapeInput.Raise();
  if (objectives && objectivesInput.Count() > 0) objectivesInput.Raise();
}

HOST_REGISTER(Inputs) { type.Base<host::Component>(); }
