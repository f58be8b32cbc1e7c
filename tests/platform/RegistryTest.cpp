/*
 * Tests a registry of keys and typed values that RegistryStore loads from one text file on
 * construction and writes back on Save. Most tests write through key handles, save, open a second
 * store on the same path and compare, so the values must have passed through the file. Others hand
 * damaged text to ParseRegistryFile or to a store, which then starts empty and moves the bad file
 * aside. The save tests fork a child with a file size limit to stop a write partway, then check
 * what is left in the folder. The fixture gives its tests a private temporary folder and removes
 * it afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/Registry.h"
#include "platform/RegistryFile.h"
#include "platform/SafeFile.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

const std::string kSignatureLine = std::string(kRegistryFileSignature) + "\n";

// gtest builds a new fixture object for each test, so tests share neither files nor stores.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pallow-registry-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer, so it needs the writable data()
        // of a string. folder_ is set after it succeeds, which leaves it empty if no folder was
        // made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ + "/registry";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Replaces earlier content. The temporary stream is closed at the end of the statement, so the
    // bytes are in the file before a store opens it.
    static void WriteRaw(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Names in the folder other than the registry file itself.
    std::vector<std::string> OtherFiles() const {
        // Shows leftovers of saving and loading, such as temporary files and damaged copies set
        // aside; folders are listed too.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename() != "registry") names.push_back(entry.path().filename());
        }
        // A directory iterator gives no fixed order, and callers compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
    // Just a path at first: SetUp does not create the file, so a store opened on it starts from a
    // missing one.
    std::string file_;
};

TEST_F(RegistryTest, TypedValuesRoundTripThroughTheFile) {
    const std::vector<std::int32_t> integers = {0,
                                                1,
                                                -1,
                                                10,
                                                std::numeric_limits<std::int32_t>::max(),
                                                std::numeric_limits<std::int32_t>::min()};
    // The file must be UTF-8 without raw control characters, so those bytes and the Latin-1 ones
    // can survive just in escaped form. The last text is at the bound before escaping: as \x01,
    // four characters a byte, its 65,536 bytes fill 262,144 characters of one line.
    const std::vector<std::string> texts = {
        "",
        "say \"hi\"",
        "C:\\Music\\song.mp3",
        "two\nlines\r\n\tand a tab",
        "Caf\xc3\xa9 \xe2\x99\xa0 \xe6\x97\xa5\xf0\x9f\x82\xa1",  // UTF-8 up to four bytes
        "\x1b[31m\x7f and a C1 \xc2\x9b control",
        "/home/me/M\xfcsik/\xe9t\xe9.mp3",  // a Latin-1 file path: not UTF-8 at all
        std::string(kMaxRegistryTextSize, '\x01'),
    };
    // Binary data takes two digits and a comma a byte, so the largest block needs 65,536 * 3 - 1 =
    // 196,607 characters on its line.
    const std::vector<std::vector<std::uint8_t>> binaries = {
        {},
        {0, 0, 0, 0},
        {0x00, 0xff, 0x10, 0x00},
        std::vector<std::uint8_t>(kMaxRegistryBinarySize, 0xab)};

    {
        // The inner block destroys this store before the file is read again, so nothing below can
        // come from its memory.
        RegistryStore store(file_);
        EXPECT_EQ(store.LoadMessage(), "");  // a missing file is no fault
        auto key = store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", true);
        ASSERT_TRUE(key);
        for (std::size_t i = 0; i < integers.size(); ++i) {
            ASSERT_TRUE(key->WriteInteger("int" + std::to_string(i), integers[i]));
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(key->WriteString("text" + std::to_string(i), texts[i]));
        }
        for (std::size_t i = 0; i < binaries.size(); ++i) {
            ASSERT_TRUE(key->WriteBinary("bin" + std::to_string(i), binaries[i]));
        }
        // Names are quoted and escaped like texts, up to their bound.
        ASSERT_TRUE(key->WriteInteger(std::string(kMaxRegistryValueNameLength, '"'), 7));
        // An empty name is valid and is a value of its own.
        ASSERT_TRUE(key->WriteString("", "the unnamed value"));
        ASSERT_TRUE(store.Save()) << store.SaveMessage();
    }

    RegistryStore reread(file_);
    EXPECT_EQ(reread.LoadMessage(), "");
    auto key = reread.OpenKey("Software\\Quenbrook\\Pallow\\1.0", false);
    ASSERT_TRUE(key);
    // The defaults passed in these loops differ from the stored values, so a value that went
    // missing cannot pass as a match.
    for (std::size_t i = 0; i < integers.size(); ++i) {
        EXPECT_EQ(key->ReadInteger("int" + std::to_string(i), 12345), integers[i]) << i;
        EXPECT_EQ(key->GetDataType("int" + std::to_string(i)), RegistryDataType::Integer);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(key->ReadString("text" + std::to_string(i), "default"), texts[i]) << i;
    }
    for (std::size_t i = 0; i < binaries.size(); ++i) {
        const std::vector<std::uint8_t> fallback = {9};
        EXPECT_EQ(key->ReadBinary("bin" + std::to_string(i), fallback), binaries[i]) << i;
    }
    EXPECT_EQ(key->ReadInteger(std::string(kMaxRegistryValueNameLength, '"'), 0), 7);
    EXPECT_EQ(key->ReadString("", ""), "the unnamed value");
}

TEST_F(RegistryTest, FileIsReadableText) {
    RegistryStore store(file_);
    auto program = store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", true);
    program->WriteInteger("102", 11);
    program->WriteString("399", "say \"\\\"\n");
    program->WriteBinary("IA-3", std::vector<std::uint8_t>{1, 0, 0, 0});
    program->WriteBinary("empty", {});
    store.OpenKey("Software\\Quenbrook\\Pallow\\1.0\\Deeper", true).value().WriteInteger("-", -1);
    store.OpenKey("21003", true);
    ASSERT_TRUE(store.Save());
    // The exact layout is fixed here. Integers are eight hex digits in two's complement, so 11 is
    // 0000000b and -1 is ffffffff. Software and Quenbrook hold no values and are implied by the
    // paths below them, so they get no line; 21003 is empty too but has no subkey to imply it, so
    // it needs its own line to survive.
    EXPECT_EQ(ReadAll(file_), kSignatureLine +
                                  "\n[Software\\Quenbrook\\Pallow\\1.0]\n"
                                  "\"102\"=dword:0000000b\n"
                                  "\"399\"=sz:\"say \\\"\\\\\\\"\\n\"\n"
                                  "\"IA-3\"=hex:01,00,00,00\n"
                                  "\"empty\"=hex:\n"
                                  "\n[Software\\Quenbrook\\Pallow\\1.0\\Deeper]\n"
                                  "\"-\"=dword:ffffffff\n"
                                  "\n[21003]\n");
}

TEST_F(RegistryTest, HandWrittenFileIsRead) {
    // Uses forms that the writer does not produce in the test above: a comment line, upper-case
    // digits, no blank line between keys, and a letter written as an escape.
    WriteRaw(file_, kSignatureLine +
                        "; root values come before the first key\n"
                        "\"top\"=dword:0000002A\n"
                        "\n"
                        "[Software\\Quenbrook\\VQZ\\1.0]\n"
                        "\"1346991426-0\"=sz:\"10.0.0.1\"\n"
                        "\"t\"=sz:\"\\x41\\xc3\\xa9\"\n"
                        "[Software]\n"  // implied earlier, named once: allowed
                        "\"s\"=hex:FF\n");
    RegistryStore store(file_);
    EXPECT_EQ(store.LoadMessage(), "");
    // 0x2A is 42. Values placed before the first key line belong to the root.
    EXPECT_EQ(store.Root().ReadInteger("top", 0), 42);
    auto lobby = store.OpenKey("software\\quenbrook\\vqz\\1.0", false);
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->ReadString("1346991426-0", ""), "10.0.0.1");
    // Each \x escape gives one byte, not one character: c3 and a9 together form a single UTF-8
    // letter.
    EXPECT_EQ(lobby->ReadString("t", ""), "A\xc3\xa9");
    EXPECT_EQ(store.OpenKey("Software", false).value().ReadBinary("s"),
              std::vector<std::uint8_t>{0xff});
}

TEST_F(RegistryTest, ValueNamesKeepTheOrderOfFirstWrite) {
    RegistryStore store(file_);
    auto key = *store.OpenKey("21003", true);
    key.WriteString("2", "c");
    key.WriteString("0", "a");
    key.WriteString("1", "b");
    // Values are kept in the order 2, 0, 1 at this point, and "0" stays second although its type
    // changes from text to integer.
    key.WriteInteger("0", 5);  // a rewrite, even of another type, keeps the place
    key.WriteString("X", "first spelling");
    // Value names match without regard to case, so this replaces the data of "X" and adds no
    // second entry; the spelling of the first write is kept.
    key.WriteString("x", "second");
    EXPECT_EQ(key.GetValueNames(), (std::vector<std::string>{"2", "0", "1", "X"}));
    EXPECT_EQ(key.ReadString("X", ""), "second");

    EXPECT_TRUE(key.DeleteValue("0"));
    EXPECT_FALSE(key.DeleteValue("0"));
    EXPECT_FALSE(key.ValueExists("0"));
    key.WriteString("0", "again");  // a deleted value comes back at the end
    EXPECT_EQ(key.GetValueNames(), (std::vector<std::string>{"2", "1", "X", "0"}));
    EXPECT_TRUE(key.ValueExists("1"));

    ASSERT_TRUE(store.Save());
    RegistryStore reread(file_);
    // The order has to survive the file as well, including the place at the end that "0" got when
    // it was written again.
    EXPECT_EQ(reread.OpenKey("21003", false).value().GetValueNames(),
              (std::vector<std::string>{"2", "1", "X", "0"}));
    EXPECT_TRUE(reread.Tree() == store.Tree());
}

TEST_F(RegistryTest, MissingValuesAndOtherTypesReadAsTheDefault) {
    // Built without a path, so this store lives in memory.
    RegistryStore store;
    auto key = *store.OpenKey("k", true);
    key.WriteInteger("int", 3);
    key.WriteString("text", "abc");
    key.WriteBinary("bin", std::vector<std::uint8_t>{1, 2});
    const std::vector<std::uint8_t> fallback = {7, 7};
    // A read never converts: for an integer or a bool, a text and a binary value count as missing,
    // and the caller's default comes back. The two loops below check the same for the other
    // readers.
    for (const char* name : {"missing", "text", "bin"}) {
        EXPECT_EQ(key.ReadInteger(name, -5), -5) << name;
        EXPECT_TRUE(key.ReadBool(name, true)) << name;
    }
    for (const char* name : {"missing", "int", "bin"}) {
        EXPECT_EQ(key.ReadString(name, "dflt"), "dflt") << name;
    }
    for (const char* name : {"missing", "int", "text"}) {
        EXPECT_EQ(key.ReadBinary(name, fallback), fallback) << name;
    }
    EXPECT_EQ(key.GetDataType("missing"), std::nullopt);
    EXPECT_EQ(key.GetDataType("bin"), RegistryDataType::Binary);
    // A stored zero is a real answer, so it must win over the default true.
    key.WriteInteger("zero", 0);
    EXPECT_FALSE(key.ReadBool("zero", true));
    EXPECT_TRUE(key.ReadBool("int", false));  // any non-zero is true
    key.WriteBool("flag", true);
    // A bool has no type of its own; true is stored as the integer 1.
    EXPECT_EQ(key.ReadInteger("flag", 9), 1);
}

TEST_F(RegistryTest, KeysOpenCaseInsensitivelyAndCreateOnlyWhenAsked) {
    RegistryStore store;
    EXPECT_FALSE(store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", false));
    EXPECT_FALSE(store.KeyExists("Software"));  // a failed open creates nothing

    auto created = store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", true);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Path(), "Software\\Quenbrook\\Pallow\\1.0");
    // One leading and one trailing backslash are ignored, and the letter case does not matter.
    auto again = store.OpenKey("\\SOFTWARE\\quenbrook\\PALLOW\\1.0\\", false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Path(), "Software\\Quenbrook\\Pallow\\1.0");  // the first spelling stays
    again->WriteInteger("102", 15);
    // Both handles refer to the same key, so a write through one is seen at once through the
    // other.
    EXPECT_EQ(created->ReadInteger("102", 0), 15);

    // The differently spelled parents must match the existing ones. Otherwise a second Software
    // would appear and Mumkins would not be listed beside Pallow.
    store.OpenKey("software\\QUENBROOK\\Mumkins\\1.0", true);
    EXPECT_EQ(store.OpenKey("Software\\Quenbrook", false).value().GetKeyNames(),
              (std::vector<std::string>{"Pallow", "Mumkins"}));

    // Relative to a key, or from the root with a leading backslash.
    auto quenbrook = *store.OpenKey("Software\\Quenbrook", false);
    EXPECT_TRUE(quenbrook.KeyExists("pallow\\1.0"));
    // Without a leading backslash the path is looked up below this key, so Software is not found
    // here although the root has it.
    EXPECT_FALSE(quenbrook.KeyExists("Software"));
    EXPECT_TRUE(quenbrook.KeyExists("\\Software"));
    EXPECT_EQ(quenbrook.OpenKey("VQZ\\1.0", true).value().Path(), "Software\\Quenbrook\\VQZ\\1.0");
    // An empty path means the key itself, not an error.
    EXPECT_EQ(quenbrook.OpenKey("", false).value().Path(), "Software\\Quenbrook");

    // In turn: an empty name in the middle, two backslashes at the end where one would be ignored,
    // a name of 256 bytes, a control character and a byte that is not UTF-8.
    const std::vector<std::string> badPaths = {"a\\\\b", "a\\\\", std::string(256, 'k'), "t\tab",
                                               "\xff"};
    for (const std::string& bad : badPaths) {
        EXPECT_FALSE(store.OpenKey(bad, true)) << bad;
    }
    // 255 bytes is the longest name allowed, which pins the bound from the other side.
    EXPECT_TRUE(store.OpenKey(std::string(255, 'k'), true));
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeys) {
    RegistryStore store(file_);
    auto playlist = *store.OpenKey("21003", true);
    playlist.WriteString("0", "/music/a.mp3");
    store.OpenKey("21003\\inner\\deeper", true).value().WriteInteger("v", 1);
    // Opened in another spelling, this handle is kept across the delete to show what happens to
    // one that is left behind.
    auto deeper = *store.OpenKey("21003\\Inner\\Deeper", false);

    EXPECT_FALSE(store.DeleteKey(""));  // never the root
    EXPECT_FALSE(store.DeleteKey("nothing"));
    EXPECT_TRUE(store.DeleteKey("21003"));
    EXPECT_FALSE(store.KeyExists("21003"));
    EXPECT_FALSE(store.KeyExists("21003\\inner"));
    // Handles to deleted keys read defaults and refuse writes.
    EXPECT_FALSE(deeper.IsOpen());
    EXPECT_EQ(deeper.ReadInteger("v", -1), -1);
    // The refused write must not bring the key back, as the next line checks.
    EXPECT_FALSE(playlist.WriteString("1", "/music/b.mp3"));
    EXPECT_FALSE(store.KeyExists("21003"));

    // Created again, the empty key is kept through the file (an empty playlist).
    store.OpenKey("21003", true);
    // The old handle works again once a key exists at its path, so it follows the path and not one
    // particular key object. The values of the deleted key do not return.
    EXPECT_TRUE(playlist.IsOpen());
    EXPECT_TRUE(playlist.GetValueNames().empty());
    ASSERT_TRUE(store.Save());
    RegistryStore reread(file_);
    EXPECT_TRUE(reread.KeyExists("21003"));
    // Creating the parent again must not revive the old subkeys.
    EXPECT_FALSE(reread.KeyExists("21003\\inner"));
}

TEST_F(RegistryTest, WritesBeyondTheBoundsChangeNothing) {
    RegistryStore store;
    auto key = *store.OpenKey("k", true);
    // Every refused write to "kept" below must leave this text in place, type included.
    key.WriteString("kept", "old");
    // The length is given because the string would otherwise end at the zero, and the test would
    // then store a plain "a".
    EXPECT_FALSE(key.WriteString("kept", std::string("a\0b", 3)));
    EXPECT_FALSE(key.WriteString("kept", std::string(kMaxRegistryTextSize + 1, 'a')));
    EXPECT_FALSE(key.WriteBinary("kept", std::vector<std::uint8_t>(kMaxRegistryBinarySize + 1)));
    EXPECT_FALSE(key.WriteInteger(std::string(kMaxRegistryValueNameLength + 1, 'n'), 1));
    EXPECT_FALSE(key.WriteInteger(std::string("n\0", 2), 1));
    EXPECT_EQ(key.ReadString("kept", ""), "old");
    EXPECT_EQ(key.GetValueNames(), std::vector<std::string>{"kept"});
    // A handle that was not obtained from a store refuses writes.
    EXPECT_FALSE(RegistryKey().WriteInteger("x", 1));
    // Captured so that whatever the failing save prints stays out of the test output; the text
    // itself is checked through SaveMessage.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save());  // a store kept only in memory has no file
    testing::internal::GetCapturedStderr();
    EXPECT_NE(store.SaveMessage().find("the store has no file"), std::string::npos);
}

// One unreadable file. The reason is a prefix, so it can leave out the tail of the message, such
// as a column number, where that does not matter.
struct CorruptCase {
    std::string text;
    std::string reason;  // the start of the error message
};

TEST(RegistryFileTest, DamagedFilesAreRefusedWithLineAndReason) {
    const std::string s = kSignatureLine;
    const std::vector<CorruptCase> cases = {
        {"", "line 1: the file is empty"},
        {"Windows Registry Editor Version 5.00\n", "line 1: not a registry file"},
        {s.substr(0, s.size() - 1), "line 1: the last line has no line end"},
        {s + "[a]\n\"x\"=dword:1\n", "line 3: an integer is written as exactly eight hex digits"},
        {s + "\"x\"=dword:0000000g\n", "line 2: an integer"},
        {s + "\"x\"=dword:000000001\n", "line 2: an integer"},
        {s + "\"x\"=sz:\"abc\n", "line 2: no closing quote"},
        {s + "\"x\"=sz:\"abc\"z\n", "line 2: characters after the closing quote"},
        {s + "\"x\"=sz:abc\n", "line 2: a text value is quoted"},
        {s + "\"x\"=sz:\"a\\q\"\n", "line 2: unknown escape \\q"},
        {s + "\"x\"=sz:\"a\\x4\"\n", "line 2: \\x needs two hex digits"},
        {s + "\"x\"=sz:\"a\\x00\"\n", "line 2: a name or text holds a zero character"},
        {s + "\"x\"=hex:01,2\n", "line 2: binary data"},
        {s + "\"x\"=hex:01,\n", "line 2: binary data"},
        {s + "\"x\"=hex:0102\n", "line 2: binary data"},
        {s + "\"x\"=multi:\"a\"\n", "line 2: unknown value type"},
        {s + "\"x\"dword:00000001\n", "line 2: expected = after the value name"},
        {s + "\n[a]\n\"x\"=dword:00000001\n\"X\"=dword:00000002\n",
         "line 5: the value is named twice in its key"},
        {s + "[a]\n[b]\n[A]\n", "line 4: the key is named twice"},
        {s + "[a\\\\b]\n", "line 2: empty key name in the path"},
        {s + "[]\n", "line 2: empty key name in the path"},
        {s + "[a\n", "line 2: a key line ends with ]"},
        {s + "[" + std::string(256, 'k') + "]\n", "line 2: key name longer than 255 bytes"},
        {s + "x=y\n", "line 2: expected a [key] line"},
        {s + " [a]\n", "line 2: expected a [key] line"},
        {s + "\"x\"=dword:00000001\r\n", "line 2: control character 0x0d at column 19"},
        {s + "; tab\there\n", "line 2: control character 0x09"},
        {s + "\"\xc2\x85\"=dword:00000001\n", "line 2: control character U+0085 at column 2"},
        {s + "\"\xff\"=dword:00000001\n", "line 2: not UTF-8 at column 2"},
        {s + "\"\xed\xa0\x80\"=dword:00000001\n", "line 2: not UTF-8"},  // a surrogate
        {s + "\"\xc0\xaf\"=dword:00000001\n", "line 2: not UTF-8"},      // overlong
        {s + "\"" + std::string(kMaxRegistryValueNameLength + 1, 'n') + "\"=dword:00000001\n",
         "line 2: value name longer than 16383 bytes"},
        {s + "\"x\"=sz:\"" + std::string(kMaxRegistryTextSize + 1, 't') + "\"\n",
         "line 2: text value longer than 65536 bytes"},
        {s + "\"x\"=hex:00" +
             [] {
                 std::string more;
                 // With the 00 written before the lambda this makes 65,537 bytes, one more than
                 // allowed.
                 for (std::size_t i = 0; i < kMaxRegistryBinarySize; ++i) more += ",00";
                 return more;
             }() +
             "\n",
         "line 2: binary value longer than 65536 bytes"},
        {s + "; " + std::string(kMaxRegistryLineLength, 'c') + "\n", "line 2: longer than"},
    };
    for (const CorruptCase& c : cases) {
        std::string error;
        // A refused file gives a null tree, not the part that was read before the fault.
        EXPECT_EQ(ParseRegistryFile(c.text, error), nullptr) << c.reason;
        EXPECT_TRUE(error.starts_with(c.reason)) << "expected: " << c.reason << "\ngot: " << error;
    }
    std::string error;
    // Nothing but line ends would also fail as "not a registry file", so this exact message shows
    // that the size is checked before the content. It carries no line number.
    EXPECT_EQ(ParseRegistryFile(std::string(kMaxRegistryFileSize + 1, '\n'), error), nullptr);
    EXPECT_EQ(error, "the file is larger than 16777216 bytes");
}

TEST_F(RegistryTest, DamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
    // The [Software] line is sound and just the value after it is damaged, which makes it possible
    // to check that nothing of the file is kept.
    const std::string damaged = kSignatureLine + "[Software]\n\"150\"=dword:0000\n";
    WriteRaw(file_, damaged);
    // Capturing starts before the store is built because the constructor loads the file and prints
    // the message.
    testing::internal::CaptureStderr();
    RegistryStore store(file_);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_NE(store.LoadMessage().find("line 3: an integer is written as exactly eight hex digits"),
              std::string::npos)
        << store.LoadMessage();
    EXPECT_EQ(printed, store.LoadMessage() + "\n");  // said once
    // Loading is all or nothing: even the key read before the bad line is gone.
    EXPECT_TRUE(store.Tree().Values().empty());
    EXPECT_TRUE(store.Tree().Children().empty());
    EXPECT_EQ(store.OpenKey("Software", false), std::nullopt);

    const std::vector<std::string> aside = OtherFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].starts_with("registry.corrupt-")) << aside[0];
    EXPECT_NE(store.LoadMessage().find(aside[0]), std::string::npos);
    EXPECT_EQ(ReadAll(folder_ + "/" + aside[0]), damaged);
    // The damaged file is moved, not copied, so its old name is free for the next save.
    EXPECT_FALSE(fs::exists(file_));

    // The next save writes a fresh file and leaves the kept copy alone.
    store.OpenKey("Software", true).value().WriteInteger("150", 0);
    ASSERT_TRUE(store.Save());
    // The stored value is 0 and the default 1, so the test can tell a saved value from a missing
    // one.
    EXPECT_EQ(RegistryStore(file_).OpenKey("Software", false).value().ReadInteger("150", 1), 0);
    EXPECT_EQ(ReadAll(folder_ + "/" + aside[0]), damaged);

    // A second damaged file, however soon, is kept beside the first, not over it.
    WriteRaw(file_, "second damage\n");
    testing::internal::CaptureStderr();
    RegistryStore second(file_);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(second.LoadMessage().find("line 1: not a registry file"), std::string::npos);
    const std::vector<std::string> both = OtherFiles();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(ReadAll(folder_ + "/" + aside[0]), damaged);
    // The list is sorted by name, so the new copy may stand on either side of the first; this
    // picks the one that is not the first.
    EXPECT_EQ(ReadAll(folder_ + "/" + (both[0] == aside[0] ? both[1] : both[0])),
              "second damage\n");
}

TEST_F(RegistryTest, UnreadableOrOversizedFileGivesTheDefaults) {
    struct Case {
        const char* label;
        // Puts the faulty item at the path. WriteRaw is static, so the lambdas need no capture and
        // convert to this plain function pointer.
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { fs::create_directory(path); },
         "not a regular file"},
        {"oversized",
         [](const std::string& path) {
             WriteRaw(path, kSignatureLine);
             // The file starts with a valid signature and is one byte over the limit.
             fs::resize_file(path, kMaxRegistryFileSize + 1);  // sparse: nothing to write
         },
         "is larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        c.make(file_);
        testing::internal::CaptureStderr();
        RegistryStore store(file_);
        testing::internal::GetCapturedStderr();
        EXPECT_NE(store.LoadMessage().find(c.reason), std::string::npos) << store.LoadMessage();
        EXPECT_TRUE(store.Tree().Children().empty());
        // Even a folder in the place of the file is moved away, or the save below would have
        // nowhere to put its file.
        EXPECT_FALSE(fs::exists(file_)) << c.label << " was not kept aside";
        EXPECT_EQ(OtherFiles().size(), 1u) << c.label;
        store.Root().WriteInteger("x", 1);
        EXPECT_TRUE(store.Save()) << c.label;
        // Clears the copies and the saved file, since the next case needs a free path and counts
        // exactly one other file. A copy may be a folder, hence remove_all.
        for (const std::string& name : OtherFiles()) fs::remove_all(folder_ + "/" + name);
        fs::remove(file_);
    }
}

// A save cut off half-way (here by the file size limit, as a full disk would) leaves the old
// file whole and no temporary behind; the next full save leaves the new file whole.
TEST_F(RegistryTest, InterruptedSaveLeavesTheOldFileWhole) {
    {
        RegistryStore store(file_);
        store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", true).value().WriteInteger("102", 11);
        ASSERT_TRUE(store.Save());
    }
    const std::string oldText = ReadAll(file_);

    RegistryStore store(file_);
    auto key = *store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", false);
    key.WriteInteger("102", 21);
    // Adds 64,000 bytes of text, so half of the new file is far more than the whole old one and
    // the write is cut well inside the new data.
    for (int i = 0; i < 64; ++i) key.WriteString(std::to_string(22000 + i), std::string(1000, 'p'));
    const std::size_t newSize = FormatRegistryFile(store.Tree()).size();

    // The limit is set in a child because it applies to the whole process, and a lowered hard
    // limit cannot be raised again without privilege. The parent keeps its own copy of the store
    // for the later save.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of a signal
        const rlim_t half = newSize / 2;
        const rlimit limit{half, half};
        // Exit codes tell the outcomes apart: 2 if the limit could not be set, 1 if the save
        // claimed success, 0 for the expected failure. _exit leaves without running the exit
        // handlers or flushing the output buffers copied from the parent.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        ::close(STDERR_FILENO);
        ::_exit(store.Save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning just for a child that ended by itself, so this comes first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off save reported success";

    EXPECT_EQ(ReadAll(file_), oldText);
    // gtest evaluates the streamed text on failure alone, when the list is not empty, so the index
    // is valid.
    EXPECT_TRUE(OtherFiles().empty()) << OtherFiles()[0];
    EXPECT_EQ(RegistryStore(file_)
                  .OpenKey("Software\\Quenbrook\\Pallow\\1.0", false)
                  .value()
                  .ReadInteger("102", 0),
              11);

    // The same store saves again without the limit: a failed save must not lose the values held in
    // memory.
    ASSERT_TRUE(store.Save());
    RegistryStore reread(file_);
    EXPECT_EQ(reread.LoadMessage(), "");
    EXPECT_TRUE(reread.Tree() == store.Tree());
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(RegistryTest, ASaveKilledMidWriteLeavesATemporaryFileTheNextSaveRemoves) {
    RegistryStore store(file_);
    auto key = *store.OpenKey("Software\\Quenbrook\\Pallow\\1.0", true);
    for (int i = 0; i < 64; ++i) key.WriteString(std::to_string(22000 + i), std::string(1000, 'p'));
    const std::size_t size = FormatRegistryFile(store.Tree()).size();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past half the file the write is killed, as a logout kills a program.
        const rlim_t half = size / 2;
        // SIGXFSZ is left at its default action here, unlike in the test above, so passing the
        // limit ends the process inside the write and no clean-up code gets to run.
        const rlimit limit{half, half};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        // This call should not return. If it does, the child exits with 3 and the check for a
        // signal in the parent fails.
        store.Save();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    const std::vector<std::string> left = OtherFiles();
    // The cut-off data went to a separate temporary file, so there is exactly one leftover to
    // find.
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(left[0].rfind("registry.tmp-", 0), 0u) << left[0];

    // The next run's save: the cut-off file is old by then. A temporary file another writer has
    // just made, and files that only look alike, stay.
    const auto old =
        fs::file_time_type::clock::now() - std::chrono::seconds(kStaleTemporaryAgeSeconds + 5);
    // The age is judged by the modification time, so setting it back five seconds past the limit
    // saves the test from waiting.
    fs::last_write_time(folder_ + "/" + left[0], old);
    // The name has the same form as a leftover, but the file is new, so another process may still
    // be writing it.
    WriteRaw(folder_ + "/registry.tmp-Fresh1", "another writer's");
    // Both are old enough to be removed, so just their names protect them: the first has eight
    // characters after "tmp-" where Fresh1 has six, and the second belongs to a file that is not
    // called registry.
    for (const char* name : {"registry.tmp-toolong1", "other.tmp-Abc123"}) {
        WriteRaw(folder_ + "/" + name, "not ours");
        fs::last_write_time(folder_ + "/" + name, old);
    }
    ASSERT_TRUE(store.Save()) << store.SaveMessage();
    EXPECT_EQ(OtherFiles(), (std::vector<std::string>{"other.tmp-Abc123", "registry.tmp-Fresh1",
                                                      "registry.tmp-toolong1"}));
    EXPECT_TRUE(RegistryStore(file_).Tree() == store.Tree());
}

TEST_F(RegistryTest, FileIsPrivateAndItsFolderIsCreated) {
    // Two missing folder levels, so the mode of the intermediate one can be checked as well.
    const std::string nested = folder_ + "/config/zorrins-pallow/registry";
    RegistryStore store(nested);
    store.Root().WriteInteger("x", 1);
    ASSERT_TRUE(store.Save()) << store.SaveMessage();
    struct stat info;
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, so a stray one of those
    // would show up too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat((folder_ + "/config/zorrins-pallow").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat((folder_ + "/config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A file someone made readable to others is private again after a save.
    ::chmod(nested.c_str(), 0644);
    // Nothing has changed in the store since the last save, yet this one must still restore the
    // mode.
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(RegistryPathTest, UserFileFollowsXdgConfigHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied before the first setenv, which may overwrite or move what getenv
    // returned. After that the two pointers just tell whether a variable was set.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    ::setenv("XDG_CONFIG_HOME", "/cfg/me/", 1);
    ::setenv("HOME", "/home/me", 1);
    // The slash at the end of the variable must not be doubled in the result.
    EXPECT_EQ(UserRegistryFilePath(), "/cfg/me/zorrins-pallow/registry");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    EXPECT_EQ(UserRegistryFilePath(), "/home/me/.config/zorrins-pallow/registry");
    ::unsetenv("XDG_CONFIG_HOME");
    // An unset variable falls back to .config below HOME, just like a relative one.
    EXPECT_EQ(UserRegistryFilePath(), "/home/me/.config/zorrins-pallow/registry");

    // The environment is shared by the whole process, so later tests need it back. XDG_CONFIG_HOME
    // is already unset here and needs no else branch; HOME was given a value and does.
    if (savedXdg) ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    if (savedHome)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace pallow
