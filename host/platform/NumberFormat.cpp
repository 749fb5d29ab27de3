/*
 * Turns numbers into text, either as short as possible or with fixed decimals and grouped digits.
 */
#include "host/platform/NumberFormat.h"
#include "host/platform/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

std::string FormatShortest(float value) {
  char buffer[32];
  const auto result = host::ToChars(buffer, buffer + sizeof buffer, value);
  // ToChars writes no terminating NUL, so the end pointer sets the length.
  return std::string(buffer, result.ptr);
}

std::string FormatGrouped(double value, int decimals) {
  if (!std::isfinite(value)) return FormatShortest(static_cast<float>(value));
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(std::fabs(value) * scale) / scale;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string digits(buffer);
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : digits.substr(point);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: "1234" gets one at i = 1, with 3
    // left.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  // The sign depends on the rounded value, so -0.04 with one decimal gives "0.0", not "-0.0".
  const bool negative = value < 0 && rounded != 0.0;
  return (negative ? "-" : "") + grouped + fraction;
}

}  // namespace host
