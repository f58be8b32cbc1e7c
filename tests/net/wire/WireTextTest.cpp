/*
 * Checks the text helpers of WireText: the byte-for-byte conversion between Windows-1252 and Mac
 * Roman, the change between terminated and length-prefixed text, and the search, word filter and
 * emoticon lookup for chat. The two tables below pair characters by index and serve the first two
 * tests as the expected mapping. The other tests use literal bytes, so one call's result can be
 * followed by eye. Several tests place marker bytes beyond a field or terminator, because the
 * helpers work in place and must leave those bytes as they were.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "net/wire/WireText.h"

namespace pallow {
namespace {

// The 64 characters of the table, in the order À..Ü à..ü † ‡ • ™ ¢ £ ¥ § © ¬ ® ¿, in each code
// page (taken from the published code page tables).
const std::string kWindowsCharacters =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9"
    "\xDA\xDB\xDC"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9"
    "\xFA\xFB\xFC"
    "\x86\x87\x95\x99\xA2\xA3\xA5\xA7\xA9\xAC\xAE\xBF";
// The same characters at the same index as above: À at index 0 is 0xC0 there and 0xCB here, ¿ at
// index 63 is 0xBF there and 0xC0 here. Adding or moving a byte in one table needs the same change
// in the other.
const std::string kMacCharacters =
    "\xCB\xE7\xE5\xCC\x80\x81\x82\xE9\x83\xE6\xE8\xED\xEA\xEB\xEC\x84\xF1\xEE\xEF\xCD\x85\xAF\xF4"
    "\xF2\xF3\x86"
    "\x88\x87\x89\x8B\x8A\x8C\x8D\x8F\x8E\x90\x91\x93\x92\x94\x95\x96\x98\x97\x99\x9B\x9A\xBF\x9D"
    "\x9C\x9E\x9F"
    "\xA0\xE0\xA5\xAA\xA2\xA3\xB4\xA4\xA9\xC2\xA8\xC0";

TEST(WireTextTest, ConvertsTheSixtyFourCharactersBothWays) {
    // A byte lost from one table would shift each later pair, so the sizes are settled before any
    // conversion.
    ASSERT_EQ(kWindowsCharacters.size(), 64u);
    ASSERT_EQ(kMacCharacters.size(), 64u);
    std::string text = kWindowsCharacters;
    WindowsToMacRoman(text);
    // Each byte may be mapped only once. Windows 0xC0 becomes 0xCB, which is itself Windows Ë and
    // would turn into 0xE8 if the text were converted by replacing one character after another.
    EXPECT_EQ(text, kMacCharacters);
    MacRomanToWindows(text);
    EXPECT_EQ(text, kWindowsCharacters);
}

TEST(WireTextTest, EveryOtherByteButTheApostrophePassesUnchanged) {
    const std::set<unsigned char> windows(kWindowsCharacters.begin(), kWindowsCharacters.end());
    const std::set<unsigned char> mac(kMacCharacters.begin(), kMacCharacters.end());
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // The sets hold unsigned bytes, so that values from 0x80 up compare equal to b even where
        // char is signed.
        if (!windows.contains(static_cast<unsigned char>(b)) && b != 0x27) {
            EXPECT_EQ(WindowsToMacRomanChar(c), c) << b;
        }
        // The exception differs by direction: 0x27 becomes 0xD5 on the way out, and only 0xD5
        // turns back into 0x27.
        if (!mac.contains(static_cast<unsigned char>(b)) && b != 0xD5) {
            EXPECT_EQ(MacRomanToWindowsChar(c), c) << b;
        }
    }
}

TEST(WireTextTest, ApostropheGoesOutAsTheRightQuoteAndComesBackStraight) {
    std::string text = "Zorrin's";
    WindowsToMacRoman(text);
    EXPECT_EQ(text, "Zorrin\xD5s");
    MacRomanToWindows(text);
    EXPECT_EQ(text, "Zorrin's");
}

// What is kept here is the byte, not the letter: 0xE6 is æ in Windows-1252 but Ê in Mac Roman,
// where the tables pair it with Windows 0xCA.
TEST(WireTextTest, AeSharpSAndCurlyQuotesPassInTheirOwnCodePage) {
    std::string windows = "\xE6\xDF\x91\x92\x93\x94";  // æ ß ‘ ’ “ ” in Windows-1252
    WindowsToMacRoman(windows);
    EXPECT_EQ(windows, "\xE6\xDF\x91\x92\x93\x94");
    // The fifth quote byte, 0xD5, is left out because it would become the straight apostrophe.
    std::string mac = "\xBE\xA7\xD2\xD3\xD4";  // æ ß “ ” ‘ in Mac Roman
    MacRomanToWindows(mac);
    EXPECT_EQ(mac, "\xBE\xA7\xD2\xD3\xD4");
}

TEST(WireTextTest, ConversionStopsAtTheTerminator) {
    char buffer[] = {'\'', '\0', '\''};
    WindowsToMacRoman(std::span<char>(buffer));
    EXPECT_EQ(buffer[0], '\xD5');
    EXPECT_EQ(buffer[2], '\'');
}

TEST(WireTextTest, LengthPrefixedBecomesTerminatedInPlace) {
    std::vector<std::uint8_t> buffer(256, 'x');
    buffer[0] = 200;
    LengthPrefixedToTerminated(std::span(buffer));
    // The 200 characters move from places 1 to 200 down to 0 to 199, and the terminator overwrites
    // place 200, which still held an x.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())).size(), 200u);
    EXPECT_EQ(buffer[200], 0);

    // The length byte claims 9, but a field of 4 has room for 3 characters and the terminator.
    std::uint8_t field[4] = {9, 'a', 'b', 'c'};
    LengthPrefixedToTerminated(std::span(field));
    EXPECT_STREQ(reinterpret_cast<const char*>(field),
                 "abc");  // the field keeps only its size less one
}

TEST(WireTextTest, LengthPrefixedNeverReadsOrWritesPastItsField) {
    // A length byte of 255 in a 16-byte field inside a larger buffer: the bytes after the field
    // stay.
    std::vector<std::uint8_t> buffer(32, 'g');
    buffer[0] = 255;
    LengthPrefixedToTerminated(std::span(buffer).first(16));
    EXPECT_EQ(buffer[15], 0);
    for (std::size_t i = 16; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 'g');
    LengthPrefixedToTerminated(std::span<std::uint8_t>());  // an empty field is left alone
}

TEST(WireTextTest, TerminatedBecomesLengthPrefixedWithinItsField) {
    char name[8] = "Ada";
    TerminatedToLengthPrefixed(std::span<char>(name));
    // The three letters move up one place, and the length takes the place of the first.
    EXPECT_EQ(name[0], 3);
    EXPECT_EQ(std::string(name + 1, 3), "Ada");

    // A text without a terminator inside the field is cut to the field's size less one.
    std::vector<char> buffer(12, 'z');
    std::fill(buffer.begin(), buffer.begin() + 8, 'q');
    TerminatedToLengthPrefixed(std::span(buffer).first(8));
    EXPECT_EQ(buffer[0], 7);
    for (std::size_t i = 8; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 'z');

    // More than 255 characters: cut to 255.
    std::vector<char> longText(400, 'w');
    // The text measures 300 characters. A single length byte cannot hold that and would wrap to
    // 44, so the length must be capped before it is stored.
    longText[300] = '\0';
    TerminatedToLengthPrefixed(std::span(longText));
    // Read as a signed char, 255 would be -1, hence the cast.
    EXPECT_EQ(static_cast<std::uint8_t>(longText[0]), 255);
}

TEST(WireTextTest, LengthPrefixedFieldsRoundTrip) {
    std::array<std::uint8_t, 16> field{};
    // Seventeen characters meet a 16-byte field: one byte goes to the length and 15 are left for
    // text.
    StoreLengthPrefixed("Initials too long", field);
    EXPECT_EQ(field[0], 15);
    EXPECT_EQ(LengthPrefixedText(field), "Initials too lo");
    field[0] = 200;  // a lying length byte reads no further than the field
    EXPECT_EQ(LengthPrefixedText(field).size(), 15u);
}

TEST(WireTextTest, FindNoCaseFoldsAsciiLetters) {
    struct Case {
        std::string_view text, word;
        std::optional<std::size_t> at;
    };
    // An empty word is found at 0, even in empty text. In the first row with bytes beyond ASCII,
    // folding É and é together would give 0 instead of 2.
    const Case cases[] = {
        {"Hello World", "world", 6},
        {"Hello World", "WORLD", 6},
        {"abc", "", 0},
        {"", "", 0},
        {"abc", "abcd", std::nullopt},
        {"abc", "x", std::nullopt},
        {"\xC9t\xE9", "\xE9", 2},  // letters beyond ASCII compare exactly
        {"\xC9t\xE9", "\xC9", 0},
        {"aAa", "AA", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNoCase(c.text, c.word), c.at) << c.text << " / " << c.word;
}

TEST(WireTextTest, FilterReplacesOnlyTheFirstOccurrenceOfEachWordInLowerCase) {
    std::string line = "PUSSY cat and pussy willow";
    FilterProfanity(line);
    EXPECT_EQ(line, "perch cat and pussy willow");

    // Each replacement has as many letters as the word it stands in for, so filtering keeps the
    // length of the line.
    std::string all = "Fuck bitch CUNT pussy AssHole shit";
    FilterProfanity(all);
    EXPECT_EQ(all, "fish bream carp perch axolotl sole");

    std::string clean = "Nice play, partner";
    FilterProfanity(clean);
    EXPECT_EQ(clean, "Nice play, partner");
}

TEST(WireTextTest, FilteredConversionsConvertThenFilter) {
    std::string outgoing = "it's shit";
    WindowsToMacRomanFiltered(outgoing);
    EXPECT_EQ(outgoing, "it\xD5s sole");
    std::string incoming = "it\xD5s SHIT";
    MacRomanToWindowsFiltered(incoming);
    EXPECT_EQ(incoming, "it's sole");
}

TEST(WireTextTest, EachEmoticonFindsItsOwnRow) {
    // The highest matching row wins, so this also fixes the order of the rows: an emoticon
    // contained in another, as :) in row 4 is in :)) in row 10, must come before the longer one.
    for (int row = 0; row < kChatEmoteCount; ++row) {
        EXPECT_EQ(
            FindChatEmote(std::string("well ") + std::string(kChatEmotes[row].text) + " then"), row)
            << kChatEmotes[row].text;
    }
}

TEST(WireTextTest, TheHighestNumberedEmoticonOfALineWins) {
    // The row number decides, not the place in the line; here the winner also happens to come
    // last.
    EXPECT_EQ(FindChatEmote("good :) but then :("), 5);
    EXPECT_EQ(FindChatEmote("we won :)!"), 4);
    EXPECT_EQ(FindChatEmote(":)) ha"), 10);
    EXPECT_EQ(FindChatEmote(":o lower case is no emoticon"), std::nullopt);
    EXPECT_EQ(FindChatEmote("no faces here"), std::nullopt);
}

}  // namespace
}  // namespace pallow
