#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilmark {

// A number as typed into a field: a sign, decimal digits and how many of them follow the point.
// Kept as digits so that rounding a typed ".5" or "2.5" is exact.
struct DecimalNumber {
    bool Negative = false;
    std::string Digits;  // integer and fraction digits, without the point
    int FractionDigits = 0;

    bool IsPositive() const;
};

// What the interval and maximum-icons fields accept as a number: optional blanks, an optional
// sign, digits with at most one decimal point (at least one digit), optional blanks. Nothing else.
std::optional<DecimalNumber> ParseNumericText(std::string_view text);

// number x 10^powerOfTen, rounded to the nearest whole number with halves to even, and held within
// minimum..maximum.
std::int64_t RoundHalfEven(const DecimalNumber& number, int powerOfTen, std::int64_t minimum, std::int64_t maximum);

}  // namespace quilmark
