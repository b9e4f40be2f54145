#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quilmark {

// Decimal digits, with a minus sign when negative: 5 -> "5", -5 -> "-5".
std::string PlainNumber(std::int64_t value);

// One blank before a number of 0 or more, a minus sign before a negative one:
// 5 -> " 5", -5 -> "-5".
std::string SignPadded(std::int64_t value);

// A count and what it counts, singular for one: (1, "byte", "bytes") -> "1 byte", (0, ...) -> "0 bytes".
std::string CountOf(std::int64_t count, std::string_view singular, std::string_view plural);

}  // namespace quilmark
