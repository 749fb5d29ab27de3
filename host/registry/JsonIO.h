#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Color.h"
#include "host/Ref.h"
#include "host/registry/JsonReadContext.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/JsonWriteContext.h"
#include "host/registry/List.h"
#include "host/registry/MultiArray.h"
#include "host/registry/TypeOf.h"

namespace host {

// Reads a T from JSON. Either the whole value is read into `out` or JsonReadError is thrown (with
// the path to the offending place) and `out` keeps its old value. Specialise it for your own types.
//
// Formats:
//   int, uint, long      a whole number in range (2.0 is accepted, 2.5 is not)
//   float, double        any number
//   bool                 true / false
//   string               a string
//   enum                 its name as a string, or one of its values as a number
//   Vector2/3/4          [x, y], [x, y, z], [x, y, z, w]
//   Quaternion           Euler degrees [x, y, z] (see EulerToQuat) or {"x", "y", "z", "w"}
//   Color                [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"
//   T[], List<T>         an array
//   MultiArray<T, N>     N levels of nested arrays, every row of a level the same length
//   Dictionary<K,V>      an object {"key": value} (number keys as decimal strings, enum keys by
//                        name) or an array of [key, value] pairs
//   registered struct    an object of field names (unknown names are errors; missing ones keep
//                        their value)
//   Ref<T>               null, or an object resolved by JsonReadContext::ResolveReference
//
// Write(value, context) gives the JSON that Read turns back into the same value: numbers exactly
// (a float as the double it converts to), enums by name, Quaternion as {"x", "y", "z", "w"}, Color
// as [r, g, b, a], registered structs with every writable field, Refs through
// JsonWriteContext::WriteReference. A float that is not finite throws JsonWriteError.
template <class T>
struct JsonIO;

namespace detail {

// Short JSON text of `j` for messages.
std::string DescribeJson(const nlohmann::json& j);
std::int64_t ReadJsonInteger(const nlohmann::json& j, std::int64_t min, std::int64_t max, const TypeInfo& type);
double ReadJsonReal(const nlohmann::json& j, const TypeInfo& type, double limit);
std::int64_t ReadJsonEnum(const nlohmann::json& j, const TypeInfo& type);
// Null for a JSON null; otherwise the resolved object, checked against `wanted`.
Object* ReadJsonReference(const nlohmann::json& j, const TypeInfo& wanted, JsonReadContext& context);
std::int64_t ParseJsonIntegerKey(const std::string& key, const TypeInfo& type);
void RequireJsonArray(const nlohmann::json& j);
nlohmann::json WriteJsonReal(double value);
nlohmann::json WriteJsonEnum(std::int64_t value, const TypeInfo& type);
nlohmann::json WriteJsonReference(const Object* object, JsonWriteContext& context);
// Every writable instance field of a registered struct, bases first.
nlohmann::json WriteJsonFields(const void* instance, const TypeInfo& type, JsonWriteContext& context);

template <class K>
std::string WriteJsonKey(const K& key) {
  if constexpr (std::is_same_v<K, std::string>)
    return key;
  else if constexpr (std::is_enum_v<K>)
    return WriteJsonEnum(static_cast<std::int64_t>(key), TypeOf<K>()).template get<std::string>();
  else
    return std::to_string(key);
}

template <class T>
nlohmann::json WriteJsonSequence(const std::vector<T>& items, JsonWriteContext& context) {
  nlohmann::json out = nlohmann::json::array();
  for (const T& item : items) out.push_back(JsonIO<T>::Write(item, context));
  return out;
}

// Runs `read`, putting `segment` in front of the path of a JsonReadError it throws.
template <class F>
void WithinJson(std::string_view segment, F&& read) {
  try {
    read();
  } catch (const JsonReadError& error) {
    throw error.Within(segment);
  }
}

template <class F>
void WithinJsonIndex(size_t index, F&& read) {
  try {
    read();
  } catch (const JsonReadError& error) {
    throw error.Within("[" + std::to_string(index) + "]");
  }
}

template <class K>
K ReadJsonKey(const std::string& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
    const std::int64_t value = ParseJsonIntegerKey(key, TypeOf<K>());
    return static_cast<K>(ReadJsonInteger(nlohmann::json(value), std::numeric_limits<K>::min(),
                                          std::numeric_limits<K>::max(), TypeOf<K>()));
  } else if constexpr (std::is_enum_v<K>) {
    return static_cast<K>(ReadJsonEnum(nlohmann::json(key), TypeOf<K>()));
  } else {
    static_assert(std::is_same_v<K, std::string>, "dictionary keys are strings, integers or enums");
  }
}

template <class T>
void ReadJsonSequence(std::vector<T>& out, const nlohmann::json& j, JsonReadContext& context) {
  RequireJsonArray(j);
  std::vector<T> items;
  items.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    T item{};
    WithinJsonIndex(i, [&] { JsonIO<T>::Read(item, j[i], context); });
    items.push_back(std::move(item));
  }
  out = std::move(items);
}

}  // namespace detail

