#include <gtest/gtest.h>

#include "app/LockKeys.h"

namespace pallow {
namespace {

// The X state masks as a key on this kind of machine reports them (Shift 0x1, Caps Lock 0x2,
// Num Lock 0x10).
TEST(LockKeysTest, BothLocksMustBeOnAndOtherModifiersDoNotMatter) {
    struct Case {
        std::uint32_t mask;
        bool both;
    };
    const Case cases[] = {
        {0x00, false},
        {0x02, false},
        {0x10, false},
        {0x01, false},
        {0x12, true},
        {0x13, true},
        {0x12 | 0x04 | 0x08 | 0x2000, true},
    };
    SetLocksOverride(std::nullopt);
    for (const Case& c : cases) EXPECT_EQ(BothLocksOn(c.mask), c.both) << std::hex << c.mask;
}

TEST(LockKeysTest, AnOverrideWinsOverTheMaskUntilCleared) {
    SetLocksOverride(true);
    EXPECT_TRUE(BothLocksOn(0));
    SetLocksOverride(false);
    EXPECT_FALSE(BothLocksOn(0x12));
    SetLocksOverride(std::nullopt);
    EXPECT_TRUE(BothLocksOn(0x12));
    EXPECT_FALSE(BothLocksOn(0));
}

}  // namespace
}  // namespace pallow
