/*
 * Checks the string helpers that copy, append and prepend: a null pointer on either side leaves
 * the destination as it was, and a prepended result holds at most 255 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/StringHelpers.h"

namespace pallow {
namespace {

TEST(StringHelpersTest, SafeCopiesAndAppendsSkipNullPointers) {
    // The copy calls take the source first, the append call takes the destination first.
    std::string destination = "keep";
    const std::string source = "new";
    SafeCopyString(nullptr, &destination);
    SafeCopyString2(nullptr, &destination);
    SafeAppendString(&destination, nullptr);
    SafeCopyString(&source, nullptr);
    SafeAppendString(nullptr, &source);
    EXPECT_EQ(destination, "keep");

    SafeAppendString(&destination, &source);
    EXPECT_EQ(destination, "keepnew");
    SafeCopyString2(&source, &destination);
    EXPECT_EQ(destination, "new");
}

TEST(StringHelpersTest, PrependStaysWithin255Characters) {
    std::string buffer = "world";
    PrependString(buffer, "hello ");
    EXPECT_EQ(buffer, "hello world");

    // The 100 p's leave room for 255 - 100 = 155 of the 200 b's.
    buffer = std::string(200, 'b');
    PrependString(buffer, std::string(100, 'p'));
    EXPECT_EQ(buffer, std::string(100, 'p') + std::string(155, 'b'));

    buffer = "tail";
    PrependString(buffer, std::string(300, 'p'));
    EXPECT_EQ(buffer, std::string(255, 'p'));
}

TEST(StringHelpersTest, PrependNeverCutsInsideACharacter) {
    // The 254 p's leave one byte, but the first character needs two, so it is dropped whole.
    std::string buffer = "\xC3\xA9t\xC3\xA9";  // the cut at 255 bytes falls inside the first
    PrependString(buffer, std::string(254, 'p'));
    EXPECT_EQ(buffer, std::string(254, 'p'));
}

}  // namespace
}  // namespace pallow
