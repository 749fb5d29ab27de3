// Registration of host::Object and the members of built-in types.
#include <string>

#include "host/Color.h"
#include "host/Object.h"
#include "host/registry/TypeBuilder.h"

// Fills in type records while static objects are initialised, through the registration macro and
// through a lambda that adds members to the records from MutableTypeOf. Each TypeBuilder lives
// just for its own block; the record it edits is what keeps the members.
HOST_REGISTER_NAMED(host::Object, "Object") { type.Abstract(); }

namespace host {

namespace {

const bool builtinMembers = [] {
  {
    TypeBuilder<std::string> type(detail::MutableTypeOf<std::string>());
    // The length is in bytes, so one accented letter in UTF-8 counts as 2. The unary plus turns
    // the lambda into a plain function pointer.
    type.Property(
        "Length", +[](const std::string& text) { return static_cast<int>(text.size()); });
  }
  {
    TypeBuilder<glm::vec2> type(detail::MutableTypeOf<glm::vec2>());
    type.Field("x", &glm::vec2::x).Field("y", &glm::vec2::y);
  }
  {
    TypeBuilder<glm::vec3> type(detail::MutableTypeOf<glm::vec3>());
    type.Field("x", &glm::vec3::x).Field("y", &glm::vec3::y).Field("z", &glm::vec3::z);
  }
  {
    TypeBuilder<glm::vec4> type(detail::MutableTypeOf<glm::vec4>());
    type.Field("x", &glm::vec4::x).Field("y", &glm::vec4::y).Field("z", &glm::vec4::z).Field("w", &glm::vec4::w);
  }
  {
    TypeBuilder<glm::quat> type(detail::MutableTypeOf<glm::quat>());
    type.Field("x", &glm::quat::x).Field("y", &glm::quat::y).Field("z", &glm::quat::z).Field("w", &glm::quat::w);
  }
  {
    TypeBuilder<Color> type(detail::MutableTypeOf<Color>());
    type.Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a);
  }
  return true;
}();

}  // namespace

}  // namespace host
