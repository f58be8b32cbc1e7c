#include <gtest/gtest.h>

#include <set>

#include "prefs/dialogs/PuppetGreeting.h"
#include "rules/Random.h"

namespace pallow {
namespace {

TEST(PuppetGreetingTest, FiveDrawsThenTheFirstClipThenNothing) {
    SeedRandom(3);
    int asked = 0;
    const auto none = [&asked](int) {
        ++asked;
        return false;
    };
    EXPECT_EQ(ChooseGreetingClip(none), -1);
    EXPECT_EQ(asked, kGreetingDraws + 1);
    EXPECT_EQ(ChooseGreetingClip([](int id) { return id == kGreetingClipBase; }),
              kGreetingClipBase);
    // With every clip there, the draws spread over all ten.
    std::set<int> chosen;
    for (int i = 0; i < 200; ++i) chosen.insert(ChooseGreetingClip([](int) { return true; }));
    EXPECT_EQ(chosen.size(), static_cast<std::size_t>(kGreetingClipCount));
    EXPECT_EQ(*chosen.begin(), 4970);
    EXPECT_EQ(*chosen.rbegin(), 4979);
    // A plug-in with only one other clip gives it when a draw finds it, else nothing to fall
    // back on.
    for (int i = 0; i < 50; ++i) {
        const int id = ChooseGreetingClip([](int candidate) { return candidate == 4977; });
        EXPECT_TRUE(id == 4977 || id == -1) << id;
    }
}

}  // namespace
}  // namespace pallow
