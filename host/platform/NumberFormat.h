#pragma once

#include <string>

namespace host {

// The shortest text that reads back as the same float: 60 -> "60", 72.5 -> "72.5".
std::string FormatShortest(float value);
// A fixed number of decimals with a comma between groups of three digits: (1234.5, 1) -> "1,234.5".
// Rounds half away from zero.
std::string FormatGrouped(double value, int decimals);

}  // namespace host