template <class T>
struct JsonIO {
  static void Read(T& out, const nlohmann::json& j, JsonReadContext& context) {
    if constexpr (std::is_integral_v<T>) {
      out = static_cast<T>(
          detail::ReadJsonInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), TypeOf<T>()));
    } else if constexpr (std::is_floating_point_v<T>) {
      out = static_cast<T>(detail::ReadJsonReal(j, TypeOf<T>(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(detail::ReadJsonEnum(j, TypeOf<T>()));
    } else {
      static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                    "no JSON format for this type: register it as a struct or specialise JsonIO");
      T copy = out;
      TypeOf<T>().ReadJsonObject(&copy, j, context);
      out = std::move(copy);
    }
  }

  static nlohmann::json Write(const T& value, JsonWriteContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else if constexpr (std::is_integral_v<T>) {
      return value;
    } else if constexpr (std::is_floating_point_v<T>) {
      return detail::WriteJsonReal(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
      return detail::WriteJsonEnum(static_cast<std::int64_t>(value), TypeOf<T>());
    } else {
      return detail::WriteJsonFields(&value, TypeOf<T>(), context);
    }
  }
};

template <>
struct JsonIO<bool> {
  static void Read(bool& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const bool& value, JsonWriteContext& context);
};
template <>
struct JsonIO<std::string> {
  static void Read(std::string& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const std::string& value, JsonWriteContext& context);
};
template <>
struct JsonIO<glm::vec2> {
  static void Read(glm::vec2& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const glm::vec2& value, JsonWriteContext& context);
};
template <>
struct JsonIO<glm::vec3> {
  static void Read(glm::vec3& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const glm::vec3& value, JsonWriteContext& context);
};
template <>
struct JsonIO<glm::vec4> {
  static void Read(glm::vec4& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const glm::vec4& value, JsonWriteContext& context);
};
template <>
struct JsonIO<glm::quat> {
  static void Read(glm::quat& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const glm::quat& value, JsonWriteContext& context);
};
template <>
struct JsonIO<Color> {
  static void Read(Color& out, const nlohmann::json& j, JsonReadContext& context);
  static nlohmann::json Write(const Color& value, JsonWriteContext& context);
};

template <class T>
struct JsonIO<Ref<T>> {
  static void Read(Ref<T>& out, const nlohmann::json& j, JsonReadContext& context) {
    static_cast<RefBase&>(out).Reset(detail::ReadJsonReference(j, TypeOf<T>(), context));
  }
  static nlohmann::json Write(const Ref<T>& value, JsonWriteContext& context) {
    return detail::WriteJsonReference(value.GetObject(), context);
  }
};

template <class T>
struct JsonIO<std::vector<T>> {
  static void Read(std::vector<T>& out, const nlohmann::json& j, JsonReadContext& context) {
    detail::ReadJsonSequence(out, j, context);
  }
  static nlohmann::json Write(const std::vector<T>& value, JsonWriteContext& context) {
    return detail::WriteJsonSequence(value, context);
  }
};

template <class T>
struct JsonIO<List<T>> {
  static void Read(List<T>& out, const nlohmann::json& j, JsonReadContext& context) {
    std::vector<T> items;
    detail::ReadJsonSequence(items, j, context);
    out = List<T>(std::move(items));
  }
  static nlohmann::json Write(const List<T>& value, JsonWriteContext& context) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& item : value) out.push_back(JsonIO<T>::Write(item, context));
    return out;
  }
};

