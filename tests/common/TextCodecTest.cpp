#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/TextCodec.h"

namespace pallow {
namespace {

// glibc's converter of one 8-bit code page, the independent reference of the tables.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The converted bytes, or nothing when the converter refuses the input.
    std::optional<std::string> Convert(std::string in) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out(16, '\0');
        char* inPtr = in.data();
        char* outPtr = out.data();
        std::size_t inLeft = in.size();
        std::size_t outLeft = out.size();
        if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    iconv_t handle_;
};

std::string Utf32(char32_t c) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(c >> (8 * i));
    return bytes;
}

std::optional<char32_t> ReferenceDecode(Iconv& toUtf32, unsigned char byte) {
    const auto out = toUtf32.Convert(std::string(1, static_cast<char>(byte)));
    if (!out || out->size() != 4) return std::nullopt;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>((*out)[i]);
    return c;
}

char ReferenceEncode(Iconv& fromUtf32, char32_t c) {
    const auto out = fromUtf32.Convert(Utf32(c));
    return out && out->size() == 1 ? (*out)[0] : '?';
}

std::string Utf8(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

TEST(TextCodecTest, Utf8EncodesEachLengthAtItsBounds) {
    struct Case {
        char32_t c;
        std::string bytes;
    };
    const Case cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(c.c), c.bytes) << std::hex << static_cast<std::uint32_t>(c.c);
}

TEST(TextCodecTest, Utf8DecodesEveryCharacterItEncodes) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string bytes = Utf8(c);
        ASSERT_EQ(Utf8SequenceLength(bytes, 0), bytes.size())
            << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(DecodeUtf8(bytes), std::u32string(1, c))
            << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(TextCodecTest, Utf8RefusesWhatIsNotWellFormed) {
    const char* const cases[] = {
        "\x80",      // a continuation byte alone
        "\xC3\x41",  // a lead without its continuation
        "\xE2\x82",  // cut by the end
        "\xC0\x80",  // overlong forms
        "\xC1\xBF",
        "\xE0\x9F\xBF",
        "\xF0\x8F\xBF\xBF",
        "\xED\xA0\x80",  // a surrogate
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",
        "\xFF",
    };
    for (const char* text : cases) {
        EXPECT_EQ(Utf8SequenceLength(text, 0), 0u) << text;
        EXPECT_EQ(DecodeUtf8(std::string("ok") + text), std::nullopt) << text;
    }
    EXPECT_EQ(DecodeUtf8(""), std::u32string());
}

TEST(TextCodecTest, Utf16PairsJoinAndLoneSurrogatesBecomeTheReplacement) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"Ab\u00E9\u20AC", "Ab\u00E9\u20AC"},
        {{0xD83C, 0xDCA1}, "\U0001F0A1"},
        {{0xD83C, u'x'}, "\uFFFDx"},         // a high surrogate without its pair
        {{0xDCA1, 0xD83C}, "\uFFFD\uFFFD"},  // the pair the wrong way round
        {{u'x', 0xD83C}, "x\uFFFD"},         // a high surrogate at the end
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.utf8;
}

TEST(TextCodecTest, CutsNeverSplitACharacter) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string bytesCut, charactersCut;
    };
    const Case cases[] = {
        {"abc", 2, "ab", "ab"},
        {"abc", 5, "abc", "abc"},
        {"a\u00E9b", 2, "a", "a\u00E9"},
        {"\u20AC\u20AC", 4, "\u20AC", "\u20AC\u20AC"},
        {"\U0001F0A1z", 3, "", "\U0001F0A1z"},
        {"\U0001F0A1z", 0, "", ""},
        {"\x80\x80z", 1, "", "\x80\x80"},  // stray continuation bytes go with the byte before
    };
    for (const Case& c : cases) {
        std::string cut = c.text;
        TruncateUtf8(cut, c.limit);
        EXPECT_EQ(cut, c.bytesCut) << c.text << " " << c.limit;
        EXPECT_EQ(FirstCharacters(c.text, c.limit), c.charactersCut) << c.text << " " << c.limit;
    }
    const std::pair<std::string, std::size_t> counts[] = {
        {"", 0}, {"abc", 3}, {"a\u00E9b", 3}, {"\U0001F0A1z", 2}, {"\x80\x80z", 2}};
    for (const auto& [text, count] : counts) EXPECT_EQ(CharacterCount(text), count) << text;
}

TEST(TextCodecTest, Windows1252MatchesIconvByteForByte) {
    Iconv decoder("UTF-32LE", "CP1252");
    Iconv encoder("CP1252", "UTF-32LE");
    if (!decoder.ok() || !encoder.ok()) GTEST_SKIP() << "iconv has no CP1252";
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(Windows1252ToUnicode(byte), ReferenceDecode(decoder, byte).value_or(0xFFFD)) << b;
    }
    for (const unsigned char unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Windows1252ToUnicode(unassigned), kReplacementCharacter);
    // Every character up to U+2FFF, and a few beyond: the code page's byte or "?".
    for (char32_t c = 0; c < 0x3000; ++c) {
        ASSERT_EQ(UnicodeToWindows1252(c), ReferenceEncode(encoder, c))
            << std::hex << static_cast<std::uint32_t>(c);
    }
    for (const char32_t c : {U'\uFFFD', U'\U0001F0A1', U'\u0081', U'\u2206'})
        EXPECT_EQ(UnicodeToWindows1252(c), '?') << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_EQ(Windows1252ToUtf8("Jos\xE9 \x80\x81!"), "Jos\u00E9 \u20AC\uFFFD!");
}

