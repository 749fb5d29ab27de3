/*
 * Implements the hooks and actions of FuzzProbe and registers the fuzz types under the names that
 * JSON uses. Loaded data fills the fields; the hooks then act on them, and callbacks or delayed
 * calls can reach the registered methods by name. References can be empty or lead outside this
 * world, so the code tests them before use.
 */
#include "FuzzComponents.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

namespace fuzz_support {

void FuzzProbe::OnStart() {
  // An empty name schedules nothing. The weight passed here is the same field that OnUpdate hands
  // to its callbacks.
  if (!callLater.empty()) CallLater(callLater, weight);
}

void FuzzProbe::OnUpdate() { onPoke.Invoke(GetEngine().Log(), host::Value::From(weight)); }

// Replaces the loaded offset with the vector from this object to the anchor: 2 to 5 on x gives 3.
// Without an anchor the loaded value stays.
void FuzzProbe::OnLateUpdate() {
  if (const host::Transform* target = anchor.Get()) offset = target->Position() - GetTransform().Position();
}

void FuzzProbe::DestroyOther() {
  // Only objects of this world; templates are not the game's to destroy.
  if (host::SceneObject* target = other.Get(); target && target->GetEngine() == &GetEngine())
    GetEngine().Destroy(*target);
}

// The count rises before the reference is tested, so a call with an empty one also uses up one of
// the four. Raising it before Instantiate means a copy that leads back here finds the budget
// already reduced. Templates are allowed, hence no engine test.
void FuzzProbe::SpawnOther() {
  if (spawns_ >= kMaxSpawns) return;
  ++spawns_;
  if (host::SceneObject* original = other.Get()) GetEngine().Instantiate(*original);
}

// The parent must belong to the same engine; an empty anchor or one from elsewhere leaves the
// object where it is.
void FuzzProbe::Adopt() {
  if (host::Transform* parent = anchor.Get(); parent && parent->GetOwner().GetEngine() == &GetEngine())
    GetTransform().SetParent(parent);
}

}  // namespace fuzz_support

using fuzz_support::FuzzMood;
using fuzz_support::FuzzPart;
using fuzz_support::FuzzProbe;
using fuzz_support::FuzzRecord;

// The values are 0, 3 and -7, so an entry's place in this list is not its number.
HOST_REGISTER_ENUM(FuzzMood, {{"Calm", FuzzMood::Calm}, {"Hungry", FuzzMood::Hungry}, {"Angry", FuzzMood::Angry}});

HOST_REGISTER(FuzzPart) {
  type.Field("label", &FuzzPart::label).Field("count", &FuzzPart::count).Field("offset", &FuzzPart::offset);
}

// A field added to the struct needs an entry here too, or the registry will not know it.
HOST_REGISTER(FuzzRecord) {
  type.Field("flag", &FuzzRecord::flag)
      .Field("whole", &FuzzRecord::whole)
      .Field("count", &FuzzRecord::count)
      .Field("big", &FuzzRecord::big)
      .Field("real", &FuzzRecord::real)
      .Field("precise", &FuzzRecord::precise)
      .Field("text", &FuzzRecord::text)
      .Field("mood", &FuzzRecord::mood)
      .Field("point", &FuzzRecord::point)
      .Field("wide", &FuzzRecord::wide)
      .Field("turn", &FuzzRecord::turn)
      .Field("tint", &FuzzRecord::tint)
      .Field("numbers", &FuzzRecord::numbers)
      .Field("words", &FuzzRecord::words)
      .Field("parts", &FuzzRecord::parts)
      .Field("rows", &FuzzRecord::rows)
      .Field("grid", &FuzzRecord::grid)
      .Field("cube", &FuzzRecord::cube)
      .Field("weights", &FuzzRecord::weights)
      .Field("names", &FuzzRecord::names)
      .Field("moods", &FuzzRecord::moods)
      .Field("main", &FuzzRecord::main);
}

// lastAmount and spawns_ are left out, so loaded data cannot set the spawn count by name. Methods
// need an entry to be called by name.
HOST_REGISTER(FuzzProbe) {
  type.Base<host::Component>()
      .Field("label", &FuzzProbe::label)
      .Field("weight", &FuzzProbe::weight)
      .Field("offset", &FuzzProbe::offset)
      .Field("turn", &FuzzProbe::turn)
      .Field("tint", &FuzzProbe::tint)
      .Field("mood", &FuzzProbe::mood)
      .Field("samples", &FuzzProbe::samples)
      .Field("notes", &FuzzProbe::notes)
      .Field("other", &FuzzProbe::other)
      .Field("partner", &FuzzProbe::partner)
      .Field("anchor", &FuzzProbe::anchor)
      .Field("crowd", &FuzzProbe::crowd)
      .Field("named", &FuzzProbe::named)
      .Field("onPoke", &FuzzProbe::onPoke)
      .Field("record", &FuzzProbe::record)
      .Field("callLater", &FuzzProbe::callLater)
      .Field("pokes", &FuzzProbe::pokes)
      .Method("Poke", &FuzzProbe::Poke)
      .Method("Add", &FuzzProbe::Add)
      .Method("Rename", &FuzzProbe::Rename)
      .Method("Follow", &FuzzProbe::Follow)
      .Method("SetMood", &FuzzProbe::SetMood)
      .Method("DestroyOther", &FuzzProbe::DestroyOther)
      .Method("SpawnOther", &FuzzProbe::SpawnOther)
      .Method("Adopt", &FuzzProbe::Adopt);
}