template <class T, size_t Rank>
struct JsonIO<MultiArray<T, Rank>> {
  using Array = MultiArray<T, Rank>;

  static void Read(Array& out, const nlohmann::json& j, JsonReadContext& context) {
    // Lengths come from the first row of each level; every other row must match them.
    typename Array::Index dims{};
    const nlohmann::json* level = &j;
    for (size_t d = 0; d < Rank; ++d) {
      if (!level->is_array()) break;  // reported with its path by Fill
      dims[d] = level->size();
      if (dims[d] == 0) break;
      level = &(*level)[0];
    }
    // The whole shape is checked before anything is allocated, so a small file cannot ask for a huge array.
    CheckShape(j, 0, dims);
    Array result(dims);
    size_t flat = 0;
    Fill(result, j, 0, flat, context);
    out = std::move(result);
  }

  static nlohmann::json Write(const Array& value, JsonWriteContext& context) {
    size_t flat = 0;
    return WriteLevel(value, 0, flat, context);
  }

 private:
  static nlohmann::json WriteLevel(const Array& value, size_t d, size_t& flat, JsonWriteContext& context) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < value.Dimension(d); ++i) {
      if (d + 1 == Rank)
        out.push_back(JsonIO<T>::Write(value.Data()[flat++], context));
      else
        out.push_back(WriteLevel(value, d + 1, flat, context));
    }
    return out;
  }

  static void CheckShape(const nlohmann::json& j, size_t d, const typename Array::Index& dims) {
    detail::RequireJsonArray(j);
    if (j.size() != dims[d])
      throw JsonReadError("expected " + std::to_string(dims[d]) + " elements like the first row, got " +
                          std::to_string(j.size()));
    if (d + 1 < Rank)
      for (size_t i = 0; i < j.size(); ++i) detail::WithinJsonIndex(i, [&] { CheckShape(j[i], d + 1, dims); });
  }

  static void Fill(Array& result, const nlohmann::json& j, size_t d, size_t& flat, JsonReadContext& context) {
    detail::RequireJsonArray(j);
    const size_t length = result.Dimension(d);
    if (j.size() != length)
      throw JsonReadError("expected " + std::to_string(length) + " elements like the first row, got " +
                          std::to_string(j.size()));
    for (size_t i = 0; i < j.size(); ++i)
      detail::WithinJsonIndex(i, [&] {
        if (d + 1 == Rank)
          JsonIO<T>::Read(result.Data()[flat++], j[i], context);
        else
          Fill(result, j[i], d + 1, flat, context);
      });
  }
};

template <class K, class V>
struct JsonIO<std::map<K, V>> {
  static void Read(std::map<K, V>& out, const nlohmann::json& j, JsonReadContext& context) {
    std::map<K, V> result;
    if (j.is_object()) {
      for (const auto& item : j.items()) {
        // Named copies, not structured bindings: clang 14 does not let lambdas capture bindings.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        detail::WithinJson("[" + detail::DescribeJson(nlohmann::json(key)) + "]", [&] {
          K k = detail::ReadJsonKey<K>(key);
          V v{};
          JsonIO<V>::Read(v, value, context);
          result.emplace(std::move(k), std::move(v));
        });
      }
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) {
        detail::WithinJsonIndex(i, [&] {
          const nlohmann::json& entry = j[i];
          if (!entry.is_array() || entry.size() != 2)
            throw JsonReadError("expected a [key, value] pair, got " + detail::DescribeJson(entry));
          K k{};
          V v{};
          detail::WithinJsonIndex(0, [&] { JsonIO<K>::Read(k, entry[0], context); });
          detail::WithinJsonIndex(1, [&] { JsonIO<V>::Read(v, entry[1], context); });
          if (!result.emplace(std::move(k), std::move(v)).second)
            throw JsonReadError("[0]", "key " + detail::DescribeJson(entry[0]) + " appears twice");
        });
      }
    } else {
      throw JsonReadError("expected an object or an array of [key, value] pairs, got " + detail::DescribeJson(j));
    }
    out = std::move(result);
  }

  static nlohmann::json Write(const std::map<K, V>& value, JsonWriteContext& context) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, item] : value) out[detail::WriteJsonKey(key)] = JsonIO<V>::Write(item, context);
    return out;
  }
};

}  // namespace host
