/*
 * Finds the string slots that token paths describe and rewrites them with their translations. For
 * a scene object, each component row of the manager's table gives a type and a path; PackObject
 * walks that path and yields containers one by one, and each is read, looked up through the
 * manager and written back. PackType and PackAttribute start from static members instead and hand
 * the remaining path to PackObject. The walks are lazy: a slot is located only when the consumer
 * asks for the next one.
 */
#include "translation/TranslatorUtils.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "host/Component.h"
#include "host/SceneObject.h"
#include "translation/ResourcesKeyAttribute.h"
#include "translation/TranslateAttribute.h"
#include "translation/TranslatorManager.h"

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Forms the index for log texts: {1, 2} becomes "[1, 2]".
std::string IndexText(const std::vector<size_t>& index) {
  std::string text = "[";
  for (size_t d = 0; d < index.size(); ++d) {
    if (d) text += ", ";
    text += std::to_string(index[d]);
  }
  return text + "]";
}

std::string TypeText(const host::Value& value) {
  const host::TypeInfo* type = value.Type();
  return type ? type->Name() : "none";
}

}  // namespace

// "  a " gives "a" with l = 2 and r = 1. Tabs and line breaks are not trimmed, so " \ta" loses
// just its first space. The blank test comes first, otherwise a text of spaces alone would be cut
// down to nothing.
std::string TranslatorUtils::TrimSpace(const std::string& source, int& l, int& r) {
  l = 0;
  r = 0;
  if (IsBlank(source)) return source;
  size_t start = 0;
  while (start < source.size() && source[start] == ' ') ++start;
  size_t end = source.size();
  while (end > start && source[end - 1] == ' ') --end;
  l = static_cast<int>(start);
  r = static_cast<int>(source.size() - end);
  return source.substr(start, end - start);
}

std::string TranslatorUtils::TrimSpace(const std::string& source) {
  int l = 0;
  int r = 0;
  return TrimSpace(source, l, r);
}

std::string TranslatorUtils::Translate(const TranslatorManager& manager, const std::string& source) {
  return manager.GetString(source);
}

void TranslatorUtils::Translate(const TranslatorManager& manager, host::SceneObject* go) {
  if (!go || go->IsDestroyed()) return;
  const std::vector<TranslatorConfig::Row> rows = manager.Config().FilterWith<host::Component>();
  for (size_t i = 0; i < rows.size(); ++i) {
    const TranslatorConfig::Row& row = rows[i];
    // A row repeated in the table reaches the same slots; translating them twice would strip the
    // spaces put back around a translation.
    const auto done = rows.begin() + static_cast<std::ptrdiff_t>(i);
    if (std::find(rows.begin(), done, row) != done) continue;
    host::Component* target = nullptr;
    for (const auto& component : go->Components()) {
      // A destroyed component is passed over, so a later living one of the same type can still be
      // the target.
      if (component->IsDestroyed()) continue;
      if (row.first->IsInstance(*component)) {
        target = component.get();
        break;
      }
    }
    if (!target) continue;
    for (GSContainer& container : PackObject(host::Value::Reference(target), row.second, manager.Log())) {
      std::string text;
      // A slot whose read fails is left as it is, and the walk goes on with the next one.
      if (container.TryGet(text)) container.SetValue(host::Value::From(manager.GetString(text)));
    }
  }
}

std::string TranslatorUtils::GetResourcesPath(LanguageFileType type) {
  const ResourcesKeyAttribute* mark = ResourcesKeyOf(type);
  if (!mark)
    throw std::invalid_argument("LanguageFileType " + std::to_string(static_cast<int>(type)) + " has no resource name");
  return mark->Path();
}

