#include <gtest/gtest.h>

#include <string>

#include "prefs/PersonaPuppet.h"

namespace pallow {
namespace {

TEST(PersonaPuppetTest, LongNamesAreCutToTheFieldAndStayTerminated) {
    const std::string longName(300, 'x');
    SetPersonaPuppet(longName);
    EXPECT_EQ(PersonaPuppet(), std::string(255, 'x'));
    EXPECT_EQ(gPersonaPuppet.back(), '\0');

    SetPersonaPuppet("plaShort.dll");  // a shorter name leaves nothing of the old one behind
    EXPECT_EQ(PersonaPuppet(), "plaShort.dll");
    EXPECT_EQ(gPersonaPuppet[12], '\0');
    EXPECT_EQ(gPersonaPuppet[200], '\0');

    SetPersonaPuppet(std::string_view("ab\0cd", 5));
    EXPECT_EQ(PersonaPuppet(), "ab");
    SetPersonaPuppet("");
}

}  // namespace
}  // namespace pallow
