/*
 * Feeds texts with mixed line endings to the conversion for display and compares the result, then
 * does the same with the real working message.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/line_breaks.h"
#include "shared/progress_window.h"

namespace quilmark {
namespace {

TEST(LineBreaks, EveryFormBecomesOneLineFeed) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"a\rb", "a\nb"},       {"a\r\nb", "a\nb"},     {"a\nb", "a\nb"},   {"a\n\rb", "a\nb"},
        {"a\r\rb", "a\n\nb"},   {"a\n\nb", "a\n\nb"},   {"a\r\n\r\nb", "a\n\nb"},
        {"a\n\r\n\rb", "a\n\nb"}, {"\r", "\n"},         {"no break ", "no break "},
    };
    // Pairs are taken from the left, so "\n\r\n\r" is two breaks, while two equal characters are
    // two breaks too.
    for (const auto& c : cases) EXPECT_EQ(LineBreaksForDisplay(c.text), c.shown) << c.text;
}

TEST(LineBreaks, WorkingMessageShowsFiveLinesWithItsTrailingBlank) {
    const std::string shown = LineBreaksForDisplay(kWorkingMessage);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 4);
    // The blank before the break has to survive the conversion.
    EXPECT_NE(shown.find("of the time... \nReading"), std::string::npos);
}

}  // namespace
}  // namespace quilmark