LazySequence<GSContainer> TranslatorUtils::PackObject(host::Value obj, std::string tokenPath, host::Logger& log) {
  // The object and the path are captured by value, so the sequence does not depend on the caller's
  // arguments; the log is held by address. Each opening builds a new Walk, which keeps the
  // progress of one pass apart from that of another.
  return LazySequence<GSContainer>([obj = std::move(obj), tokenPath = std::move(tokenPath), log = &log]() -> Pull {
    struct Walk {
      std::vector<std::string> split;
      PackStack stack;
      Pull inner;  // the containers of the collection step under way
    };
    auto walk = std::make_shared<Walk>();
    walk->split = SplitTokenPath(tokenPath);
    walk->stack.emplace_back(obj, 0);
    return [walk, log]() -> std::optional<GSContainer> {
      // Each turn first drains a running collection step, then takes one value from the stack and
      // applies one segment to it. For "items.[].name", the object at index 0 pushes its items at
      // index 1; that value pushes its elements at index 2; each element then meets the last
      // segment and is returned as a container for its name.
      for (;;) {
        if (walk->inner) {
          if (std::optional<GSContainer> next = walk->inner()) return next;
          walk->inner = nullptr;
        }
        if (walk->stack.empty()) return std::nullopt;
        // Moved out before the pop, because the steps below push onto the same stack and may
        // relocate its storage.
        auto [cur, index] = std::move(walk->stack.back());
        walk->stack.pop_back();
        // A null on the way ends only its own branch; other values on the stack are still visited.
        if (cur.IsNull()) continue;
        const std::string& token = walk->split[index];
        const bool isLast = index + 1 == walk->split.size();
        if (token == TranslatorManager::IterToken) {
          walk->inner = PackIter(cur, walk->stack, index, isLast, *log);
        } else if (token == TranslatorManager::KVToken) {
          walk->inner = PackKVPair(cur, walk->stack, index, isLast, *log);
        } else if (isLast) {
          return GSContainer(*log, cur, token);
        } else {
          GSContainer step(*log, cur, token);
          // Pushed only when another segment follows, which keeps every index on the stack within
          // `split`.
          walk->stack.emplace_back(step.GetValue(), index + 1);
        }
      }
    };
  });
}

// In the middle of a path the elements go onto the stack for the next segment, and a value that
// cannot be enumerated ends the branch. At the end of a path the elements themselves are the
// slots: arrays go to PackArray, string lists are served here, and anything else yields nothing.
TranslatorUtils::Pull TranslatorUtils::PackIter(const host::Value& cur, PackStack& stack, size_t index, bool isLast,
                                                host::Logger& log) {
  if (!isLast) {
    if (MemberRegistry::IsEnumerable(cur))
      for (host::Value& item : MemberRegistry::Items(cur)) stack.emplace_back(std::move(item), index + 1);
    return nullptr;
  }
  if (MemberRegistry::IsArrayObject(cur)) return PackArray(cur, log);
  if (!MemberRegistry::IsStringList(cur)) return nullptr;
  auto position = std::make_shared<size_t>(0);
  return [list = cur, position, log = &log]() -> std::optional<GSContainer> {
    // The count is asked for on every pull, whereas PackArray and PackKVPair fix their extent when
    // the step begins.
    if (*position >= MemberRegistry::ListCount(list)) return std::nullopt;
    const size_t t = (*position)++;
    const std::string where = "element " + std::to_string(t) + " of " + TypeText(list);
    return GSContainer(
        *log, list, [t](host::Value& source) { return MemberRegistry::GetListElement(source, t); },
        [t](host::Value& source, const host::Value& value) {
          // Refuses a value that is not a string before the list is touched.
          if (!value.As<std::string>()) throw std::invalid_argument("cannot write " + TypeText(value) + " as a string");
          MemberRegistry::SetListElement(source, t, value);
        },
        "get " + where, "set " + where);
  };
}

// Numbers the elements of an array of any rank from 0 to length - 1 and turns each number into
// indices. An empty array leaves early; the divisions below need dimensions above 0.
TranslatorUtils::Pull TranslatorUtils::PackArray(const host::Value& array, host::Logger& log) {
  const size_t length = MemberRegistry::ArrayLength(array);
  if (length == 0) return nullptr;
  auto rankLength = std::make_shared<const std::vector<size_t>>(MemberRegistry::ArrayDimensions(array));
  auto next = std::make_shared<size_t>(0);
  return [array, rankLength, next, length, log = &log]() -> std::optional<GSContainer> {
    if (*next >= length) return std::nullopt;
    // Row-major: the last index changes fastest.
    std::vector<size_t> indices(rankLength->size());
    size_t rest = (*next)++;
    // In a 2 by 3 array, number 4 gives 4 % 3 = 1 for the last index and leaves 4 / 3 = 1, which
    // gives 1 % 2 = 1 for the first: [1, 1]. The condition tests d before lowering it, so the
    // unsigned counter stops after index 0.
    for (size_t d = rankLength->size(); d-- > 0;) {
      indices[d] = rest % (*rankLength)[d];
      rest /= (*rankLength)[d];
    }
    const std::string where = "element " + IndexText(indices) + " of " + TypeText(array);
    return GSContainer(
        *log, array, [indices](host::Value& source) { return MemberRegistry::GetArrayElement(source, indices); },
        [indices](host::Value& source, const host::Value& value) {
          MemberRegistry::SetArrayElement(source, indices, value);
        },
        "get " + where, "set " + where);
  };
}

