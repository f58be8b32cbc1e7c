/*
 * Checks how four comma-separated hex numbers pack into one 32-bit version and how that value
 * becomes display text, first on literals and then through a string source. The fake source is a
 * map, so the lookup can be tried with the entry absent, empty and filled. The last test calls the
 * same functions without a source and pins the built-in version, so it has to change together with
 * that version.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/ProgramVersion.h"

namespace pallow {
namespace {

class Strings : public StringSource {
  public:
    std::map<std::uint32_t, std::string> entries;
    // The size argument is ignored, so a long text comes back whole. An unknown id gives nullopt,
    // which differs from an entry holding an empty string.
    std::optional<std::string> LoadString(std::uint32_t id, std::size_t) const override {
        const auto it = entries.find(id);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
};

// The first number lands in the lowest byte, so "1,2,3,4" becomes 0x04030201.
TEST(ProgramVersionTest, PacksTheLowBytesOfFourHexNumbers) {
    struct Case {
        const char* text;
        std::uint32_t packed;
    } cases[] = {
        {"0x01,0x00,0x80,0x00", 0x00800001u},
        {"1,2,3,4", 0x04030201u},
        {"0X1f, 0xA ,0,  ff", 0xFF000A1Fu},
        {"0x101,0x2ff,0,0x1234567", 0x6700FF01u},  // only the low byte of each number counts
        {"ffffffff,0,0,0", 0x000000FFu},
        {"  7,0,0,0  ", 0x00000007u},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseVersionNumber(c.text), c.packed) << c.text;
}

// "0,0,0,0" packs to zero as well, so the result alone can't tell bad text from that version.
// 100000000 fails because it needs more than 32 bits, while ffffffff still parses.
TEST(ProgramVersionTest, MalformedTextsGiveZero) {
    for (const char* text :
         {"", "1,0,0", "1,0,0,0,0", "1,0,0,", ",1,0,0", "1,,0,0", "0x,0,0,0", "1,0,0,0x",
          "-1,0,0,0", "+1,0,0,0", "1,0,0,0 junk", "1;0;0;0", "1 2,0,0,0", "g,0,0,0",
          "100000000,0,0,0", "1.0.0.0", "0x01,0x00,0x80,0x00\n,"}) {
        EXPECT_EQ(ParseVersionNumber(text), 0u) << '"' << text << '"';
    }
}

TEST(ProgramVersionTest, TextShowsTheBuildOnlyWhenSet) {
    EXPECT_EQ(FormatVersionText(0x00800001u), "1.0");  // the third number is never shown
    EXPECT_EQ(FormatVersionText(0x00FFFFFFu), "255.255");
    EXPECT_EQ(FormatVersionText(0x01000000u), "0.0c1");
    // The low byte 2 and the next byte 1 make "2.1"; the top byte 7 follows the "c".
    EXPECT_EQ(FormatVersionText(0x07000102u), "2.1c7");
    EXPECT_EQ(FormatVersionText(0), "0.0");
}

TEST(ProgramVersionTest, ReadsTheVersionString) {
    Strings strings;
    EXPECT_EQ(GetVersionNumber(strings), 0u);
    EXPECT_EQ(GetVersionText(strings), "0.0");
    strings.entries[kVersionStringId] = "";
    EXPECT_EQ(GetVersionText(strings), "0.0");
    strings.entries[kVersionStringId] = "2,5,0,9";
    EXPECT_EQ(GetVersionNumber(strings), 0x09000502u);
    EXPECT_EQ(GetVersionText(strings), "2.5c9");
}

TEST(ProgramVersionTest, ThisBuildIsOnePointZero) {
    EXPECT_EQ(GetVersionNumber(), 0x00800001u);
    EXPECT_EQ(GetVersionText(), "1.0");
}

}  // namespace
}  // namespace pallow
