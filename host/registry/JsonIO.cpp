/*
 * Converts values between C++ and JSON, checking shape and range on the way in. The JsonIO
 * specializations at the end build on the helpers in detail: vectors and arrays of colour channels
 * go through ReadFloats, and single numbers through ReadJsonReal or WriteJsonReal. A reader
 * assigns its output only after every check has passed, so a JsonReadError leaves the old value in
 * place. Enums take their names from TypeInfo, and references are left to the read or write
 * context.
 */
#include "host/registry/JsonIO.h"

#include <cmath>
#include <exception>

#include "host/MathUtil.h"
#include "host/Object.h"
#include "host/platform/TextExcerpt.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeInfo.h"

namespace host {

namespace detail {

std::string DescribeJson(const nlohmann::json& j) { return JsonExcerpt(j, 40); }

std::int64_t ReadJsonInteger(const nlohmann::json& j, std::int64_t min, std::int64_t max, const TypeInfo& type) {
  std::int64_t value;
  // Tested first because is_number_integer is also true for unsigned numbers, and reading one
  // above the signed 64-bit maximum as signed would wrap to a negative value.
  if (j.is_number_unsigned()) {
    const std::uint64_t number = j.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(max))
      throw JsonReadError(DescribeJson(j) + " is out of range for " + type.Name());
    value = static_cast<std::int64_t>(number);
  } else if (j.is_number_integer()) {
    value = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    const double number = j.get<double>();
    // NaN stops here as well, since it is unequal to itself; an infinity equals its own trunc and
    // is stopped by the range test below.
    if (number != std::trunc(number)) throw JsonReadError("expected an integer, got " + DescribeJson(j));
    // The bound is 2^63. As a double, -2^63 is still a valid int64 but +2^63 is one too many,
    // hence < on one side and >= on the other. A cast from outside this range would be undefined.
    if (number < -9.2233720368547758e18 || number >= 9.2233720368547758e18)
      throw JsonReadError(DescribeJson(j) + " is out of range for " + type.Name());
    value = static_cast<std::int64_t>(number);
  } else {
    throw JsonReadError("expected an integer, got " + DescribeJson(j));
  }
  // The branches above only make sure that the value fits 64 bits or lies under `max`; this
  // applies both limits of the wanted type.
  if (value < min || value > max) throw JsonReadError(DescribeJson(j) + " is out of range for " + type.Name());
  return value;
}

double ReadJsonReal(const nlohmann::json& j, const TypeInfo& type, double limit) {
  if (!j.is_number()) throw JsonReadError("expected a number, got " + DescribeJson(j));
  const double value = j.get<double>();
  // With the largest float as the limit, 1e39 is refused here instead of overflowing when the
  // caller narrows it.
  if (std::abs(value) > limit) throw JsonReadError(DescribeJson(j) + " is out of range for " + type.Name());
  return value;
}

std::int64_t ReadJsonEnum(const nlohmann::json& j, const TypeInfo& type) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    if (auto value = type.EnumValue(name)) return *value;
    // The message lists the known names, so a misspelt one can be put right without looking up the
    // type.
    std::string known;
    for (const EnumEntry& entry : type.EnumEntries()) {
      if (!known.empty()) known += ", ";
      known += entry.name;
    }
    throw JsonReadError(DescribeJson(j) + " is not a " + type.Name() + " (one of: " + known + ")");
  }
  if (j.is_number()) {
    // Reads with the full 64-bit range, since what counts is whether the number belongs to a named
    // entry, which is tested next.
    const std::int64_t value =
        ReadJsonInteger(j, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), type);
    if (!type.EnumName(value)) throw JsonReadError(DescribeJson(j) + " is not a " + type.Name() + " value");
    return value;
  }
  throw JsonReadError("expected a " + type.Name() + " name or value, got " + DescribeJson(j));
}

// JSON null is a valid reference and gives nullptr. Anything else must be an object, which the
// context resolves; the result is then checked against the wanted type.
Object* ReadJsonReference(const nlohmann::json& j, const TypeInfo& wanted, JsonReadContext& context) {
  if (j.is_null()) return nullptr;
  if (!j.is_object()) throw JsonReadError("expected a reference {\"ref\": \"id\"} or null, got " + DescribeJson(j));
  Object* object;
  try {
    object = context.ResolveReference(j, wanted);
  } catch (const JsonReadError&) {
    // Passed on unchanged, whereas other exceptions are rebuilt as a JsonReadError from their
    // message, so callers have one type to handle.
    throw;
  } catch (const std::exception& error) {
    throw JsonReadError(error.what());
  }
  // A null from the context skips the check and is returned as it is.
  if (object && !wanted.IsInstance(*object)) {
    const TypeInfo* runtime = Registry::Global().RuntimeType(*object);
    throw JsonReadError("reference to a " + (runtime ? runtime->Name() : std::string("Object")) + ", not a " +
                        wanted.Name());
  }
  return object;
}

