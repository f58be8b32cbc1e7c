// The phrase lists of the program's own resources, read back through the resource reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ResourceModule.h"
#include "resources/ProgramResourceImage.h"
#include "rules/Phrases.h"
#include "rules/StringSource.h"

namespace pallow {
namespace {

// Installs the real resource image as the global string source for the length of one test.
class ProgramPhrasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // The image is parsed from memory, and a failure leaves a reason in error. ASSERT_NE then
        // returns from SetUp before the global is set, and the test body is skipped.
        module = ResourceModule::FromMemory(ProgramResourceImage(), error);
        ASSERT_NE(module, nullptr) << error;
        SetProgramStrings(module.get());
    }
    // Clears the global while module is still alive. The fixture's members are destroyed after
    // TearDown, so otherwise the string source would be left pointing at a freed object.
    void TearDown() override { SetProgramStrings(nullptr); }

    std::unique_ptr<ResourceModule> module;
};

TEST_F(ProgramPhrasesTest, ReadsEveryBandOfTheLists) {
    struct Case {
        std::uint32_t id;
        int n;
        const char* text;
    };
    // Tokens count from 1. In list 201 the rows sit on both sides of 20, 40 and 60, where a
    // mistake of one in locating a phrase would return its neighbour.
    const Case cases[] = {
        {200, 1, "Is it hot in here?"},
        {200, 2, "Hmmmm, should have stuck to Hearts!"},
        {200, 3, "I got the munchies!!"},
        {200, 4, "That tickles!!!"},
        {200, 5, "Top of the world, ma!"},
        {200, 6, "Uh... heh heh heh..."},
        {200, 7, "Hey Hey HEY! What's Happening!"},
        {200, 8, "Why can't we go faster than the speed of light?"},
        {200, 9, "What's at the end of the sidewalk?"},
        {201, 1, "Playing highest Spade."},
        {201, 20, "Can't win the trick, playing lowest Heart."},
        {201, 21, "Can't win the trick, playing lowest Club."},
        {201, 40, "I'm going to play anything but Spades that will protect my partner."},
        {201, 41, "Playing my highest Spade that I know can't win the trick."},
        {201, 60, "I'll play a low card, but it won't be my lowest card, and it won't be a trump."},
        {201, 61, "I have a sure winner in trump!"},
        {201, 69, "Hmm... can't win the trick, so I'll throw away a low, worthless card."},
        {298, 1, "Guess I'll pass again... Sigh..."},
        {298, 2, "Hmm.. not too good.  I'd better pass."},
        {298, 3, "Tough call, but I think I'm going to pass."},
        {298, 4, "Definitely a pass."},
        {298, 5, "I haven't decided yet, but I'll probably pass."},
        {299, 1, "two"},
        {299, 2, "three"},
        {299, 3, "four"},
        {299, 4, "smudge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " token " << c.n);
        // The preset text exposes a load that silently writes nothing, which a fresh empty string
        // would show less clearly.
        std::string text = "unchanged";
        LoadPhrase(text, c.id, c.n);
        EXPECT_EQ(text, c.text);
    }
}

// A token past the end must not clear or replace the caller's string. List 299 holds four words,
// so 5 is the first token beyond it.
TEST_F(ProgramPhrasesTest, TokensBeyondAListLeaveTheText) {
    std::string text = "unchanged";
    LoadPhrase(text, 299, 5);
    EXPECT_EQ(text, "unchanged");
    LoadPhrase(text, 201, 70);  // entry 204 ends at 69
    EXPECT_EQ(text, "unchanged");
}

}  // namespace
}  // namespace pallow
