#pragma once

#include <optional>

#include <SDL_events.h>

#include "host/platform/WindowEvent.h"

namespace host {

// SDL's event as a window event, or none for an event the engine does not read: SDL's mouse copies
// of touches, joystick events of a device that is also a game controller, axes and events the game
// has no use for. Part of the platform service (only it and the tests see SDL).
std::optional<WindowEvent> ToWindowEvent(const SDL_Event& event);

}  // namespace host
