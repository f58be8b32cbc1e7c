// The lobby's registry key: saved logons (never a password in clear in the file, an older clear
// record rewritten protected when read), the server address, port and backups, the window
// bounds, the options and the picture versions.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lobby/LobbySettings.h"
#include "platform/SecretStore.h"
#include "support/HexBytes.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

// Long and unusual enough that finding it in the file means it was written there, not that it
// matched by chance.
constexpr std::string_view kPassword = "Tr0ub4dor&3";

// Runs the settings against a registry file in a temporary folder of its own. A new run of the
// program is played by destroying store and settings and building them again from the file, so
// what a test finds after Load() has been through the disk. References taken before a reopening
// are not used after it; the tests take the new one or go through settings_.
class LobbySettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string, because setenv may invalidate the pointer from getenv. The
        // optional tells a variable that was not set from one set to nothing, so that TearDown
        // restores either.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
        std::string pattern = (fs::temp_directory_path() / "pallow-lobby-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
        // the folder's name is known only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        file_ = folder_ + "/zorrins-pallow/registry";
        Reopen();
    }
    void TearDown() override {
        // The settings were built on the store, so they go first, and both are gone before their
        // folder is removed.
        settings_.reset();
        store_.reset();
        if (oldConfig_) {
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(folder_);
    }

    // The store and settings as the next run finds them.
    LobbySettings& Reopen() {
        // The same order as in TearDown: the settings must not outlive the store they were built
        // on, which emplace is about to destroy.
        settings_.reset();
        store_.emplace(file_);
        settings_.emplace(*store_);
        return *settings_;
    }
    LobbySettings& Load() {
        Reopen().LoadLobbySettings(kDesktop);
        return *settings_;
    }
    // Opens the key on the store that settings_ uses, so a value written here is seen by its next
    // read. For a value to survive Reopen() the tests call Save() on the store first.
    RegistryKey Key() { return *store_->OpenKey(kLobbyKeyPath, true); }
    std::string FileText() const {
        // A file that does not exist reads as an empty text.
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The registry file holds the text, as text or as the hex bytes of a binary value.
    bool FileHolds(std::string_view secret) const {
        // A binary value is written as hex bytes with commas between them, so "pa" is also sought
        // as 70,61. An empty secret would be found in any text, so callers must pass a real one.
        const std::string text = FileText();
        std::string hexBytes;
        for (unsigned char c : secret) {
            if (!hexBytes.empty()) hexBytes += ',';
            hexBytes += Hex(std::span(&c, 1));
        }
        return text.find(secret) != std::string::npos || text.find(hexBytes) != std::string::npos;
    }
    void ExpectNotInFile(std::string_view secret) const {
        EXPECT_FALSE(FileHolds(secret)) << secret;
    }
    // An older client's record: the password in clear in its field, nothing after the flag.
    static std::vector<std::uint8_t> OldRecord(std::string_view user, std::string_view password,
                                               std::uint8_t remember) {
        // Zero filled, so the user name and password end in a zero byte as long as they are
        // shorter than their fields. Lengths are not checked: a user name that is too long would
        // run into the password's field.
        std::vector<std::uint8_t> value(kSavedLogonOldSize, 0);
        // The end of a string literal lies past its terminating zero; the minus one leaves that
        // out.
        std::copy(std::begin("Pallow"), std::end("Pallow") - 1, value.begin());
        std::copy(user.begin(), user.end(), value.begin() + kSavedLogonUserName);
        std::copy(password.begin(), password.end(), value.begin() + kSavedLogonClearPassword);
        value[kSavedLogonRemember] = remember;
        return value;
    }
    static std::string LogonName(int i) {
        return LobbyValueName(kLogonValueCode, kLobbyValueNumber + i);
    }
    // Sets only the logon in memory. Nothing reaches the list or the file until SaveLogon.
    void SignOnAs(std::string_view user, std::string_view password) {
        settings_->SetLogonUserName(user);
        settings_->SetLogonPassword(password);
    }

    static constexpr Rect kDesktop{0, 0, 1280, 1024};
    std::string folder_;
    std::string file_;
    std::optional<std::string> oldConfig_;
    std::optional<RegistryStore> store_;
    std::optional<LobbySettings> settings_;
};

TEST_F(LobbySettingsTest, ValueNamesAreTheCodesLittleEndianNumberAndTheirNumber) {
    // The names are spelled out because they are the keys to what is already saved: if one
    // changed, the value stored under the old name would no longer be found.
    EXPECT_EQ(LobbyValueName(kWindowValueCode, 31765), "1413694802-31765");
    EXPECT_EQ(LobbyValueName(kBackupValueCode, 0), "1346991426-0");
    EXPECT_EQ(LobbyValueName(kLogonValueCode, 31766), "1934647889-31766");
    EXPECT_EQ(LobbyValueName(kOptionValueCode, kAcceptPagesValueNumber), "1280266050-31766");
    EXPECT_EQ(IconVersionValueName(3), "IA-3");
    EXPECT_EQ(BannerVersionValueName(32000), "BA-32000");
}

TEST_F(LobbySettingsTest, SavingALogonKeepsItsPasswordOnlyWhenRememberedAndNeverInClear) {
    struct Case {
        const char* what;
        std::optional<std::uint8_t> savedFlag;  // a record of the user saved before, and its flag
        // What SaveLogon is given: 0 forgets, 1 remembers, and 2 keeps the choice of the user's
        // record, counting as 1 when there is none.
        int remember;
        std::uint8_t flag;
        bool keepsPassword;
    };
    const Case cases[] = {
        {"new, remember", std::nullopt, 1, 1, true},
        {"new, forget", std::nullopt, 0, 0, false},
        {"new, keep the record's choice", std::nullopt, 2, 1, true},
        {"remembered, keep the record's choice", 1, 2, 1, true},
        {"forgotten, keep the record's choice", 0, 2, 0, false},
        {"remembered, now forget", 1, 0, 0, false},
        {"forgotten, now remember", 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the record of the previous case, and saves, so that Load starts with an empty
        // list.
        Key().DeleteValue(LogonName(0));
        store_->Save();
        LobbySettings& s = Load();
        if (c.savedFlag) {
            // The earlier record has another password, so the second save has to replace it. With
            // "forgotten, now remember" the first save leaves flag 0 and no password, the second
            // flag 1 and the new password.
            SignOnAs("Ann", "0ld-pa55");
            s.SaveLogon(*c.savedFlag);
        }
        SignOnAs("Ann", kPassword);
        s.SaveLogon(c.remember);
        // Still one record when the user was saved twice: the second save updates the first.
        ASSERT_EQ(s.savedLogons.size(), 1u);
        EXPECT_EQ(s.savedLogons[0].remember, c.flag);
        EXPECT_EQ(s.savedLogons[0].password, c.keepsPassword ? kPassword : "");
        ExpectNotInFile(kPassword);
        ExpectNotInFile("0ld-pa55");

        // The file does not hold the password in clear, yet a new run gets it back, so the
        // protected form is readable again.
        const LobbySettings& next = Load();
        ASSERT_EQ(next.savedLogons.size(), 1u);
        EXPECT_EQ(
            next.savedLogons[0],
            (SavedLogon{"Pallow", "Ann", c.keepsPassword ? std::string(kPassword) : "", c.flag}));
    }
}

TEST_F(LobbySettingsTest, LogonsMatchOnTheExactUserNameAndANewOneIsAppended) {
    LobbySettings& s = Load();
    SignOnAs("Bob", "one");
    s.SaveLogon(1);
    SignOnAs("bob", "two");
    s.SaveLogon(1);
    // The same name as the first record, so that one gets the new password in place and the list
    // stays at two.
    SignOnAs("Bob", "three");
    s.SaveLogon(1);
    ASSERT_EQ(s.savedLogons.size(), 2u);
    // The title does not take part in the match. Index 0 is a hit; a miss is an empty optional, as
    // for BOB below.
    EXPECT_EQ(s.FindSavedLogon("any title", "Bob"), 0u);
    EXPECT_EQ(s.FindSavedLogon("Pallow", "bob"), 1u);
    EXPECT_FALSE(s.FindSavedLogon("Pallow", "BOB"));
    EXPECT_EQ(s.savedLogons[0].password, "three");

    // A logon without a user name is not saved at all.
    SignOnAs(std::string(32, 'x'), "pw");
    EXPECT_TRUE(s.logonUserName.empty());
    s.SaveLogon(1);
    EXPECT_EQ(s.savedLogons.size(), 2u);
    EXPECT_EQ(Load().savedLogons.size(), 2u);
}

TEST_F(LobbySettingsTest, AnOlderClearRecordIsRewrittenProtectedWhenRead) {
    Key().WriteBinary(LogonName(0), OldRecord("Ann", kPassword, 1));
    // Flag 0 although a password is present: reading the record has to drop the password, not
    // protect it.
    Key().WriteBinary(LogonName(1), OldRecord("Cy", "n0t-kept", 0));
    store_->Save();
    // Shows that FileHolds does find a password inside a binary value. Without this the checks
    // below that it is absent would prove nothing.
    ASSERT_TRUE(FileHolds(kPassword));

    const LobbySettings& s = Load();
    ASSERT_EQ(s.savedLogons.size(), 2u);
    EXPECT_EQ(s.savedLogons[0], (SavedLogon{"Pallow", "Ann", std::string(kPassword), 1}));
    EXPECT_EQ(s.savedLogons[1], (SavedLogon{"Pallow", "Cy", "", 0}));
    ExpectNotInFile(kPassword);
    ExpectNotInFile("n0t-kept");

    // The protected form gives the password back at the next start; the clear field is zero.
    const std::vector<std::uint8_t> value = Key().ReadBinary(LogonName(0));
    // The protected password follows the old layout, so a record that keeps one is longer than the
    // old size. Cy's, which keeps none, stays at exactly that size.
    ASSERT_GT(value.size(), kSavedLogonOldSize);
    EXPECT_TRUE(std::all_of(value.begin() + kSavedLogonClearPassword,
                            value.begin() + kSavedLogonRemember, [](auto b) { return b == 0; }));
    EXPECT_EQ(Key().ReadBinary(LogonName(1)).size(), kSavedLogonOldSize);
    EXPECT_EQ(Load().savedLogons[0].password, kPassword);
    // Loading again reads the list afresh.
    settings_->LoadLobbySettings(kDesktop);
    // Adding to the list in memory instead of replacing it would give four.
    EXPECT_EQ(settings_->savedLogons.size(), 2u);
}

TEST_F(LobbySettingsTest, UncheckingRememberDropsThePasswordFromMemoryAndFile) {
    LobbySettings& s = Load();
    SignOnAs("Ann", kPassword);
    s.SaveLogon(1);
    // The longer record shows that a protected password was there to be removed.
    ASSERT_GT(Key().ReadBinary(LogonName(0)).size(), kSavedLogonOldSize);

    s.SetSavedLogonRemember("Ann", false);
    EXPECT_EQ(s.savedLogons[0].remember, 0);
    EXPECT_TRUE(s.savedLogons[0].password.empty());
    // Back at the old size: the protected part is cut off, not just ignored because of the flag.
    EXPECT_EQ(Key().ReadBinary(LogonName(0)).size(), kSavedLogonOldSize);
    EXPECT_EQ(Load().savedLogons[0], (SavedLogon{"Pallow", "Ann", "", 0}));

    // Checking it again only sets the flag: the password comes with the next saved sign-on.
    settings_->SetSavedLogonRemember("Ann", true);
    EXPECT_EQ(settings_->savedLogons[0].remember, 1);
    // There is no record for this name; the call only has to return without harm.
    settings_->SetSavedLogonRemember("Nobody", true);
}

TEST_F(LobbySettingsTest, TheListStopsAtTheFirstMissingNumberAndAnEmptyListWritesNothing) {
    // Number 0 is missing, so reading ends before it gets to number 1, although that record is
    // sound.
    Key().WriteBinary(LogonName(1), OldRecord("Ann", "", 1));
    store_->Save();
    EXPECT_TRUE(Load().savedLogons.empty());

    fs::remove(file_);
    LobbySettings& s = Load();
    // Changed from its default, so there is something to write; with no logons in the list
    // SaveLogons still leaves the file uncreated.
    s.useGuestLogon = false;
    s.SaveLogons();
    EXPECT_FALSE(fs::exists(file_));

    SignOnAs("Ann", kPassword);
    s.SaveLogon(1);
    s.SaveLogons();
    ExpectNotInFile(kPassword);
    // The default given is true, so false can only come from a stored value: with a logon in the
    // list SaveLogons writes the guest option as well.
    EXPECT_FALSE(Key().ReadBool(LobbyValueName(kOptionValueCode, kLobbyValueNumber), true));
    EXPECT_FALSE(Load().useGuestLogon);
}

TEST_F(LobbySettingsTest, ADamagedRecordIsDroppedAndTheOthersMoveUp) {
    Key().WriteBinary(LogonName(0), OldRecord("Ann", "", 1));
    // The damaged record lies between two good ones. It must not end the list as a missing number
    // would, so Cy at number 2 is still read and moves to number 1.
    Key().WriteBinary(LogonName(1), std::vector<std::uint8_t>(50, 'x'));
    Key().WriteBinary(LogonName(2), OldRecord("Cy", kPassword, 1));
    store_->Save();

    const LobbySettings& s = Load();
    ASSERT_EQ(s.savedLogons.size(), 2u);
    EXPECT_EQ(s.savedLogons[1], (SavedLogon{"Pallow", "Cy", std::string(kPassword), 1}));
    // Left in place, the old number 2 would follow 0 and 1 without a gap, and the next start would
    // list Cy twice.
    EXPECT_FALSE(Key().ValueExists(LogonName(2)));
    ExpectNotInFile(kPassword);
    const LobbySettings& next = Load();
    ASSERT_EQ(next.savedLogons.size(), 2u);
    EXPECT_EQ(next.savedLogons[1].userName, "Cy");
}

TEST_F(LobbySettingsTest, OptionsDefaultToOnAndTheAcceptPagesChoiceIsKept) {
    LobbySettings& s = Load();
    EXPECT_TRUE(s.useGuestLogon);
    EXPECT_TRUE(s.acceptPages);
    // The default is on, so only storing off can show that the choice is kept over a restart.
    s.SaveAcceptPages(false);
    EXPECT_FALSE(Load().acceptPages);
}

TEST_F(LobbySettingsTest, TheServerAddressIsStoredOnlyAsDottedIPv4) {
    LobbySettings& s = Load();
    // The server's settings are loaded by a call of their own; LoadLobbySettings alone is not
    // relied on for them.
    s.LoadServerSettings();
    EXPECT_EQ(s.serverAddress, kDefaultLobbyServerAddress);
    EXPECT_EQ(s.serverPort, kDefaultLobbyServerPort);

    // Refused are the empty text, a host name, a part above 255, an added port, a leading zero
    // (which some parsers take as octal, 010 being 8), a leading blank, and three or five parts.
    for (std::string_view refused : {"", "evil.example", "10.0.0.256", "10.0.0.1:80", "010.0.0.1",
                                     " 10.0.0.1", "10.0.0", "10.0.0.1.2"}) {
        EXPECT_FALSE(s.StoreServerAddress(refused)) << refused;
        // A refusal leaves the address in memory as it was.
        EXPECT_EQ(s.serverAddress, kDefaultLobbyServerAddress);
    }
    EXPECT_TRUE(s.StoreServerAddress("10.0.0.9"));
    EXPECT_EQ(s.serverAddress, "10.0.0.9");
    Load().LoadServerSettings();
    EXPECT_EQ(settings_->serverAddress, "10.0.0.9");
}

TEST_F(LobbySettingsTest, APlayerSetsTheServerAndPortInTheKey) {
    // Written straight into the key, a host name is accepted, which StoreServerAddress would
    // refuse.
    Key().WriteString(kServerAddressValue, "lobby.example.org");
    Key().WriteInteger(kServerPortValue, 40001);
    store_->Save();
    LobbySettings& s = Reopen();
    s.LoadServerSettings();
    EXPECT_EQ(s.serverAddress, "lobby.example.org");
    EXPECT_EQ(s.serverPort, 40001);

    // The values just outside 1 to 65535, and a negative one. The default comes back, not the
    // 40001 read before.
    for (std::int32_t port : {0, -1, 65536}) {
        Key().WriteInteger(kServerPortValue, port);
        s.LoadServerSettings();
        EXPECT_EQ(s.serverPort, kDefaultLobbyServerPort) << port;
    }
    Key().WriteString(kServerAddressValue, "two words");
    s.LoadServerSettings();
    EXPECT_EQ(s.serverAddress, kDefaultLobbyServerAddress);
}

TEST_F(LobbySettingsTest, BackupServersAreReplacedWholeAndReadByNumber) {
    LobbySettings& s = Load();
    s.StoreBackupServers({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"});
    // Number 70 lies far past the end of either list, so replacing has to remove values by their
    // code and not by counting up from 0.
    Key().WriteString(LobbyValueName(kBackupValueCode, 7) + "0", "10.9.9.9");  // 1346991426-70
    // A value's number is its place in the given list. The empty entry 1 and the invalid entry 3
    // are left out without closing up, so 0 and 2 remain.
    s.StoreBackupServers({"10.0.0.7", "", "10.0.0.8", "not.an.address"});
    std::vector<std::string> names;
    for (const std::string& name : Key().GetValueNames()) {
        // rfind from position 0 can match only at the start, so this tests for the prefix.
        if (name.rfind("1346991426", 0) == 0) names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1346991426-0", "1346991426-2"}));
    // The running client keeps its list; the next start reads the new one.
    EXPECT_TRUE(s.backupServers.empty());

    // Numbers written out of order by hand still come back in number order.
    Key().DeleteValue("1346991426-0");
    Key().WriteString("1346991426-0", "10.0.0.6");
    s.LoadServerSettings();
    // The gap at number 1 does not end the reading, unlike in the list of logons.
    EXPECT_EQ(s.backupServers, (std::vector<std::string>{"10.0.0.6", "10.0.0.8"}));
}

TEST_F(LobbySettingsTest, WindowBoundsComeBackOntoTheDesktop) {
    struct Case {
        Rect saved;
        Rect desktop;
        Rect expected;
    };
    // The window is moved, never resized. Sideways it goes to the nearest edge: 1400 to 1900 is
    // 500 wide, so the right edge becomes 1280 and the left 780. Off the top or bottom it goes to
    // 30 below the desktop's top: with a top of -200 that is -170, and a height of 400 ends at
    // 230.
    const Case cases[] = {
        // On the desktop: unchanged.
        {{100, 100, 600, 500}, {0, 0, 1280, 1024}, {100, 100, 600, 500}},
        // The monitor on the right is gone.
        {{1400, 200, 1900, 600}, {0, 0, 1280, 1024}, {780, 200, 1280, 600}},
        // The monitor on the left is gone.
        {{-900, 200, -400, 600}, {0, 0, 1280, 1024}, {0, 200, 500, 600}},
        // Below, and above: its top 30 pixels below the desktop's top.
        {{100, 1100, 600, 1500}, {0, 0, 1280, 1024}, {100, 30, 600, 430}},
        {{100, -700, 600, -300}, {0, 0, 1280, 1024}, {100, 30, 600, 430}},
        // A desktop that starts left of the primary monitor keeps a window there.
        {{-900, 200, -400, 600}, {-1280, 0, 1280, 1024}, {-900, 200, -400, 600}},
        // Off in both directions.
        {{3000, 3000, 3500, 3400}, {-1280, -200, 1280, 1024}, {780, -170, 1280, 230}},
    };
    for (const Case& c : cases) EXPECT_EQ(BringOntoDesktop(c.saved, c.desktop), c.expected);

    // Saved and loaded; no saved position (right edge 0) stays none, even on a desktop that
    // does not start at 0.
    LobbySettings& s = Load();
    EXPECT_EQ(s.windowBounds, Rect{});
    s.SaveWindowBounds({1400, 200, 1900, 600});
    // The bounds are saved as given and moved only when loaded, against the desktop of that run.
    EXPECT_EQ(Load().windowBounds, (Rect{780, 200, 1280, 600}));
    Key().WriteBinary(LobbyValueName(kWindowValueCode, kLobbyValueNumber),
                      std::vector<std::uint8_t>(16, 0));
    store_->Save();
    // Moving the empty bounds onto this desktop would give them a position at 100 or beyond, which
    // would look like a saved one.
    Reopen().LoadLobbySettings({100, 100, 1380, 1124});
    EXPECT_EQ(settings_->windowBounds, Rect{});
    // One byte short of the 16 that a rectangle takes, so the value counts as no saved position.
    Key().WriteBinary(LobbyValueName(kWindowValueCode, kLobbyValueNumber),
                      std::vector<std::uint8_t>(15, 1));
    store_->Save();
    EXPECT_EQ(Load().windowBounds, Rect{});
}

TEST_F(LobbySettingsTest, PictureVersionsAreFourLittleEndianBytes) {
    LobbySettings& s = Load();
    // A version never stored reads as 0, the same as one that cannot be read.
    EXPECT_EQ(s.ReadIconVersion(3), 0u);
    s.WriteIconVersion(3, 0x01020304);
    s.WriteBannerVersion(32001, 9);
    // The lowest byte comes first: 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(Hex(Key().ReadBinary("IA-3")), "04030201");
    LobbySettings& next = Load();
    EXPECT_EQ(next.ReadIconVersion(3), 0x01020304u);
    EXPECT_EQ(next.ReadBannerVersion(32001), 9u);
    // Three bytes are not a version: the result is 0, not a number made of the bytes present.
    Key().WriteBinary("BA-32002", std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(next.ReadBannerVersion(32002), 0u);
}

TEST_F(LobbySettingsTest, LogonTextsTakeOneTo31CharactersAndAGuestSendsNoPassword) {
    LobbySettings& s = Load();
    s.SetLogonPassword(std::string(31, 'p'));
    EXPECT_EQ(s.logonPassword.size(), 31u);
    // One character too many clears the password, including the valid one set before, so an old
    // password does not stay in use.
    s.SetLogonPassword(std::string(32, 'p'));
    EXPECT_TRUE(s.logonPassword.empty());
    s.SetLogonUserName("Ann");
    EXPECT_EQ(s.logonUserName, "Ann");
    s.SetLogonUserName("");
    EXPECT_TRUE(s.logonUserName.empty());

    EXPECT_EQ(LogonPasswordToSend(kPremierMemberPlayerType, kPassword), kPassword);
    EXPECT_EQ(LogonPasswordToSend(kGuestPlayerType, kPassword), "");

    SignOnAs("Ann", kPassword);
    s.SaveLogon(1);
    // Clears the passwords in memory, that of the current logon and that of the saved one. The
    // remember flag stays, so the user's choice is not lost with them.
    s.WipePasswords();
    EXPECT_TRUE(s.logonPassword.empty());
    EXPECT_TRUE(s.savedLogons[0].password.empty());
    EXPECT_EQ(s.savedLogons[0].remember, 1);
}

}  // namespace
}  // namespace pallow
