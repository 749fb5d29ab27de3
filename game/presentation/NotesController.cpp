#include "game/presentation/NotesController.h"

#include "game/GameSingleton.h"
#include "host/registry/TypeBuilder.h"

// A second controller removes only itself, not its scene object.
void NotesController::OnCreate() { ClaimSingleton(instance, *this, DuplicateRemoval::Component); }

HOST_REGISTER(NotesController) {
  type.Base<host::Component>()
      .StaticField("instance", &NotesController::instance)
      .Field("readingNote", &NotesController::readingNote);
}
