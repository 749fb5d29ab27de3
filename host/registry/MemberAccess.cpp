/*
 * Supplies defaults for the operations on a member, so an implementation overrides just those its
 * member supports. The throwing ones use std::logic_error, which MemberInfo's handlers for
 * conversion and JSON errors do not catch, so it reaches the caller without the member's name.
 */
#include "host/registry/MemberAccess.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/registry/Value.h"

namespace host {

// MemberInfo only calls what the member's kind and flags allow; reaching these is a registration bug.
Value MemberAccess::Get(void*) const { throw std::logic_error("member cannot be read"); }

void MemberAccess::Set(void*, const Value&) const { throw std::logic_error("member cannot be written"); }

// Having no storage is an ordinary answer, so this returns null instead of throwing.
void* MemberAccess::Address(void*) const { return nullptr; }

Value MemberAccess::Invoke(void*, const Value&) const { throw std::logic_error("member is not a method"); }

void MemberAccess::ReadJson(void*, const nlohmann::json&, JsonReadContext&) const {
  throw std::logic_error("member cannot be read from JSON");
}

nlohmann::json MemberAccess::WriteJson(void*, JsonWriteContext&) const {
  throw std::logic_error("member cannot be written as JSON");
}

Value MemberAccess::ReadJsonArgument(const nlohmann::json&, JsonReadContext&) const {
  throw std::logic_error("member takes no argument");
}

}  // namespace host
