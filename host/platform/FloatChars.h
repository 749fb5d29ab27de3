#pragma once

#include <charconv>
#include <concepts>
#include <system_error>

namespace host {

// std::to_chars and std::from_chars for floating-point numbers (shortest round-trip text, "C" locale),
// also where the C++ library has only the integer forms (Emscripten 3.1's libc++). Integers go to the
// standard functions.
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The forms written with snprintf and strtod, which the functions above use where the C++ library has no
// floating-point forms; always built, so the tests hold them to the standard ones.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

template <std::integral T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}

}  // namespace host
