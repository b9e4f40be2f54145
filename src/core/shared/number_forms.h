#pragma once

#include <cstdint>
#include <string>

namespace quilmark {

// Decimal digits, with a minus sign when negative: 5 -> "5", -5 -> "-5".
std::string PlainNumber(std::int64_t value);

// One blank before a number of 0 or more, a minus sign before a negative one:
// 5 -> " 5", -5 -> "-5".
std::string SignPadded(std::int64_t value);

}  // namespace quilmark
