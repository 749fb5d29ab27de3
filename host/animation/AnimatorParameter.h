#pragma once

#include <string>

namespace host {

// Kinds of animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One parameter an animator declares (a scene lists them: {"name": "IsMoving", "type": "Bool"}).
// A trigger starts unset; the defaults give the other kinds their first values.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

}  // namespace host
