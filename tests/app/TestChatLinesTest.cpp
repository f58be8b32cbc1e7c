/*
 * Draws chat lines for the three chat keys under a fixed random seed and checks the seat and
 * variety of what comes back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/TestChatLines.h"
#include "rules/Random.h"

namespace pallow {
namespace {

TEST(TestChatLinesTest, EachChatKeySpeaksForItsSeatWithAllFourLines) {
    SeedRandom(3);
    struct Case {
        int key;
        Seat seat;
        const char* someLine;
    };
    const Case cases[] = {{'Q', 2, "Cool!"}, {'R', 3, "It's hot in here"}, {'S', 4, "I'm hungry!"}};
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // One draw shows a single line, so the set gathers the distinct texts of 200 draws until
        // all four have turned up.
        for (int draw = 0; draw < 200; ++draw) {
            const auto line = PickTestChatLine(c.key);
            ASSERT_TRUE(line.has_value()) << char(c.key);
            EXPECT_EQ(line->seat, c.seat) << char(c.key);
            seen.insert(std::string(line->text));
        }
        EXPECT_EQ(seen.size(), 4u) << char(c.key);
        EXPECT_EQ(seen.count(c.someLine), 1u) << char(c.key);
    }
    // Lower-case 'q' is refused although 'Q' speaks: the match is on the upper-case code.
    for (int other : {int{'P'}, int{'T'}, int{'q'}, 0})
        EXPECT_FALSE(PickTestChatLine(other).has_value()) << other;
}

}  // namespace
}  // namespace pallow
