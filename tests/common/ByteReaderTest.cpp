/*
 * Checks that the byte reader and the byte writer agree on integers, fixed text fields and packed
 * texts. The integer test writes each kind once, compares the raw bytes, then reads the same bytes
 * back in the same order. The reader tests also pin its failure state: once a read fails, later
 * reads give zero or empty values, so a caller may check ok() once at the end. The writer tests
 * cover cutting, zero filling and patching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace pallow {
namespace {

// Takes ints so that numbers and character literals can stand in one list; each is cut to its low
// eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(ByteReaderTest, IntegersInBothOrdersMatchWhatTheWriterPuts) {
    ByteWriter w;
    w.PutU8(0xFE);
    w.PutI8(-2);
    w.PutU16LE(0x1234);
    w.PutU16BE(0x1234);
    w.PutI16LE(-2);
    w.PutI16BE(-3);
    w.PutU32LE(0x89ABCDEF);
    w.PutU32BE(0x89ABCDEF);
    w.PutI32LE(-5);
    w.PutI32BE(-6);
    // Two single bytes, four 16-bit and four 32-bit values: 2 + 8 + 16 = 26.
    EXPECT_EQ(w.bytes().size(), 26u);
    const std::vector<std::uint8_t> expected =
        Bytes({0xFE, 0xFE, 0x34, 0x12, 0x12, 0x34, 0xFE, 0xFF, 0xFF, 0xFD, 0xEF, 0xCD, 0xAB,
               0x89, 0x89, 0xAB, 0xCD, 0xEF, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFA});
    EXPECT_EQ(w.Take(), expected);

    ByteReader r(expected);
    EXPECT_EQ(r.U8(), 0xFE);
    EXPECT_EQ(r.I8(), -2);
    EXPECT_EQ(r.U16LE(), 0x1234);
    EXPECT_EQ(r.U16BE(), 0x1234);
    EXPECT_EQ(r.I16LE(), -2);
    EXPECT_EQ(r.I16BE(), -3);
    EXPECT_EQ(r.U32LE(), 0x89ABCDEFu);
    EXPECT_EQ(r.U32BE(), 0x89ABCDEFu);
    EXPECT_EQ(r.I32LE(), -5);
    EXPECT_EQ(r.I32BE(), -6);
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReaderTest, AReadPastTheEndFailsEveryLaterRead) {
    const std::vector<std::uint8_t> bytes = Bytes({1, 2, 3, 4, 5});
    ByteReader r(bytes);
    EXPECT_EQ(r.U16BE(), 0x0102);
    EXPECT_EQ(r.U32BE(), 0u);  // three bytes left: fails, consumes nothing
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.U8(), 0);  // would fit, but the reader has failed
    EXPECT_TRUE(r.Bytes(1).empty());
    EXPECT_EQ(r.PascalString(1), "");
    // Three bytes were still unread, but a failed reader reports none, so a loop on remaining()
    // ends.
    EXPECT_EQ(r.remaining(), 0u);
    r.Seek(0);
    EXPECT_FALSE(r.ok());  // nothing brings it back

    struct Case {
        const char* what;
        void (*step)(ByteReader&);
    };
    const Case cases[] = {
        {"seek past the end", [](ByteReader& c) { c.Seek(6); }},
        {"skip past the end", [](ByteReader& c) { c.Skip(6); }},
        {"bytes past the end", [](ByteReader& c) { c.Bytes(6); }},
        {"field past the end", [](ByteReader& c) { c.TerminatedString(6); }},
        {"a range check", [](ByteReader& c) { c.Fail(); }},
    };
    for (const Case& c : cases) {
        // Each case needs its own reader, because a failure sticks. The first byte is 1, so the 0
        // read below can only come from the failed state.
        ByteReader fresh(bytes);
        c.step(fresh);
        EXPECT_FALSE(fresh.ok()) << c.what;
        EXPECT_EQ(fresh.U8(), 0) << c.what;
    }
    ByteReader atEnd(bytes, 5);  // one past the last byte is a place to stand, not to read
    EXPECT_TRUE(atEnd.AtEnd());
    EXPECT_FALSE(ByteReader(bytes, 6).ok());
}

TEST(ByteReaderTest, TextsInFixedFieldsAreReadWholeAndCutToTheirField) {
    // A 4-byte field claiming 5 characters, then a 4-byte terminated field without a NUL.
    const std::vector<std::uint8_t> bytes = Bytes({5, 'a', 'b', 'c', 'w', 'x', 'y', 'z', 9});
    ByteReader cut(bytes);
    // The field width counts the length byte: 4 bytes hold at most 3 characters, so the claimed 5
    // are cut to "abc" and the next read starts at 'w'.
    EXPECT_EQ(cut.PascalString(4), "abc");
    EXPECT_EQ(cut.TerminatedString(4), "wxyz");
    EXPECT_EQ(cut.U8(), 9);
    EXPECT_TRUE(cut.AtEnd());

    ByteReader strict(bytes);
    EXPECT_EQ(strict.PascalString(4, Overlong::Fail), "");
    EXPECT_FALSE(strict.ok());
    ByteReader roomy(bytes);
    // Six bytes leave room for exactly the 5 claimed characters, so the strict mode accepts the
    // same data.
    EXPECT_EQ(roomy.PascalString(6, Overlong::Fail), "abcwx");

    const std::vector<std::uint8_t> terminated = Bytes({'h', 'i', 0, 'x', 7});
    ByteReader field(terminated);
    // The text ends at the NUL, but the whole field is consumed: 'x' is skipped and the next byte
    // is 7.
    EXPECT_EQ(field.TerminatedString(4), "hi");
    EXPECT_EQ(field.U8(), 7);
}

TEST(ByteReaderTest, PackedTextsTakeOnlyTheirCharacters) {
    const std::vector<std::uint8_t> pascal = Bytes({2, 'o', 'k', 3, 'b', 'a', 'd'});
    ByteReader r(pascal);
    // Here the argument limits the characters and leaves out the length byte, unlike the field
    // width of PascalString.
    EXPECT_EQ(r.PackedPascalString(2), "ok");
    EXPECT_EQ(r.PackedPascalString(2), "");  // a length above the limit
    EXPECT_FALSE(r.ok());
    const std::vector<std::uint8_t> cutShort = Bytes({3, 'a'});
    ByteReader past(cutShort);
    // The length 3 is within the limit of 31, but only one byte follows it.
    past.PackedPascalString(31);  // its characters run past the end
    EXPECT_FALSE(past.ok());

    const std::vector<std::uint8_t> text = Bytes({'a', 'b', 0, 'c', 0});
    ByteReader t(text);
    // The limit leaves out the NUL: "ab" fills it, and its NUL is consumed too, so the next text
    // starts at 'c'.
    EXPECT_EQ(t.PackedTerminatedString(2), "ab");
    EXPECT_EQ(t.PackedTerminatedString(2), "c");
    EXPECT_TRUE(t.AtEnd());
    ByteReader tooLong(text);
    EXPECT_EQ(tooLong.PackedTerminatedString(1), "");  // its NUL comes after two characters
    EXPECT_FALSE(tooLong.ok());
    ByteReader unterminated{std::span(text).first(2)};
    unterminated.PackedTerminatedString(255);
    EXPECT_FALSE(unterminated.ok());
}

TEST(ByteWriterTest, TextsAreCutToTheirFieldsAndTheRestIsZero) {
    ByteWriter w;
    w.PutPascalString("abcdef", 4);
    w.PutPascalString("", 2);
    w.PutPackedPascalString("abcdef", 2);
    w.PutTerminatedString("xyz", 3);
    w.PutPackedTerminatedString("pqr", 2);
    // The five texts take 4 + 2 + 3 + 3 + 3 = 15 bytes, so seven zeros are added to reach 22.
    w.PadTo(22);
    w.PadTo(3);  // already past it
    EXPECT_EQ(w.Take(), Bytes({3, 'a', 'b', 'c', 0, 0, 2, 'a', 'b', 'x', 'y',
                               0, 'p', 'q', 0,   0, 0, 0, 0,   0,   0,   0}));

    ByteWriter longText;
    longText.PutPascalString(std::string(300, 'n'), 300);
    const std::vector<std::uint8_t> bytes = longText.Take();
    ASSERT_EQ(bytes.size(), 300u);
    // Bytes 1 to 255 hold the text, and the remaining 44 bytes of the field are zero.
    EXPECT_EQ(bytes[0], 255);  // a length byte counts no further
    EXPECT_EQ(bytes[255], 'n');
    EXPECT_EQ(bytes[256], 0);

    ByteWriter framed;
    framed.PutU32BE(0);
    framed.PutZeros(3);
    // Overwrites the four bytes reserved at offset 0 and leaves the length at 7, as for a size
    // known only after the body is written.
    framed.PatchU32BE(0, 0x01020304);
    EXPECT_EQ(framed.Take(), Bytes({1, 2, 3, 4, 0, 0, 0}));
}

}  // namespace
}  // namespace pallow
