/*
 * Checks ChangeScreenResolution against a fake display that records what it is asked. The width
 * and height go in as the wanted size and come back as the size in force before the call. The
 * fixture attaches the fake for each test and detaches it afterwards, so the display code doesn't
 * keep a pointer to a destroyed one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/DisplayMode.h"

namespace pallow {
namespace {

class FakeSurface : public DisplaySurface {
  public:
    DisplaySize DesktopSize() const override { return {1920, 1080}; }
    bool EnterDisplayMode(DisplaySize size) override {
        // Recorded before the answer, so refused sizes count as well.
        entered.push_back(size);
        return size == DisplaySize{800, 600};
    }
    void LeaveDisplayMode() override { ++left; }
    std::vector<DisplaySize> entered;
    int left = 0;
};

class DisplayModeTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDisplaySurface(&surface); }
    void TearDown() override { SetDisplaySurface(nullptr); }
    FakeSurface surface;
};

TEST_F(DisplayModeTest, ZeroSizeOnlyReportsTheSizeInForce) {
    int w = 0, h = 0;
    EXPECT_TRUE(ChangeScreenResolution(w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_TRUE(surface.entered.empty());
    EXPECT_EQ(surface.left, 0);
}

TEST_F(DisplayModeTest, SwitchesToTheModeAndBackHandingBackThePreviousSize) {
    int w = 800, h = 600;
    EXPECT_TRUE(ChangeScreenResolution(w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(CurrentDisplaySize(), (DisplaySize{800, 600}));
    // Asking again for the size in force changes nothing.
    w = 800, h = 600;
    EXPECT_TRUE(ChangeScreenResolution(w, h));
    // Still one entry: the second request never reached the surface.
    EXPECT_EQ(surface.entered.size(), 1u);
    EXPECT_EQ(w, 800);

    w = 1920, h = 1080;
    EXPECT_TRUE(ChangeScreenResolution(w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The desktop size is reached by leaving the mode; the fake would have refused to enter 1920
    // by 1080.
    EXPECT_EQ(surface.left, 1);
    EXPECT_EQ(CurrentDisplaySize(), (DisplaySize{1920, 1080}));
}

TEST_F(DisplayModeTest, ARefusedModeLeavesTheDisplayAsItWas) {
    int w = 640, h = 480;
    EXPECT_FALSE(ChangeScreenResolution(w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(CurrentDisplaySize(), (DisplaySize{1920, 1080}));
    // Only one of the two values given: nothing changes.
    w = 800, h = 0;
    EXPECT_TRUE(ChangeScreenResolution(w, h));
    // The one entry is the refused 640 by 480.
    EXPECT_EQ(surface.entered.size(), 1u);
}

TEST(DisplayModeWithoutSurface, NothingCanBeSwitched) {
    SetDisplaySurface(nullptr);
    int w = 800, h = 600;
    EXPECT_FALSE(ChangeScreenResolution(w, h));
    // With no surface there is no previous size to hand back, so both become zero.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

}  // namespace
}  // namespace pallow
