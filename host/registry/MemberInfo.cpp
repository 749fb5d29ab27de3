/*
 * Guards the use of a registered member: its kind or flags are checked first, then the instance,
 * and the call goes on to the MemberAccess held for it. Conversion failures come back as
 * std::invalid_argument with the qualified name, and JSON errors from reading or writing a value
 * gain the plain name. No instance is stored, so one MemberInfo serves every object of its type.
 */
#include "host/registry/MemberInfo.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/registry/ConversionError.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/JsonWriteContext.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/Value.h"

namespace host {

MemberInfo::MemberInfo(const TypeInfo& declaringType, Definition definition)
    : name_(std::move(definition.name)),
      kind_(definition.kind),
      declaredType_(definition.declaredType),
      declaringType_(&declaringType),
      static_(definition.isStatic),
      constant_(definition.isConstant),
      reference_(definition.isReference),
      canRead_(definition.canRead),
      canWrite_(definition.canWrite),
      parameterCount_(definition.parameterCount),
      parameterType_(definition.parameterType),
      access_(std::move(definition.access)) {}

std::optional<std::string> MemberInfo::Attribute(std::string_view name) const {
  // With duplicate names the first one added wins.
  for (const auto& [key, value] : attributes_)
    if (key == name) return value;
  return std::nullopt;
}

std::string MemberInfo::DisplayText() const { return declaredType_->Name() + " " + name_; }

std::string MemberInfo::QualifiedName() const { return declaringType_->Name() + "." + name_; }

void MemberInfo::Fail(const std::string& what) const { throw std::invalid_argument(QualifiedName() + ": " + what); }

void* MemberInfo::CheckedInstance(void* instance) const {
  // Static members drop whatever pointer was passed, so their access code receives null.
  if (static_) return nullptr;
  if (!instance) Fail("needs an instance");
  return instance;
}

Value MemberInfo::Get(void* instance) const {
  if (!canRead_) Fail(kind_ == MemberKind::Method ? "is a method, not a value" : "cannot be read");
  void* checked = CheckedInstance(instance);
  try {
    return access_->Get(checked);
  } catch (const ConversionError& error) {
    // Fail never returns, which is why no value follows the catch.
    Fail(error.what());
  }
}

void MemberInfo::Set(void* instance, const Value& value) const {
  // The most specific reason wins: a constant reports that before its kind is looked at.
  if (!canWrite_) Fail(constant_ ? "is constant" : kind_ == MemberKind::Method ? "is a method" : "cannot be written");
  void* checked = CheckedInstance(instance);
  try {
    access_->Set(checked, value);
  } catch (const ConversionError& error) {
    Fail(error.what());
  }
}

void* MemberInfo::Address(void* instance) const {
  // The kind is tested before the instance, so a property gives null even without an instance,
  // while a non-static field without one throws.
  if (kind_ != MemberKind::Field) return nullptr;
  return access_->Address(CheckedInstance(instance));
}

Value MemberInfo::Invoke(void* instance, const Value& argument) const {
  if (kind_ != MemberKind::Method) Fail("is not a method");
  void* checked = CheckedInstance(instance);
  // Catching just ConversionError lets other exceptions thrown by the method pass through
  // unchanged.
  try {
    return access_->Invoke(checked, argument);
  } catch (const ConversionError& error) {
    Fail(error.what());
  }
}

void MemberInfo::ReadJson(void* instance, const nlohmann::json& j, JsonReadContext& context) const {
  // Thrown outside the try below, so the name is given as the path here; inside, it would be added
  // twice.
  if ((kind_ != MemberKind::Field && kind_ != MemberKind::Property) || !canWrite_)
    throw JsonReadError(name_, constant_ ? "is constant and cannot be set" : "cannot be set");
  // A missing instance is the caller's mistake, not bad JSON, hence std::invalid_argument instead
  // of JsonReadError.
  if (!static_ && !instance) Fail("needs an instance");
  try {
    access_->ReadJson(instance, j, context);
  } catch (const JsonReadError& error) {
    throw error.Within(name_);
  }
}

nlohmann::json MemberInfo::WriteJson(void* instance, JsonWriteContext& context) const {
  if (kind_ != MemberKind::Field) Fail("is not a field");
  if (!static_ && !instance) Fail("needs an instance");
  try {
    return access_->WriteJson(instance, context);
  } catch (const JsonWriteError& error) {
    // JsonWriteError carries no separate path, so the name goes in front of the text.
    throw JsonWriteError(name_ + ": " + error.what());
  }
}

Value MemberInfo::ReadJsonArgument(const nlohmann::json& j, JsonReadContext& context) const {
  if (kind_ != MemberKind::Method) throw JsonReadError(QualifiedName() + " is not a method");
  // Stops here because the base ReadJsonArgument would throw std::logic_error, which callers
  // handling JsonReadError would miss.
  if (parameterCount_ == 0) throw JsonReadError(QualifiedName() + " takes no argument");
  return access_->ReadJsonArgument(j, context);
}

}  // namespace host
