/*
 * Defines the static members of the fixture classes and registers those classes with the
 * reflection registry. Inside a registration block the calls are chained on the type, and
 * modifiers such as Attribute and Private apply to the member named just before them. The tests
 * depend on the order here, both of members within a type and of the types themselves.
 */
#include "RegistryFixtures.h"

#include "host/registry/TypeBuilder.h"

host::Ref<RegAnimal> RegAnimal::instance;
int RegAnimal::created = 0;
host::Ref<RegPig> RegPig::leader;

// The values are 0 and 5 with a gap between, so a number such as 3 can be tested as belonging to
// no enumerator.
HOST_REGISTER_ENUM(RegMood, {{"Calm", RegMood::Calm}, {"Angry", RegMood::Angry}});

// Members() reports the fields in this order, and a test compares the full list.
HOST_REGISTER(RegStats) {
  type.Field("level", &RegStats::level)
      .Field("weight", &RegStats::weight)
      .Field("label", &RegStats::label)
      .Field("tags", &RegStats::tags);
}

// Private marks hunger, the field before it, while the property Hunger after it stays public. Kind
// has no C++ member behind it, just the constant given here.
HOST_REGISTER(RegAnimal) {
  type.Base<host::Object>()
      .Abstract()
      .StaticField("kMaxLegs", &RegAnimal::kMaxLegs)
      .StaticField("instance", &RegAnimal::instance)
      .Attribute("RegMark", "name")
      .Constant("Kind", "animal")
      .Field("name", &RegAnimal::name)
      .Field("legs", &RegAnimal::legs)
      .Field("age", &RegAnimal::age)
      .Field("sleeps", &RegAnimal::sleeps)
      .Field("hunger", &RegAnimal::hunger_)
      .Private()
      .Property("Hunger", &RegAnimal::Hunger, &RegAnimal::SetHunger)
      .Property("LegCount", &RegAnimal::LegCount)
      .Method("Feed", &RegAnimal::Feed)
      .Method("Sleep", &RegAnimal::Sleep)
      .Method("Rename", &RegAnimal::Rename)
      .Method("Created", &RegAnimal::Created);
}

// Lines has a getter and no setter, so it cannot be assigned, yet it returns a reference and its
// elements can be edited through the view. The RegMark on leader carries no text and reads back as
// an empty string.
HOST_REGISTER(RegPig) {
  type.Base<RegAnimal>()
      .ExecutionOrder(-100)
      .StaticField("leader", &RegPig::leader)
      .Attribute("RegMark")
      .Field("lines", &RegPig::lines)
      .Field("notes", &RegPig::notes)
      .Field("labels", &RegPig::labels)
      .Field("weights", &RegPig::weights)
      .Field("grid", &RegPig::grid)
      .Field("rows", &RegPig::rows)
      .Field("stats", &RegPig::stats)
      .Field("mood", &RegPig::mood)
      .Field("buddy", &RegPig::buddy)
      .Field("herd", &RegPig::herd)
      .Field("position", &RegPig::position)
      .Field("rotation", &RegPig::rotation)
      .Field("tint", &RegPig::tint)
      .Method("SetBuddy", &RegPig::SetBuddy)
      .Method("Buddy", &RegPig::Buddy)
      .Property("Lines", &RegPig::Lines);
}

HOST_REGISTER(RegBoar) { type.Base<RegPig>().Field("tusks", &RegBoar::tusks); }

HOST_REGISTER(RegGhost) { type.Base<RegAnimal>(); }

HOST_REGISTER(猪圈) { type.Base<RegAnimal>().Field("E键_Btn_OnClick", &猪圈::E键_Btn_OnClick); }
