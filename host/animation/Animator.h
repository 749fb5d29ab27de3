#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "host/Component.h"
#include "host/animation/AnimatorParameter.h"
#include "host/registry/List.h"

namespace host {

// Parameters that game code sets and a pose driver (ProceduralPose, or any component) reads: floats,
// ints, bools and triggers, declared by name in `parameters`. Using a name that is not declared, or
// with the wrong kind, logs a warning once per name and changes nothing (reads give 0 / false).
// A trigger stays set until a reader takes it with ConsumeTrigger or ResetTrigger clears it, as a
// state machine transition would; ProceduralPose takes its triggers in its late update of the same
// frame. Values start from the declared defaults when first used.
class Animator : public Component {
 public:
  Animator() = default;
  // Copies the declarations, not the current values.
  Animator(const Animator& other) : Component(other), parameters(other.parameters) {}

  // Declared parameters (a scene value).
  List<AnimatorParameter> parameters;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Sets a trigger (it stays set until consumed or reset).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Whether the trigger is set now.
  bool GetTrigger(std::string_view name) const;
  // Clears the trigger and tells whether it was set: how a pose driver takes it.
  bool ConsumeTrigger(std::string_view name);

  // Whether `name` is declared (of `type`); never warns.
  bool HasParameter(std::string_view name) const;
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;

 private:
  struct Slot {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  const Slot* Find(std::string_view name) const;
  // The slot of `name` when it is declared as `type`; else warns once and gives null.
  Slot* Use(std::string_view name, AnimatorParameterType type) const;

  mutable std::map<std::string, Slot, std::less<>> slots_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace host
