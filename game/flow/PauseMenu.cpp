/*
 * Keeps an empty handler on the escape input for as long as the component is enabled, and removes
 * it on disable.
 */
#include "game/flow/PauseMenu.h"

#include "host/registry/TypeBuilder.h"
#include "input/Inputs.h"

void PauseMenu::TogglePauseMenu() {}

void PauseMenu::OnEnable() { Inputs::escapeInput.Add(this, &PauseMenu::TogglePauseMenu); }

void PauseMenu::OnDisable() { Inputs::escapeInput.Remove(this, &PauseMenu::TogglePauseMenu); }

HOST_REGISTER(PauseMenu) { type.Base<host::Component>().Method("TogglePauseMenu", &PauseMenu::TogglePauseMenu); }
