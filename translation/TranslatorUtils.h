#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"
#include "translation/GSContainer.h"
#include "translation/LanguageFileType.h"
#include "translation/LazySequence.h"
#include "translation/registry/MemberRegistry.h"

namespace host {
class Logger;
class SceneObject;
}  // namespace host

class TranslatorManager;

// The shared operations of the translation layer: trimming and lookup, the walk that turns an object
// and a token path into string slots, and making the translator objects.
class TranslatorUtils {
 public:
  // `source` without the space characters (U+0020 only) at its start and end; `l` and `r` get their
  // counts. A text that is empty or only white space comes back unchanged with both counts 0.
  static std::string TrimSpace(const std::string& source, int& l, int& r);
  static std::string TrimSpace(const std::string& source);

  // `manager`'s GetString of `source`.
  static std::string Translate(const TranslatorManager& manager, const std::string& source);
  // Rewrites the texts of `go`'s own components (not its children's) with their translations by
  // `manager`: for each component row of its table, the first component of that type. Missing or
  // destroyed: nothing.
  static void Translate(const TranslatorManager& manager, host::SceneObject* go);

  // The resource name marked on `type`. std::invalid_argument for a value without a mark.
  static std::string GetResourcesPath(LanguageFileType type);
  // The pieces of a token path between its dots ("a.[].b" gives a, [], b).
  static std::vector<std::string> SplitTokenPath(const std::string& tokenPath);

  // Every string slot that `tokenPath` reaches from `obj`, produced one at a time; each pass walks
  // again from `obj`. Elements pushed by a collection step are visited last first. A member name
  // that an object does not have ends the walk with std::invalid_argument. The containers log their
  // failed reads and writes to `log`, which must outlive them.
  static LazySequence<GSContainer> PackObject(host::Value obj, std::string tokenPath, host::Logger& log);
  // As PackObject, starting at the static member that the first segment names on `type`; the path
  // needs at least two segments (std::invalid_argument otherwise).
  static LazySequence<GSContainer> PackType(const host::TypeInfo& type, const std::string& tokenPath,
                                            host::Logger& log);

  // One new instance of every registered concrete type strictly deriving from Base, in registration
  // order. If making any one fails, an empty list.
  template <class Base>
  static std::vector<std::unique_ptr<Base>> GetInstanceOfSubClass();

 private:
  friend class StaticRegionProcessor;

  // Objects still to visit with the index of the segment to apply to each.
  using PackStack = std::vector<std::pair<host::Value, size_t>>;
  using Pull = LazySequence<GSContainer>::Pull;

  // The slots of every marked static member (through its mark's token path, if any).
  static LazySequence<GSContainer> PackAttribute(host::Logger& log);
  // The collection steps; they push onto `stack` or give a producer of containers (or nothing).
  static Pull PackIter(const host::Value& cur, PackStack& stack, size_t index, bool isLast, host::Logger& log);
  static Pull PackArray(const host::Value& array, host::Logger& log);
  static Pull PackKVPair(const host::Value& cur, PackStack& stack, size_t index, bool isLast, host::Logger& log);
};

template <class Base>
std::vector<std::unique_ptr<Base>> TranslatorUtils::GetInstanceOfSubClass() {
  std::vector<std::unique_ptr<Base>> instances;
  const std::vector<const host::TypeInfo*> types = MemberRegistry::ConcreteSubclasses(host::TypeOf<Base>());
  try {
    for (const host::TypeInfo* type : types) {
      std::unique_ptr<host::Object> made = MemberRegistry::Create(*type);
      if (auto* instance = dynamic_cast<Base*>(made.get())) {
        made.release();
        instances.emplace_back(instance);
      }
    }
  } catch (...) {
    return {};
  }
  return instances;
}
