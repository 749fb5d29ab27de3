// The fields of the game whose texts the translation layer translates, in the table's order.
#include "translation/TranslatableFields.h"

#include "game/creatures/PigGore.h"
#include "game/player/Interactable.h"
#include "game/player/LanternPickup.h"
#include "game/world/Door.h"
#include "game/world/GraveManager.h"
#include "game/world/GravePile.h"
#include "game/world/Stew.h"
#include "game/world/Treasure.h"
#include "host/ui/Text.h"

namespace {

TranslatableFields::Rows GameRows() {
  using host::TypeOf;
  // The engine has one label class for plain and rich text, so both label rows name host::Text.
  return {
      {&TypeOf<host::Text>(), "text"},
      {&TypeOf<host::Text>(), "text"},
      {&TypeOf<Interactable>(), "hoverMessage"},
      {&TypeOf<Interactable>(), "hoverMessage1"},
      {&TypeOf<Interactable>(), "interactMessage"},
      {&TypeOf<Stew>(), "earlyText"},
      {&TypeOf<Stew>(), "pigPileText"},
      {&TypeOf<Door>(), "lockedMessage"},
      {&TypeOf<GraveManager>(), "visitMessages.[]"},
      {&TypeOf<GraveManager>(), "desecrationMessage"},
      {&TypeOf<GravePile>(), "investigateMessage"},
      {&TypeOf<GravePile>(), "investigateMessage2"},
      {&TypeOf<LanternPickup>(), "cantPickUpMessage"},
      {&TypeOf<PigGore>(), "lookText"},
      {&TypeOf<PigGore>(), "earlyText"},
      {&TypeOf<Treasure>(), "glockInspectMessage"},
      {&TypeOf<Treasure>(), "glockPickupMessage"},
  };
}

const bool declared = TranslatableFields::Declare(GameRows);

}  // namespace
