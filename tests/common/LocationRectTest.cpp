// A location's rectangle texts: four whole numbers, strictly, or nothing; and written back.

#include <gtest/gtest.h>

#include <limits>

#include "common/LocationRect.h"

namespace pallow {
namespace {

TEST(LocationRectTest, ConvertsEachFieldStrictly) {
    struct Case {
        const char* text;
        bool ok;
        Rect rect;
    };
    // The text gives top, left, bottom, right, while Rect is built as left, top, right, bottom:
    // "10,20,30,40" becomes {20, 10, 40, 30}. Blanks and one sign may stand before a number, but
    // nothing may follow it except the comma or the end.
    const Case cases[] = {
        {"10,20,30,40", true, {20, 10, 40, 30}},
        {"231,250,333,361", true, {250, 231, 361, 333}},
        {"  -5,+3,\t7,0", true, {3, -5, 0, 7}},
        {"-2147483648,2147483647,0,0", true, {2147483647, -2147483648, 0, 0}},
        {"", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,,3,4", false, {}},
        {"1,2,3,", false, {}},
        {"1,2,3,4 ", false, {}},
        {"1 ,2,3,4", false, {}},
        {"a,2,3,4", false, {}},
        {"1,2,3,0x4", false, {}},
        {"1,2,-,4", false, {}},
        {"1,2,+-3,4", false, {}},
        {"2147483648,0,0,0", false, {}},
        {"99999999999999999999,0,0,0", false, {}},
    };
    for (const Case& c : cases) {
        const auto rect = ParseLocationRect(c.text);
        // Must stop the test on a mismatch, since the next check dereferences the result.
        ASSERT_EQ(rect.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(*rect, c.rect) << c.text;
        }
    }
}

TEST(LocationRectTest, FormatsTheFieldsInTheOrderTheyAreRead) {
    const Rect r{250, 231, 361, 333};
    EXPECT_EQ(FormatLocationRect(r), "231,250,333,361");
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The extreme values and a rectangle with its edges reversed must survive the round trip, so
    // neither direction may reorder or normalise the edges.
    for (const Rect& each : {r, Rect{}, Rect{kMin, kMax, -1, kMin}}) {
        EXPECT_EQ(ParseLocationRect(FormatLocationRect(each)), each);
    }
}

}  // namespace
}  // namespace pallow