// JSON object keys are strings, so integer keys are parsed from text. The whole key must be used
// up: "12" gives 12, while "12a", "+5", " 5" and an empty key throw, as does a number too large
// for 64 bits.
std::int64_t ParseJsonIntegerKey(const std::string& key, const TypeInfo& type) {
  std::int64_t value = 0;
  const char* end = key.data() + key.size();
  auto [rest, error] = std::from_chars(key.data(), end, value);
  if (key.empty() || error != std::errc() || rest != end)
    throw JsonReadError("expected an " + type.Name() + " key, got " + DescribeJson(nlohmann::json(key)));
  return value;
}

void RequireJsonArray(const nlohmann::json& j) {
  if (!j.is_array()) throw JsonReadError("expected an array, got " + DescribeJson(j));
}

// The JSON library would write NaN or an infinity as null, which ReadJsonReal refuses, so the
// failure is raised on writing, while the value is still known.
nlohmann::json WriteJsonReal(double value) {
  if (!std::isfinite(value)) throw JsonWriteError("a number that is not finite has no JSON form");
  return value;
}

// A name is preferred; a value without one goes out as its number.
nlohmann::json WriteJsonEnum(std::int64_t value, const TypeInfo& type) {
  if (const std::string* name = type.EnumName(value)) return *name;
  return value;
}

nlohmann::json WriteJsonReference(const Object* object, JsonWriteContext& context) {
  if (!object) return nullptr;
  return context.WriteReference(*object);
}

// Collects the writable instance fields of the type and its bases into one object. `instance` must
// point to an object of `type`.
nlohmann::json WriteJsonFields(const void* instance, const TypeInfo& type, JsonWriteContext& context) {
  std::vector<const TypeInfo*> chain;
  // Inserting at the front puts the root first: for C derived from B derived from A the chain is
  // A, B, C. Where a name repeats, the most derived field is written last and stays.
  for (const TypeInfo* level = &type; level; level = level->Base()) chain.insert(chain.begin(), level);
  nlohmann::json out = nlohmann::json::object();
  for (const TypeInfo* level : chain)
    for (const MemberInfo* member : level->Members())
      if (member->Kind() == MemberKind::Field && !member->IsStatic() && member->CanWrite())
        out[member->Name()] = member->WriteJson(const_cast<void*>(instance), context);
  return out;
}

namespace {

// Reads exactly N numbers. `out` must be the first of N floats that lie side by side, such as the
// x of a vector.
template <int N>
void ReadFloats(float* out, const nlohmann::json& j, const char* shape) {
  if (!j.is_array() || j.size() != N)
    throw JsonReadError(std::string("expected ") + shape + ", got " + DescribeJson(j));
  // Filled completely before `out` is touched, so a bad third element does not leave the first two
  // changed.
  float values[N];
  for (int i = 0; i < N; ++i)
    WithinJsonIndex(static_cast<size_t>(i), [&] {
      values[i] = static_cast<float>(
          ReadJsonReal(j[static_cast<size_t>(i)], TypeOf<float>(), std::numeric_limits<float>::max()));
    });
  for (int i = 0; i < N; ++i) out[i] = values[i];
}

// Gives -1 for anything that is not a hex digit, which callers must test before using the result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

}  // namespace detail

void JsonIO<bool>::Read(bool& out, const nlohmann::json& j, JsonReadContext&) {
  if (!j.is_boolean()) throw JsonReadError("expected true or false, got " + detail::DescribeJson(j));
  out = j.get<bool>();
}

nlohmann::json JsonIO<bool>::Write(const bool& value, JsonWriteContext&) { return value; }

nlohmann::json JsonIO<std::string>::Write(const std::string& value, JsonWriteContext&) { return value; }

nlohmann::json JsonIO<glm::vec2>::Write(const glm::vec2& value, JsonWriteContext&) {
  // A braced list of numbers becomes a JSON array. Each float widens to double exactly, so reading
  // it back gives the same float.
  return {detail::WriteJsonReal(value.x), detail::WriteJsonReal(value.y)};
}

nlohmann::json JsonIO<glm::vec3>::Write(const glm::vec3& value, JsonWriteContext&) {
  return {detail::WriteJsonReal(value.x), detail::WriteJsonReal(value.y), detail::WriteJsonReal(value.z)};
}

nlohmann::json JsonIO<glm::vec4>::Write(const glm::vec4& value, JsonWriteContext&) {
  return {detail::WriteJsonReal(value.x), detail::WriteJsonReal(value.y), detail::WriteJsonReal(value.z),
          detail::WriteJsonReal(value.w)};
}

// Exact components: Euler degrees would not read back bit for bit.
nlohmann::json JsonIO<glm::quat>::Write(const glm::quat& value, JsonWriteContext&) {
  // Pairs that start with a string make the library build an object, which is how Read tells exact
  // components from an array of Euler degrees.
  return {{"x", detail::WriteJsonReal(value.x)},
          {"y", detail::WriteJsonReal(value.y)},
          {"z", detail::WriteJsonReal(value.z)},
          {"w", detail::WriteJsonReal(value.w)}};
}

