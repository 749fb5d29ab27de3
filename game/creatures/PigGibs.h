#pragma once

#include "host/Component.h"

// Marks a scene object as pig remains. No fields and no behaviour.
class PigGibs : public host::Component {};
