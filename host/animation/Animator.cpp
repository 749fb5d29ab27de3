/*
 * Keeps the current values of an animator's parameters in slots_, which Find fills from the
 * declarations one name at a time. The typed setters and getters go through Use, which checks the
 * kind and warns on a mismatch, while HasParameter asks Find directly and so stays silent. Reads
 * can create slots and record warnings, which is why both containers are mutable.
 */
#include "host/animation/Animator.h"

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/registry/TypeBuilder.h"

namespace host {

namespace {

const char* KindName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  // Reached only by a value outside the enum.
  return "?";
}

}  // namespace

// Looks among the live slots first, then in the declarations, creating the slot on first use. From
// then on the slot hides its declaration: after a Float with default 2 has been read, changing
// defaultFloat to 3 still reads 2. If two declarations share a name, the first one wins.
const Animator::Slot* Animator::Find(std::string_view name) const {
  if (auto found = slots_.find(name); found != slots_.end()) return &found->second;
  for (const AnimatorParameter& declared : parameters) {
    if (declared.name != name) continue;
    Slot slot;
    slot.type = declared.type;
    slot.f = declared.defaultFloat;
    slot.i = declared.defaultInt;
    // A trigger starts unset even when its declaration has defaultBool true.
    slot.b = declared.type != AnimatorParameterType::Trigger && declared.defaultBool;
    return &slots_.emplace(declared.name, slot).first->second;
  }
  return nullptr;
}

Animator::Slot* Animator::Use(std::string_view name, AnimatorParameterType type) const {
  const Slot* slot = Find(name);
  // The slot lives in the mutable slots_ map, so it is not a const object and may be written
  // through this pointer.
  if (slot && slot->type == type) return const_cast<Slot*>(slot);
  // Said once, by the world the animator plays in.
  Engine* engine = GetOwner().GetEngine();
  // Without an engine the name is not marked as warned, so the message can still appear later. One
  // entry covers a name for every kind.
  if (engine && warned_.insert(std::string(name)).second) {
    std::string text = "Animator on '" + GetOwner().name + "': ";
    if (slot) {
      text += "parameter '" + std::string(name) + "' is a " + KindName(slot->type) + ", not a " + KindName(type);
    } else {
      text += "no parameter '" + std::string(name) + "' (declared:";
      for (const AnimatorParameter& declared : parameters) text += " " + declared.name;
      // With nothing declared the message ends "(declared: none)".
      text += parameters.empty() ? " none)" : ")";
    }
    engine->LogWarning(text);
  }
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Slot* slot = Use(name, AnimatorParameterType::Bool)) slot->b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Slot* slot = Use(name, AnimatorParameterType::Bool);
  return slot && slot->b;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Slot* slot = Use(name, AnimatorParameterType::Float)) slot->f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Slot* slot = Use(name, AnimatorParameterType::Float);
  return slot ? slot->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Slot* slot = Use(name, AnimatorParameterType::Int)) slot->i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Slot* slot = Use(name, AnimatorParameterType::Int);
  return slot ? slot->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (Slot* slot = Use(name, AnimatorParameterType::Trigger)) slot->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Slot* slot = Use(name, AnimatorParameterType::Trigger)) slot->b = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const Slot* slot = Use(name, AnimatorParameterType::Trigger);
  return slot && slot->b;
}

// Reading and clearing in one call means that of several readers only the first sees a set
// trigger.
bool Animator::ConsumeTrigger(std::string_view name) {
  Slot* slot = Use(name, AnimatorParameterType::Trigger);
  if (!slot || !slot->b) return false;
  slot->b = false;
  return true;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  const Slot* slot = Find(name);
  return slot && slot->type == type;
}

}  // namespace host

HOST_REGISTER_NAMED(host::Animator, "Animator") {
  using host::Animator;
  type.Base<host::Component>()
      .Field("parameters", &Animator::parameters)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("GetTrigger", &Animator::GetTrigger)
      .Method("GetBool", &Animator::GetBool)
      .Method("GetFloat", &Animator::GetFloat)
      .Method("GetInteger", &Animator::GetInteger);
}
