#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/LockKeys.h"
#include "app/VirtualKeys.h"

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

// With both locks on a key never reaches the game, in a release build (no test keys) as in a
// debug build.
TEST(LockKeysTest, WithBothLocksOnAKeyGoesToTheTestKeysOrNowhereButNeverToTheGame) {
    EXPECT_EQ(RouteKey(false, true), KeyRoute::Game);
    EXPECT_EQ(RouteKey(false, false), KeyRoute::Game);
    EXPECT_EQ(RouteKey(true, true), KeyRoute::TestKey);
    EXPECT_EQ(RouteKey(true, false), KeyRoute::Nothing);
}

TEST(LockKeysTest, KeypadDigitsHaveVirtualKeysOfTheirOwn) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<int> code;
    };
    const Case cases[] = {
        {Qt::Key_3, Qt::NoModifier, '3'},
        {Qt::Key_3, Qt::KeypadModifier, 0x63},
        {Qt::Key_0, Qt::KeypadModifier, 0x60},
        {Qt::Key_9, Qt::KeypadModifier | Qt::ControlModifier, 0x69},
        {Qt::Key_P, Qt::ControlModifier, 'P'},
        {Qt::Key_Tab, Qt::NoModifier, 0x09},
        {Qt::Key_F1, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(VirtualKeyOf(key), c.code) << std::hex << c.key << " " << c.modifiers;
    }
}

}  // namespace
}  // namespace pallow
