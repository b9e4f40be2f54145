/*
 * Writes signed numbers as decimal text, alone, padded or with a noun.
 */
#include "shared/number_forms.h"

namespace quilmark {

std::string PlainNumber(std::int64_t value) { return std::to_string(value); }

std::string SignPadded(std::int64_t value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// Only exactly 1 takes the singular; -1 gets the plural.
std::string CountOf(std::int64_t count, std::string_view singular, std::string_view plural) {
    return PlainNumber(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace quilmark
