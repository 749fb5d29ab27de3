#pragma once

#include <stdexcept>

namespace host {

// A value that does not convert to the type of the place it is written to (a member, an element,
// a method argument). MemberInfo and TypeInfo prefix the place to the message.
class ConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace host
