#include "host/platform/FloatChars.h"

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {

namespace {

// The shortest text that reads back as `value`, in the fixed or the exponent form, whichever is
// shorter (the fixed one on a tie), as std::to_chars writes it.
std::string Shortest(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  // The fewest significant digits that read back: "d.ddde±XX".
  std::string exponentForm;
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) {
      exponentForm = buffer;
      break;
    }
  }
  const std::size_t e = exponentForm.find('e');
  const bool negative = exponentForm[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (exponentForm[i] != '.') digits += exponentForm[i];
  const int exponent = std::atoi(exponentForm.c_str() + e + 1);
  // The same digits without an exponent.
  std::string fixed = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    // A whole number is written with its exact digits (as long as the shortest ones padded with zeros).
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    fixed = buffer;
  } else if (exponent >= 0) {
    fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return fixed.size() <= exponentForm.size() ? fixed : exponentForm;
}

// The part of [first, last) that std::from_chars would read for the general format, copied so that
// strtod stops where it does: no leading space, no '+', no hexadecimal.
template <class T, class Convert>
std::from_chars_result Parse(const char* first, const char* last, T& value, Convert convert) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last ||
      !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  // "0x1" reads as 0 followed by "x1".
  const std::size_t digits = static_cast<std::size_t>(p - first);
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
    text.resize(digits + 1);
  errno = 0;
  char* end = nullptr;
  const T parsed = convert(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

namespace portable {

std::to_chars_result ToChars(char* first, char* last, float value) {
  const std::string text = Shortest(value);
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value, [](const char* text, char** end) { return std::strtof(text, end); });
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value, [](const char* text, char** end) { return std::strtod(text, end); });
}

}  // namespace portable

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
std::to_chars_result ToChars(char* first, char* last, float value) { return portable::ToChars(first, last, value); }

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return portable::FromChars(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return portable::FromChars(first, last, value);
}
#else

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#endif

}  // namespace host
