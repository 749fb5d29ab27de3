#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/registry/MemberInfo.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "translation/LanguageFileType.h"

namespace host {
class Logger;
}

// The type/token table and the language of the translation layer, checked when built and fixed
// afterwards. A failed rule makes the constructor throw std::invalid_argument with the rule's message;
// a doubtful one (a value type on a path) is a warning in the log given.
class TranslatorConfig {
 public:
  // (component or asset type, token path into it).
  using Row = std::pair<const host::TypeInfo*, std::string>;

  // Validates against the static members carrying the translate mark in the registry.
  TranslatorConfig(std::vector<Row> rows, LanguageFileType type, host::Logger& log);
  // Validates against the given marked static members instead.
  TranslatorConfig(std::vector<Row> rows, LanguageFileType type, const std::vector<const host::MemberInfo*>& marked,
                   host::Logger& log);

  // The rows, in the order given.
  const std::vector<Row>& Type2TokenPath() const { return type2TokenPath_; }
  // The language whose values file is paired with the key file.
  LanguageFileType Type() const { return type_; }

  // The rows whose type is `type` or derives from it, in table order. std::invalid_argument for none.
  std::vector<Row> FilterWith(const host::TypeInfo* type) const;
  template <class T>
  std::vector<Row> FilterWith() const {
    return FilterWith(&host::TypeOf<T>());
  }

 private:
  void Check(const std::vector<const host::MemberInfo*>& marked, host::Logger& log) const;
  static void CheckFileType(LanguageFileType type);
  static void CheckSpecial(const std::vector<Row>& rows);
  static void CheckMember(const std::vector<Row>& rows, host::Logger& log);
  static void CheckAttribute(const std::vector<const host::MemberInfo*>& marked, host::Logger& log);
  static void CheckToken(const host::TypeInfo* type, const std::string& tokenPath, host::Logger& log);
  static void CheckIter(const host::TypeInfo*& current);
  static void CheckKVPair(const host::TypeInfo*& current);
  // Types no row may name: the world-space text mesh.
  static const std::vector<const host::TypeInfo*>& InvalidTypes();

  const std::vector<Row> type2TokenPath_;
  const LanguageFileType type_;
};