// Works like PackIter, but on dictionary values: they are pushed for the next segment, or offered
// as slots when the path ends here. A value that is not a dictionary yields nothing.
TranslatorUtils::Pull TranslatorUtils::PackKVPair(const host::Value& cur, PackStack& stack, size_t index, bool isLast,
                                                  host::Logger& log) {
  if (!MemberRegistry::IsDictionaryObject(cur)) return nullptr;
  if (!isLast) {
    for (host::Value& value : MemberRegistry::DictionaryValues(cur)) stack.emplace_back(std::move(value), index + 1);
    return nullptr;
  }
  // The keys are copied first, so writing values while the sequence runs is safe.
  auto keys = std::make_shared<const std::vector<host::Value>>(MemberRegistry::DictionaryKeys(cur));
  auto next = std::make_shared<size_t>(0);
  return [dictionary = cur, keys, next, log = &log]() -> std::optional<GSContainer> {
    if (*next >= keys->size()) return std::nullopt;
    // The container's functions capture this key by value, so a container still addresses its own
    // entry after later pulls have moved `next` on.
    const host::Value key = (*keys)[(*next)++];
    const std::string where = "value at '" + key.ToString() + "' of " + TypeText(dictionary);
    return GSContainer(
        *log, dictionary, [key](host::Value& source) { return MemberRegistry::GetDictionaryValue(source, key); },
        [key](host::Value& source, const host::Value& value) {
          MemberRegistry::SetDictionaryValue(source, key, value);
        },
        "get " + where, "set " + where);
  };
}

// The path is checked at the call, but the static member is read at each opening, so every pass
// starts from its current value. "Table.{}.name" splits into the member "Table" and the rest
// "{}.name", joined again because PackObject takes an undivided path.
LazySequence<GSContainer> TranslatorUtils::PackType(const host::TypeInfo& type, const std::string& tokenPath,
                                                    host::Logger& log) {
  std::vector<std::string> split = SplitTokenPath(tokenPath);
  if (split.size() < 2)
    throw std::invalid_argument("PackType needs a static member and a path below it, got '" + tokenPath + "'");
  std::string rest = split[1];
  for (size_t i = 2; i < split.size(); ++i) rest += "." + split[i];
  const host::TypeInfo* start = &type;
  std::string first = split[0];
  return LazySequence<GSContainer>([start, first, rest, log = &log]() -> Pull {
    GSContainer member(*log, *start, first);
    return PackObject(member.GetValue(), rest, *log).Open();
  });
}

// Goes through the marked static members in turn. One whose mark has no token path is itself the
// slot; for the others the walk below the member's value is drained before the next member is
// taken. The member list is fetched at each opening.
LazySequence<GSContainer> TranslatorUtils::PackAttribute(host::Logger& log) {
  return LazySequence<GSContainer>([log = &log]() -> Pull {
    struct Walk {
      std::vector<const host::MemberInfo*> members = MemberRegistry::MarkedStaticMembers();
      size_t next = 0;
      Pull inner;
    };
    auto walk = std::make_shared<Walk>();
    return [walk, log]() -> std::optional<GSContainer> {
      for (;;) {
        if (walk->inner) {
          if (std::optional<GSContainer> next = walk->inner()) return next;
          walk->inner = nullptr;
        }
        if (walk->next >= walk->members.size()) return std::nullopt;
        const host::MemberInfo& member = *walk->members[walk->next++];
        GSContainer container(*log, member);
        const TranslateAttribute mark = TranslateAttribute::Of(member);
        if (!mark.HasToken()) return container;
        walk->inner = PackObject(container.GetValue(), *mark.TokenPath(), *log).Open();
      }
    };
  });
}

// There is always at least one piece: an empty path gives one empty piece, and "a." gives "a" and
// an empty one. PackObject relies on this when it reads the segment at index 0.
std::vector<std::string> TranslatorUtils::SplitTokenPath(const std::string& tokenPath) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t dot = tokenPath.find('.', start);
    pieces.push_back(tokenPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return pieces;
    start = dot + 1;
  }
}
