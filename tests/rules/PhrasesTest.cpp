/*
 * Pins down how phrases and plug-in texts are picked out of a string table. Phrase entries hold
 * number^text tokens joined by tildes, and the token number decides which entry, counted from the
 * base id, is read. The tests put entries into an in-memory table, load a text and compare the
 * result, in places also the id asked for and the buffer size passed. The phrase tests reach the
 * table through a program-wide pointer, while the plug-in tests hand theirs over directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/Phrases.h"
#include "rules/StringHelpers.h"
#include "rules/StringSource.h"

namespace pallow {
namespace {

// A string table in memory that remembers which ids were asked for and with what buffer.
class FakeStrings : public StringSource {
  public:
    std::map<std::uint32_t, std::string> entries;
    mutable std::vector<std::uint32_t> asked;
    mutable std::size_t lastBufferSize = 0;

    std::optional<std::string> LoadString(std::uint32_t id, std::size_t bufferSize) const override {
        // Noted before the lookup, so a request for a missing id is recorded too. The record is
        // mutable because LoadString is const.
        asked.push_back(id);
        lastBufferSize = bufferSize;
        auto it = entries.find(id);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
};

class PhrasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        strings.entries = {
            {201, "1^one~19^nineteen~20^twenty"},
            {202, "21^twenty-one~40^forty"},
            {203, "41^forty-one~60^sixty"},
            {204, "61^sixty-one~69^sixty-nine~79^seventy-nine"},
            {205, "80^eighty~100^hundred"},
        };
        SetProgramStrings(&strings);
    }
    // The program-wide pointer refers to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { SetProgramStrings(nullptr); }

    std::string Load(std::uint32_t id, int n, std::size_t maxLength = kPhraseLength) {
        // A marker text tells a destination left alone from one that was emptied.
        std::string destination = "unchanged";
        LoadPhrase(destination, id, n, maxLength);
        return destination;
    }

    FakeStrings strings;
};

// The bands are 1 to 20, 21 to 40, 41 to 60, 61 to 79 and from 80 on, so they are not equally
// wide: dividing n - 1 by 20 would send 80 to entry 204 instead of 205.
TEST_F(PhrasesTest, EachTokenNumberReadsTheEntryOfItsBand) {
    struct Case {
        int n;
        std::uint32_t entry;
        const char* text;
    };
    const Case cases[] = {
        {1, 201, "one"},        {20, 201, "twenty"},     {21, 202, "twenty-one"},
        {40, 202, "forty"},     {41, 203, "forty-one"},  {60, 203, "sixty"},
        {61, 204, "sixty-one"}, {69, 204, "sixty-nine"}, {79, 204, "seventy-nine"},
        {80, 205, "eighty"},    {100, 205, "hundred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        strings.asked.clear();
        EXPECT_EQ(Load(201, c.n), c.text);
        EXPECT_EQ(strings.asked, std::vector<std::uint32_t>{c.entry});
        EXPECT_EQ(strings.lastBufferSize, kPhraseEntryBufferSize);
    }
}

TEST_F(PhrasesTest, MissingTokenLeavesTheDestinationAndMissingEntryEmptiesIt) {
    EXPECT_EQ(Load(201, 2), "unchanged");   // entry 201 has no token 2
    EXPECT_EQ(Load(201, 99), "unchanged");  // entry 205 has no token 99
    EXPECT_EQ(Load(300, 1), "");            // there is no entry 300
    EXPECT_EQ(Load(202, 81), "");           // 202 exists, but the band entry 206 does not
}

TEST_F(PhrasesTest, NoStringTableEmptiesTheDestination) {
    SetProgramStrings(nullptr);
    EXPECT_EQ(Load(201, 1), "");
}

TEST_F(PhrasesTest, TokenNumbersAreComparedAsWrittenIgnoringCase) {
    strings.entries[400] = "01^padded~ 2^spaced~3x^suffixed~3^three~1^one~1^second one";
    EXPECT_EQ(Load(400, 1), "one");  // "01" is not "1"; the first equal token wins
    EXPECT_EQ(Load(400, 2), "unchanged");
    EXPECT_EQ(Load(400, 3), "three");
}

TEST_F(PhrasesTest, TextRunsToTheNextTildeAndMayHoldCarets) {
    // Only the first caret separates number from text. Token 2 matches with an empty text, which
    // empties the destination rather than leaving it.
    strings.entries[400] = "1^a^b~2^~3^last";
    EXPECT_EQ(Load(400, 1), "a^b");
    EXPECT_EQ(Load(400, 2), "");
    EXPECT_EQ(Load(400, 3), "last");
}

TEST_F(PhrasesTest, TokenWithoutCaretNeverMatches) {
    // Splits into 1, an empty piece, 2^two and 3; pieces without a caret are passed over and the
    // search goes on behind them.
    strings.entries[400] = "1~~2^two~3";
    EXPECT_EQ(Load(400, 1), "unchanged");
    EXPECT_EQ(Load(400, 2), "two");
    EXPECT_EQ(Load(400, 3), "unchanged");
    strings.entries[401] = "";
    EXPECT_EQ(Load(401, 1), "unchanged");  // present but empty: no token at all
}

TEST_F(PhrasesTest, CopyIsBounded) {
    strings.entries[400] = "1^" + std::string(300, 'x') + "~2^\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(Load(400, 1), std::string(255, 'x'));
    EXPECT_EQ(Load(400, 1, 10), std::string(10, 'x'));
    // Token 2 is five bytes long, two for each accented letter. A limit of 3 ends right after the
    // t; a limit of 4 would keep half of the last letter, so it gives the same three bytes.
    EXPECT_EQ(Load(400, 2, 3), "\xC3\xA9t");
    EXPECT_EQ(Load(400, 2, 4), "\xC3\xA9t");  // never cut inside a character
    EXPECT_EQ(Load(400, 2, 0), "");
}

TEST(PlugInStringsTest, ReadsTheStringAbove50000) {
    FakeStrings module;
    module.entries[50003] = "Harbour at dusk";
    std::string text = "old";
    EXPECT_EQ(LoadPlugInString(&module, 3, text), 15);
    EXPECT_EQ(text, "Harbour at dusk");
    EXPECT_EQ(module.lastBufferSize, kPlugInStringBufferSize);

    EXPECT_EQ(LoadPlugInString(&module, 4, text), 0);
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_EQ(LoadPlugInString(nullptr, 3, text), 0);
    EXPECT_EQ(text, "");
}

TEST(PlugInStringsTest, KeepsAtMost254Bytes) {
    FakeStrings module;  // a source that ignores its buffer size
    module.entries[50001] = std::string(400, 'y');
    std::string text;
    EXPECT_EQ(LoadPlugInString(&module, 1, text), 254);
    EXPECT_EQ(text, std::string(254, 'y'));

    // This makes 255 bytes: a cut at 254 would split the last character, so 253 remain.
    module.entries[50002] = std::string(253, 'a') + "\xC3\xA9";  // a character across the bound
    EXPECT_EQ(LoadPlugInString(&module, 2, text), 253);
    EXPECT_EQ(text, std::string(253, 'a'));
}

TEST(PlugInStringsTest, KindIgnoresCase) {
    struct Case {
        std::optional<std::string> text;
        int kind;
    };
    const Case cases[] = {
        {"Female", kPlugInKindFemale}, {"female", kPlugInKindFemale},
        {"MALE", kPlugInKindMale},     {"Private", kPlugInKindPrivate},
        {"males", kPlugInKindOther},   {" male", kPlugInKindOther},
        {"", kPlugInKindOther},        {std::nullopt, kPlugInKindOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(missing)"));
        FakeStrings module;
        if (c.text) module.entries[kPlugInKindStringId] = *c.text;
        EXPECT_EQ(PlugInStringKind(&module, kPlugInKindStringId), c.kind);
        // The id is used as given, without the 50000 that LoadPlugInString adds.
        EXPECT_EQ(module.asked, std::vector<std::uint32_t>{kPlugInKindStringId});
    }
    EXPECT_EQ(PlugInStringKind(nullptr, kPlugInKindStringId), kPlugInKindOther);
}

}  // namespace
}  // namespace pallow