TEST(TextCodecTest, Utf8BecomesWindows1252AndBackButForWhatTheCodePageLacks) {
    const struct {
        const char* utf8;
        const char* windows;
        const char* back;
    } cases[] = {
        {"Zo\u00EB \u20AC5 \u2019s",
         "Zo\xEB \x80"
         "5 \x92s",
         "Zo\u00EB \u20AC5 \u2019s"},
        {"hi \U0001F600!", "hi ?!", "hi ?!"},  // an emoji
        {"\u0160\u0141", "\x8A?", "\u0160?"},  // Š is in the code page, Ł is not
        {"a\xC3(b\xFF", "a?(b?", "a?(b?"},     // bytes that are no UTF-8
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.windows) << c.utf8;
        EXPECT_EQ(Windows1252ToUtf8(Utf8ToWindows1252(c.utf8)), c.back) << c.utf8;
    }
}

TEST(TextCodecTest, MacRomanMatchesIconvButForAppleNewerTwo) {
    Iconv decoder("UTF-32LE", "MACINTOSH");
    if (!decoder.ok()) GTEST_SKIP() << "iconv has no MACINTOSH";
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t c = MacRomanToUnicode(byte);
        // Apple's table maps 0xC6 to the increment sign and 0xF0 to its logo; glibc keeps the older
        // Greek delta and a private character of its own.
        if (b == 0xC6) {
            EXPECT_EQ(c, U'\u2206');
        } else if (b == 0xF0) {
            EXPECT_EQ(c, U'\uF8FF');
        } else {
            EXPECT_EQ(c, ReferenceDecode(decoder, byte).value_or(0)) << b;
        }
        EXPECT_EQ(static_cast<unsigned char>(UnicodeToMacRoman(c)), byte) << b;
    }
    for (const char32_t c : {U'\u0160', U'\u00A4', U'\uFFFD', U'\U0001F0A1'})
        EXPECT_EQ(UnicodeToMacRoman(c), '?') << std::hex << static_cast<std::uint32_t>(c);
}

TEST(TextCodecTest, TheWireConversionKeepsEveryCharacterItChanges) {
    int changed = 0;
    for (int b = 0; b < 256; ++b) {
        const char windows = static_cast<char>(b);
        const char mac = WindowsToMacRomanChar(windows);
        if (mac == windows) continue;
        ++changed;
        EXPECT_EQ(MacRomanToWindowsChar(mac), b == '\'' ? '\'' : windows) << b;
        if (b == '\'') {
            EXPECT_EQ(MacRomanToUnicode(static_cast<unsigned char>(mac)), U'\u2019');
        } else {
            EXPECT_EQ(MacRomanToUnicode(static_cast<unsigned char>(mac)),
                      Windows1252ToUnicode(static_cast<unsigned char>(b)))
                << b;
        }
    }
    // The 64 shared characters but ¢ £ ©, which have one byte in both, and the apostrophe.
    EXPECT_EQ(changed, 62);
}

// A name typed in UTF-8 is kept to the bytes its Windows-1252 form takes in a fixed field.
TEST(TextCodecTest, UtfEightTextIsCutAndWrittenAsWindows1252) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string cut;          // still UTF-8
        std::string windows1252;  // of the cut text
    };
    const Case cases[] = {
        {"Zo\u00EB", 3, "Zo\u00EB", "Zo\xEB"},  // 4 UTF-8 bytes, 3 in the field
        {"\u00E9\u00E9\u00E9\u00E9", 2, "\u00E9\u00E9", "\xE9\xE9"},
        {"\u20AC5 \u2019s", 5, "\u20AC5 \u2019s",
         "\x80"
         "5 \x92s"},
        {"a\U0001F600b", 2, "a\U0001F600", "a?"},  // no emoji in the code page
        {"\x80\x80z", 2, "\x80\x80", "??"},        // bytes that are not UTF-8
        {"\xC3", 5, "\xC3", "?"},                  // a character cut by the end
        {"abc", 0, "", ""},
    };
    for (const Case& c : cases) {
        std::string cut = c.text;
        TruncateToWindows1252(cut, c.limit);
        EXPECT_EQ(cut, c.cut) << c.text << " " << c.limit;
        EXPECT_EQ(Utf8ToWindows1252(cut), c.windows1252) << c.text;
        EXPECT_LE(Utf8ToWindows1252(cut).size(), c.limit) << c.text;
    }
    EXPECT_EQ(Windows1252ToUtf8(Utf8ToWindows1252("Zo\u00EB \u20AC")), "Zo\u00EB \u20AC");
}

}  // namespace
}  // namespace pallow
