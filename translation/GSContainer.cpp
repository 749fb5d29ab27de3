/*
 * Binds a getter and a setter to one slot and turns exceptions from them into log lines. All
 * constructors end in the private one: those given a name look up the member first, those given a
 * member build accessors over MemberRegistry, and the general one takes the caller's accessors and
 * has no member. GetValue and SetValue run the accessors on the stored source, so one bad slot
 * does not stop its caller. A failed lookup by name, in contrast, throws from the constructor.
 */
#include "translation/GSContainer.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "host/platform/Logger.h"
#include "translation/registry/MemberRegistry.h"

namespace {

// Searches the run-time type of the value, so a source of none is refused before the lookup.
const host::MemberInfo& InstanceMemberOf(const host::Value& source, std::string_view name) {
  const host::TypeInfo* type = MemberRegistry::RuntimeType(source);
  if (!type) throw std::invalid_argument("cannot look up '" + std::string(name) + "' on none");
  const host::MemberInfo* member = MemberRegistry::InstanceMember(*type, name);
  if (!member)
    throw std::invalid_argument(MemberRegistry::DisplayName(*type) + " has no member '" + std::string(name) + "'");
  return *member;
}

const host::MemberInfo& StaticMemberOf(const host::TypeInfo& type, std::string_view name) {
  const host::MemberInfo* member = MemberRegistry::StaticMember(type, name);
  if (!member)
    throw std::invalid_argument(MemberRegistry::DisplayName(type) + " has no static member '" + std::string(name) +
                                "'");
  return *member;
}

bool IsSlot(const host::MemberInfo& member) { return MemberRegistry::KindOf(member) != MemberRegistry::Kind::Other; }

}  // namespace

// Passes `source` as a copy, since the same argument list also reads it for the lookup and the
// order of the two is unspecified.
GSContainer::GSContainer(host::Logger& log, host::Value source, std::string_view memberName)
    : GSContainer(log, source, InstanceMemberOf(source, memberName)) {}

GSContainer::GSContainer(host::Logger& log, const host::TypeInfo& type, std::string_view memberName)
    : GSContainer(log, host::Value(), StaticMemberOf(type, memberName)) {}

GSContainer::GSContainer(host::Logger& log, const host::MemberInfo& member) : GSContainer(log, host::Value(), member) {}

// The accessors hold `member` by reference and info_ keeps its address, so the MemberInfo must
// outlive the container.
GSContainer::GSContainer(host::Logger& log, host::Value source, const host::MemberInfo& member)
    : GSContainer(
          log, std::move(source), &member,
          [&member](host::Value& from) { return IsSlot(member) ? MemberRegistry::Read(member, from) : host::Value(); },
          [&member](host::Value& to, const host::Value& value) {
            if (IsSlot(member)) MemberRegistry::Write(member, to, value);
          },
          "get " + member.QualifiedName(), "set " + member.QualifiedName()) {}

GSContainer::GSContainer(host::Logger& log, host::Value source, Getter getter, Setter setter, std::string getterText,
                         std::string setterText)
    : GSContainer(log, std::move(source), nullptr, std::move(getter), std::move(setter), std::move(getterText),
                  std::move(setterText)) {}

GSContainer::GSContainer(host::Logger& log, host::Value source, const host::MemberInfo* info, Getter getter,
                         Setter setter, std::string getterText, std::string setterText)
    : log_(&log),
      source_(std::move(source)),
      info_(info),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      getterText_(std::move(getterText)),
      setterText_(std::move(setterText)) {
  // Runs last, with all fields set, so the hook can already read or write the slot.
  if (OnCreated) OnCreated(*this);
}

host::Value GSContainer::GetValue() {
  try {
    // Only std::exception is caught; anything else thrown by the getter reaches the caller.
    return getter_(source_);
  } catch (const std::exception& error) {
    Fail("getter", getterText_, error.what());
  }
  return host::Value();
}

void GSContainer::SetValue(const host::Value& value) {
  try {
    // The setter gets the stored source itself, not a copy, so a change it makes to that value is
    // seen by later reads.
    setter_(source_, value);
  } catch (const std::exception& error) {
    Fail("setter", setterText_, error.what());
  }
}

std::string GSContainer::ToString() const {
  return "Source: " + MemberRegistry::DisplayText(source_) +
         ", Info: " + (info_ ? MemberRegistry::DisplayText(*info_) : "");
}

void GSContainer::Fail(const char* accessor, const std::string& accessorText, const std::string& error) const {
  log_->Info(MemberRegistry::DisplayText(source_) + " 调用 " + accessor + " : " + accessorText + " 时发生以下错误:\n" +
             error);
}