nlohmann::json JsonIO<Color>::Write(const Color& value, JsonWriteContext&) {
  return {detail::WriteJsonReal(value.r), detail::WriteJsonReal(value.g), detail::WriteJsonReal(value.b),
          detail::WriteJsonReal(value.a)};
}

void JsonIO<std::string>::Read(std::string& out, const nlohmann::json& j, JsonReadContext&) {
  if (!j.is_string()) throw JsonReadError("expected a string, got " + detail::DescribeJson(j));
  out = j.get<std::string>();
}

void JsonIO<glm::vec2>::Read(glm::vec2& out, const nlohmann::json& j, JsonReadContext&) {
  detail::ReadFloats<2>(&out.x, j, "[x, y]");
}

void JsonIO<glm::vec3>::Read(glm::vec3& out, const nlohmann::json& j, JsonReadContext&) {
  detail::ReadFloats<3>(&out.x, j, "[x, y, z]");
}

void JsonIO<glm::vec4>::Read(glm::vec4& out, const nlohmann::json& j, JsonReadContext&) {
  detail::ReadFloats<4>(&out.x, j, "[x, y, z, w]");
}

// Takes two forms: an array of three is Euler degrees, an object is the raw components.
void JsonIO<glm::quat>::Read(glm::quat& out, const nlohmann::json& j, JsonReadContext&) {
  const char* shape = "Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}";
  if (j.is_array()) {
    if (j.size() != 3) throw JsonReadError(std::string("expected ") + shape + ", got " + detail::DescribeJson(j));
    glm::vec3 degrees;
    detail::ReadFloats<3>(&degrees.x, j, shape);
    out = EulerToQuat(degrees);
    return;
  }
  // Four entries with all four names present leaves no room for an extra key.
  if (!j.is_object() || j.size() != 4 || !j.contains("x") || !j.contains("y") || !j.contains("z") || !j.contains("w"))
    throw JsonReadError(std::string("expected ") + shape + ", got " + detail::DescribeJson(j));
  float xyzw[4];
  const char* keys[4] = {"x", "y", "z", "w"};
  for (int i = 0; i < 4; ++i)
    detail::WithinJson(keys[i], [&] {
      xyzw[i] =
          static_cast<float>(detail::ReadJsonReal(j[keys[i]], TypeOf<float>(), std::numeric_limits<float>::max()));
    });
  // The constructor takes w first, so the last component read leads: {"x":0,"y":0,"z":0,"w":1}
  // becomes the identity.
  const glm::quat q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
  // A length within 1e-5 of 1 counts as unit, so rounding in a stored rotation does not cause
  // another change on each load. Components 0, 0, 0, 2 have length 2 and are divided down to w 1.
  const float length = glm::length(q);
  // Dividing by a length near 0 would give meaningless components. The negated test also refuses
  // NaN.
  if (!(length > 1e-6f)) throw JsonReadError("a quaternion of length 0 is not a rotation");
  // A quaternion written by Write is kept bit for bit; others are made unit length.
  out = std::abs(length - 1.0f) <= 1e-5f ? q : q / length;
}

void JsonIO<Color>::Read(Color& out, const nlohmann::json& j, JsonReadContext&) {
  const char* shape = "[r, g, b], [r, g, b, a] or \"#rrggbb(aa)\"";
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // With three channels, alpha keeps the value a default Color has. Array channels are not
    // limited to 0..1.
    Color color;
    if (j.size() == 3)
      detail::ReadFloats<3>(&color.r, j, shape);
    else
      detail::ReadFloats<4>(&color.r, j, shape);
    out = color;
    return;
  }
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      // Alpha starts at 1, which "#rrggbb" leaves alone and "#rrggbbaa" replaces.
      float channels[4] = {0, 0, 0, 1};
      bool ok = true;
      // Each step reads the two digits after position i. For "#ff8000", i = 0 reads "ff" and gives
      // 1, i = 2 reads "80" and gives 128 / 255, about 0.502, and i = 4 reads "00" and gives 0.
      // Nine characters allow a fourth step, for alpha.
      for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = detail::HexDigit(text[i + 1]);
        const int low = detail::HexDigit(text[i + 2]);
        // The channel worked out from a bad digit is never used, because `ok` keeps it from `out`.
        if (high < 0 || low < 0) ok = false;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
      }
      if (ok) {
        out = Color{channels[0], channels[1], channels[2], channels[3]};
        return;
      }
    }
  }
  // Wrong array sizes, bad hex text and other JSON types all end here, with one message that names
  // the accepted forms.
  throw JsonReadError(std::string("expected ") + shape + ", got " + detail::DescribeJson(j));
}

}  // namespace host
