/*
 * Gives checked, typed access to the members of one JSON object. The getters look a member up
 * through Find, then test its type and, for numbers, its range before converting, so that
 * nlohmann's own type errors are not reached. Failed checks go through Fail, which puts the place
 * in front of the reason and throws the caller's Error type.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/platform/TextExcerpt.h"

namespace host {

// Reads the members of one JSON object of a configuration file, naming the place in every error.
// A member set to null counts as missing. Errors are thrown as `Error` (constructed from a message).
template <class Error>
class JsonFieldReader {
 public:
  JsonFieldReader(const nlohmann::json& object, std::string place) : object_(object), place_(std::move(place)) {
    if (!object_.is_object()) Fail("must be an object");
  }

  [[noreturn]] void Fail(const std::string& why) const { throw Error(place_ + ": " + why); }
  const std::string& Place() const { return place_; }

  // Call with the full list of accepted names to catch misspelt keys. An unknown key fails even
  // when its value is null, as this walks the object without Find.
  void OnlyKeys(std::initializer_list<const char*> keys) const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; }))
        Fail("unknown key '" + Excerpt(it.key()) + "'");
  }
  bool Has(const char* key) const { return Find(key) != nullptr; }

  // Without a fallback the member is required. An empty string counts as present and is returned
  // as it is.
  std::string String(const char* key, std::optional<std::string> fallback = std::nullopt) const {
    const nlohmann::json* value = Find(key);
    if (!value) {
      if (!fallback) Missing(key);
      return *fallback;
    }
    if (!value->is_string()) Fail(std::string("'") + key + "' must be a string");
    return value->get<std::string>();
  }
  // A number from `min` to `max` (by default any that a float holds).
  double Number(const char* key, double fallback, double min = -std::numeric_limits<float>::max(),
                double max = std::numeric_limits<float>::max()) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_number()) Fail(std::string("'") + key + "' must be a number");
    const double number = value->get<double>();
    // Negated so that NaN, for which both comparisons are false, is rejected too.
    if (!(number >= min && number <= max))
      Fail(std::string("'") + key + "' must be from " + Text(min) + " to " + Text(max) + ", got " +
           JsonExcerpt(*value));
    return number;
  }
  int Integer(const char* key) const {
    const nlohmann::json* value = Find(key);
    if (!value) Missing(key);
    // A value written as 2.0 is stored as floating point and fails here, though it is whole.
    if (!value->is_number_integer()) Fail(std::string("'") + key + "' must be a whole number");
    // The unsigned case is tested apart because 18446744073709551615 read as int64 would become -1
    // and pass; compared as unsigned with 2147483647 it fails. Negative values take the signed
    // branch.
    const bool inRange =
        value->is_number_unsigned()
            ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  value->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!inRange) Fail(std::string("'") + key + "' is out of the 32-bit integer range, got " + JsonExcerpt(*value));
    return value->get<int>();
  }
  bool Bool(const char* key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(std::string("'") + key + "' must be true or false");
    return value->get<bool>();
  }
  // A required array.
  const nlohmann::json& Array(const char* key) const {
    const nlohmann::json* value = Find(key);
    if (!value) Missing(key);
    if (!value->is_array()) Fail(std::string("'") + key + "' must be an array");
    return *value;
  }
  // An array that may be left out (read as empty).
  const nlohmann::json& OptionalArray(const char* key) const {
    // Static, so the returned reference stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    return Has(key) ? Array(key) : empty;
  }

 private:
  const nlohmann::json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }
  [[noreturn]] void Missing(const char* key) const { Fail(std::string("'") + key + "' is missing"); }
  static std::string Text(double number) {
    std::ostringstream out;
    out << number;
    return out.str();
  }

  // Not a copy: the JSON object must outlive the reader and the references that Array hands out.
  const nlohmann::json& object_;
  std::string place_;
};

}  // namespace host
