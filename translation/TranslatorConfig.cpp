/*
 * Validates the translation table when it is built, so that a bad path is reported at once. The
 * constructors store the rows and language, then Check tests the language, the forbidden types,
 * each row's path and each marked static member. Rows and members share CheckToken, which walks a
 * path through the registered types, without any object, and demands that it end at text. The
 * first broken rule throws.
 */
#include "translation/TranslatorConfig.h"

#include "translation/TranslatorUtils.h"

#include <algorithm>
#include <stdexcept>

#include "host/platform/Logger.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/TextMesh.h"
#include "translation/TranslatorManager.h"
#include "translation/registry/MemberRegistry.h"

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Marked noreturn so that callers can go on using a pointer after its null check without an else
// branch.
[[noreturn]] void Reject(const std::string& message) { throw std::invalid_argument(message); }

}  // namespace

TranslatorConfig::TranslatorConfig(std::vector<Row> rows, LanguageFileType type, host::Logger& log)
    : TranslatorConfig(std::move(rows), type, MemberRegistry::MarkedStaticMembers(), log) {}

TranslatorConfig::TranslatorConfig(std::vector<Row> rows, LanguageFileType type,
                                   const std::vector<const host::MemberInfo*>& marked, host::Logger& log)
    : type2TokenPath_(std::move(rows)), type_(type) {
  // Runs in the body, once both members are initialised, since Check reads them.
  Check(marked, log);
}

std::vector<TranslatorConfig::Row> TranslatorConfig::FilterWith(const host::TypeInfo* type) const {
  if (!type) Reject("type is not null");
  std::vector<Row> rows;
  // DerivesFrom takes the row's type first: asking for a base type returns the rows of its
  // subclasses, but asking for a subclass leaves out rows declared on its base.
  for (const Row& row : type2TokenPath_)
    if (row.first && MemberRegistry::DerivesFrom(*row.first, *type)) rows.push_back(row);
  return rows;
}

void TranslatorConfig::Check(const std::vector<const host::MemberInfo*>& marked, host::Logger& log) const {
  // The order decides which message a table with several mistakes gets, as the first failure ends
  // the checks.
  CheckFileType(type_);
  CheckSpecial(type2TokenPath_);
  CheckMember(type2TokenPath_, log);
  CheckAttribute(marked, log);
}

// Key and Assets name the source texts and the asset list, neither of which can serve as the
// values file.
void TranslatorConfig::CheckFileType(LanguageFileType type) {
  if (type == LanguageFileType::Key || type == LanguageFileType::Assets) {
    // EnumName returns a pointer that may be null; the number then stands in for the name.
    const std::string* name = host::TypeOf<LanguageFileType>().EnumName(static_cast<std::int64_t>(type));
    Reject("非法的文件类型 " + (name ? *name : std::to_string(static_cast<int>(type))));
  }
}

// Rows with a null type are skipped here and rejected by CheckToken in the next step.
void TranslatorConfig::CheckSpecial(const std::vector<Row>& rows) {
  const auto& invalid = InvalidTypes();
  for (const Row& row : rows)
    if (row.first && std::find(invalid.begin(), invalid.end(), row.first) != invalid.end())
      Reject("Invalid type of " + MemberRegistry::DisplayName(*row.first));
}

void TranslatorConfig::CheckMember(const std::vector<Row>& rows, host::Logger& log) {
  for (const Row& row : rows) CheckToken(row.first, row.second, log);
}

void TranslatorConfig::CheckAttribute(const std::vector<const host::MemberInfo*>& marked, host::Logger& log) {
  for (const host::MemberInfo* member : marked) {
    // A mark without a value gives an empty path, which means that the member itself must be text.
    const std::string path = member->Attribute(MemberRegistry::kTranslateMark).value_or("");
    switch (MemberRegistry::KindOf(*member)) {
      case MemberRegistry::Kind::Field:
        // The translation is written back into the member, so a constant can't carry the mark.
        if (MemberRegistry::IsConstant(*member)) Reject("不可读写的field :" + MemberRegistry::DisplayText(*member));
        CheckToken(&MemberRegistry::DeclaredType(*member), path, log);
        break;
      case MemberRegistry::Kind::Property:
        // Both directions are needed: the text is read for the lookup and the translation is then
        // stored.
        if (!MemberRegistry::CanRead(*member) || !MemberRegistry::CanWrite(*member))
          Reject("不可读写的property :" + MemberRegistry::DisplayText(*member));
        CheckToken(&MemberRegistry::DeclaredType(*member), path, log);
        break;
      case MemberRegistry::Kind::Other: Reject("不合规范的使用 :" + MemberRegistry::DisplayText(*member));
    }
  }
}

