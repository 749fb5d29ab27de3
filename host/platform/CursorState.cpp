/*
 * Makes the requested pointer state reachable through the engine's services.
 */
#include "host/platform/CursorState.h"

#include "host/Engine.h"

namespace host {

void CursorState::Attach(Engine& engine) { engine.AttachService<CursorState>(this); }

}  // namespace host
