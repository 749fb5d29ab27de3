/*
 * Registers the parameter kinds and the parameter record with the type registry, tying the names
 * used in data to enum values and struct members.
 */
#include "host/animation/AnimatorParameter.h"

#include "host/registry/TypeBuilder.h"

// These strings are the spellings a scene uses for "type"; KindName in Animator.cpp repeats them
// in its warnings.
HOST_REGISTER_ENUM_NAMED(host::AnimatorParameterType, "AnimatorParameterType",
                         {{"Float", host::AnimatorParameterType::Float},
                          {"Int", host::AnimatorParameterType::Int},
                          {"Bool", host::AnimatorParameterType::Bool},
                          {"Trigger", host::AnimatorParameterType::Trigger}});

HOST_REGISTER_NAMED(host::AnimatorParameter, "AnimatorParameter") {
  type.Field("name", &host::AnimatorParameter::name)
      .Field("type", &host::AnimatorParameter::type)
      .Field("defaultFloat", &host::AnimatorParameter::defaultFloat)
      .Field("defaultInt", &host::AnimatorParameter::defaultInt)
      .Field("defaultBool", &host::AnimatorParameter::defaultBool);
}
