/*
 * Reads a typed decimal number and rounds it to a bounded integer without binary floating point.
 * ParseNumericText splits the text into a sign, a digit string and a count of fraction digits.
 * RoundHalfEven then moves the decimal point within that string, so an exact half is recognised by
 * its digits alone.
 */
#include "shared/numeric_text.h"

#include <algorithm>

namespace quilmark {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// More digits than this cannot be held in 64 bits, so the result is already at a bound.
constexpr std::size_t kMaxWholeDigits = 18;

}  // namespace

// A minus sign or digits that are all zeros, as in "0.00", give false.
bool DecimalNumber::IsPositive() const {
    return !Negative && std::any_of(Digits.begin(), Digits.end(), [](char c) { return c != '0'; });
}

std::optional<DecimalNumber> ParseNumericText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::size_t end = text.size();
    while (end > pos && IsBlank(text[end - 1])) --end;

    DecimalNumber number;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        number.Negative = text[pos] == '-';
        ++pos;
    }
    bool seenPoint = false;
    for (; pos < end; ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            number.Digits += c;
            if (seenPoint) ++number.FractionDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    // Catches blank text, a lone sign and a lone point.
    if (number.Digits.empty()) return std::nullopt;
    return number;
}

std::int64_t RoundHalfEven(const DecimalNumber& number, int powerOfTen, std::int64_t minimum, std::int64_t maximum) {
    std::string digits = number.Digits;
    // Scaling only moves the point: "2.5" at power 1 leaves fraction 0 and whole "25", while "10"
    // at power 1 gives -1, so one zero is appended for "100".
    int fraction = number.FractionDigits - powerOfTen;
    if (fraction < 0) {
        digits.append(static_cast<std::size_t>(-fraction), '0');
        fraction = 0;
    }
    // The min keeps the count from wrapping below zero: ".5" at power -1 has one digit but
    // fraction 2, so whole is empty and dropped becomes "05".
    const std::size_t wholeCount = digits.size() - std::min(digits.size(), static_cast<std::size_t>(fraction));
    std::string whole = digits.substr(0, wholeCount);
    const std::string rest = digits.substr(wholeCount);
    // A fraction longer than the digits typed ("0.05" at a power of -1) has leading zeros.
    const std::string dropped = std::string(static_cast<std::size_t>(fraction) - rest.size(), '0') + rest;

    // Leading zeros must not count towards the digit limit. For all zeros the search yields npos,
    // which min turns into erasing everything, and the magnitude stays 0.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    const auto saturated = [&] { return number.Negative ? minimum : maximum; };
    if (whole.size() > kMaxWholeDigits) return saturated();

    // At most 18 digits remain, so neither the loop nor the later increment can overflow.
    std::int64_t magnitude = 0;
    for (char c : whole) magnitude = magnitude * 10 + (c - '0');

    if (!dropped.empty()) {
        const bool aboveHalf = dropped[0] > '5' ||
                               (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool half = dropped[0] == '5' && !aboveHalf;
        // Halves go to the even neighbour: 2.5 stays 2, 3.5 becomes 4, and 2.51 is above half and
        // becomes 3.
        if (aboveHalf || (half && magnitude % 2 == 1)) ++magnitude;
    }
    const std::int64_t value = number.Negative ? -magnitude : magnitude;
    return std::clamp(value, minimum, maximum);
}

}  // namespace quilmark