// Follows the path one piece at a time, with `current` as the type reached so far. For a list of
// strings and the path "[]", the iteration step moves `current` from the list to string, and the
// final text test passes. Stopping at the list would be rejected.
void TranslatorConfig::CheckToken(const host::TypeInfo* type, const std::string& tokenPath, host::Logger& log) {
  if (!type) Reject("type is not null");
  // An empty or blank path has no steps, so the starting type must be text already.
  if (IsBlank(tokenPath)) {
    if (MemberRegistry::IsText(*type)) return;
    Reject("非法类型:" + MemberRegistry::DisplayName(*type));
  }
  const std::vector<std::string> pieces = TranslatorUtils::SplitTokenPath(tokenPath);
  // All pieces are tested before the walk, so a blank one is reported as a bad path rather than as
  // a missing member.
  for (const std::string& piece : pieces)
    if (IsBlank(piece)) Reject("非法路径:" + tokenPath);

  const host::TypeInfo* current = type;
  for (const std::string& piece : pieces) {
    // Only a warning, because the walk may go on: a value type can be handed out as a copy, and a
    // translation written into the copy doesn't reach the original.
    if (MemberRegistry::IsValueType(*current))
      log.Warning(MemberRegistry::DisplayName(*current) + " 为值类型或结构体,可能导致翻译不生效");
    if (piece == TranslatorManager::IterToken) {
      CheckIter(current);
    } else if (piece == TranslatorManager::KVToken) {
      CheckKVPair(current);
    } else {
      // Any piece that is neither of the two tokens is taken as the name of an instance member of
      // the current type.
      const host::MemberInfo* member = MemberRegistry::InstanceMember(*current, piece);
      if (!member) Reject("找不到" + MemberRegistry::DisplayName(*current) + "的" + piece);
      switch (MemberRegistry::KindOf(*member)) {
        case MemberRegistry::Kind::Property:
          if (!MemberRegistry::CanRead(*member) || !MemberRegistry::CanWrite(*member))
            Reject("不可读写的property:" + MemberRegistry::DisplayText(*member));
          break;
        case MemberRegistry::Kind::Field:
          if (MemberRegistry::IsConstant(*member)) Reject("不可读写的field:" + MemberRegistry::DisplayText(*member));
          break;
        case MemberRegistry::Kind::Other: Reject("不合规范的使用 :" + MemberRegistry::DisplayText(*member));
      }
      // Continues from the declared type, so members that exist only in a runtime subclass can't
      // be named further along the path.
      current = &MemberRegistry::DeclaredType(*member);
    }
  }
  if (!MemberRegistry::IsText(*current)) Reject("不合规范的 " + tokenPath);
}

// Replaces `current` with the element type: an array gives its element, another type its first
// type argument. A type with neither is rejected.
void TranslatorConfig::CheckIter(const host::TypeInfo*& current) {
  if (MemberRegistry::IsArray(*current)) {
    const host::TypeInfo* element = MemberRegistry::ElementType(*current);
    if (!element) Reject("错误的数组类型:" + MemberRegistry::DisplayName(*current));
    current = element;
  } else if (!MemberRegistry::TypeArguments(*current).empty()) {
    current = MemberRegistry::TypeArguments(*current).front();
  } else {
    Reject("不支持的迭代器类型:" + MemberRegistry::DisplayName(*current));
  }
}

// Moves on to the value type, so keys are not translated: a map from int to string continues as
// string. Exactly two type arguments are required.
void TranslatorConfig::CheckKVPair(const host::TypeInfo*& current) {
  const auto& arguments = MemberRegistry::TypeArguments(*current);
  if (arguments.size() != 2) Reject("不支持非泛型的字典:" + MemberRegistry::DisplayName(*current));
  current = arguments[1];
}

// Built on first call, when the type lookup is needed, and shared by later checks. The match is by
// exact type, so a subclass is not caught.
const std::vector<const host::TypeInfo*>& TranslatorConfig::InvalidTypes() {
  static const std::vector<const host::TypeInfo*> types{&host::TypeOf<host::TextMesh>()};
  return types;
}
