#pragma once
// The lobby client's own settings, kept in one registry key of the current user apart from the
// game's preferences: the server's address and port, the backup servers, the lobby window's
// bounds, the remembered logons, two options, and the versions of cached icons and banners; and
// the logon they remember (user name, password, member or guest). The hidden lobby form holds
// these as its own fields and operations.
//
// No password is ever written as clear text. A remembered password goes to the registry only in
// the protected form of platform/SecretStore; a logon saved by an older client with its password in
// clear is rewritten protected as soon as it is read; a logon that is not remembered keeps no
// password, in the registry or in memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Rect.h"
#include "lobby/wire/LobbyMessages.h"
#include "platform/Registry.h"

namespace pallow {

constexpr std::string_view kLobbyKeyPath = "Software\\Quenbrook\\VQZ\\1.0";
constexpr std::string_view kServerAddressValue = "gQSvServerIPAddress";
constexpr std::string_view kServerPortValue = "gQSvServerPort";
// The server this program connects to when the registry names none: a lobby on this machine.
constexpr std::string_view kDefaultLobbyServerAddress = "127.0.0.1";
constexpr std::int32_t kDefaultLobbyServerPort = 31765;
// A server address the player writes into the registry may be a host name.
constexpr std::size_t kMaxServerHostNameLength = 253;

// The number of a four-character code in value names: its characters as a little-endian 32-bit
// number ("RECT" is 1413694802).
constexpr std::uint32_t LobbyValueCode(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}
constexpr std::uint32_t kWindowValueCode = LobbyValueCode("RECT");
constexpr std::uint32_t kBackupValueCode = LobbyValueCode("BuIP");
constexpr std::uint32_t kLogonValueCode = LobbyValueCode("QbPs");
constexpr std::uint32_t kOptionValueCode = LobbyValueCode("BOOL");
constexpr int kLobbyValueNumber = 31765;  // the window, the first logon, the guest option
constexpr int kAcceptPagesValueNumber = 31766;

// "%ld-%d" of a code and a number.
std::string LobbyValueName(std::uint32_t code, int number);
// "IA-%d" and "BA-%d".
std::string IconVersionValueName(int iconId);
std::string BannerVersionValueName(int bannerId);

// One remembered logon.
struct SavedLogon {
    std::string productTitle;   // at most 31 characters
    std::string userName;       // at most 31 characters
    std::string password;       // clear, in memory only; empty unless remembered
    std::uint8_t remember = 0;  // 1: offer the password at the next sign-on
    bool operator==(const SavedLogon&) const = default;
};

// The registry form: title, user name and a password field of 32 bytes each (the password field
// all zero), the remember flag, then the protected password (nothing when none is kept).
constexpr std::size_t kSavedLogonTextField = 32;
constexpr std::size_t kSavedLogonTitle = 0;
constexpr std::size_t kSavedLogonUserName = 32;
constexpr std::size_t kSavedLogonClearPassword = 64;
constexpr std::size_t kSavedLogonRemember = 96;
constexpr std::size_t kSavedLogonProtected = 97;
// The older form ends with the remember flag and keeps its password in clear in its field.
constexpr std::size_t kSavedLogonOldSize = kSavedLogonProtected;

std::vector<std::uint8_t> EncodeSavedLogon(const SavedLogon& logon);

struct ReadSavedLogon {
    SavedLogon logon;
    // The stored bytes hold what a record must not: a clear password, or a password that is not
    // remembered.
    bool rewrite = false;
};
// None for a record shorter than the older form.
std::optional<ReadSavedLogon> DecodeSavedLogon(std::span<const std::uint8_t> value);

// The bounds moved onto the desktop: a window left of it, right of it, above or below it comes
// back to its nearest side (vertically: its top 30 pixels below the desktop's top).
Rect BringOntoDesktop(Rect bounds, const Rect& desktop);

// The password the join request carries: a guest signs on without one.
std::string LogonPasswordToSend(NSpPlayerType playerType, std::string_view logonPassword);
constexpr NSpPlayerType kPremierMemberPlayerType = 0;
constexpr NSpPlayerType kGuestPlayerType = 1;

// Overwrites the text's characters before emptying it, so a password does not linger in freed
// memory (as far as the string's own buffer goes).
void WipeText(std::string& text);

class LobbySettings {
  public:
    explicit LobbySettings(RegistryStore& store = CurrentUserRegistry());
    ~LobbySettings();
    LobbySettings(const LobbySettings&) = delete;
    LobbySettings& operator=(const LobbySettings&) = delete;

    // 0 = open; 1 = the key could not be opened. The key stays open until CloseLobbyKey, which
    // writes the store's file when anything changed (0, or 1 when that failed).
    int OpenLobbyKey();
    int CloseLobbyKey();

    // The window bounds (moved onto the desktop), the saved logons and both options. A clear or
    // damaged logon record is rewritten at once (a damaged one is dropped, and the records after
    // it move up so that the numbering keeps no gap).
    void LoadLobbySettings(const Rect& desktop);
    // The server address (the registry's when it names one, else defaultAddress), the port and
    // the backup servers by number 0..15.
    void LoadServerSettings(std::string_view defaultAddress = kDefaultLobbyServerAddress);
    // Every logon and the guest option; nothing at all when no logon was ever made.
    void SaveLogons();

    std::optional<std::size_t> FindSavedLogon(std::string_view productTitle,
                                              std::string_view userName) const;
    // Saves the current logon: remember 0 forgets its password, 1 keeps it, 2 keeps the saved
    // record's choice (a new record remembers). Nothing without a user name.
    void SaveLogon(int remember);
    void AppendSavedLogon(SavedLogon record);
    // The saved logon's remember flag, as the sign-on dialog's check box sets it; forgetting also
    // drops its password from memory and from the registry at once.
    void SetSavedLogonRemember(std::string_view userName, bool remember);

    // Each takes 1..31 characters, else empties the field.
    void SetLogonUserName(std::string_view userName);
    void SetLogonPassword(std::string_view password);

    // A server address the service names: kept for the next start and used from now on. An empty
    // text is ignored and anything but a dotted IPv4 address refused (false for both).
    bool StoreServerAddress(std::string_view text);
    // Replaces the backup values with the list's dotted IPv4 addresses (any other entry leaves
    // its number free); the running client keeps its loaded list.
    void StoreBackupServers(const BackupServerListBody& addresses);

    void SaveWindowBounds(const Rect& bounds);
    void SaveAcceptPages(bool accept);
    std::uint32_t ReadIconVersion(int iconId);
    void WriteIconVersion(int iconId, std::uint32_t version);
    std::uint32_t ReadBannerVersion(int bannerId);
    void WriteBannerVersion(int bannerId, std::uint32_t version);

    // Wipes the logon password (at sign-off), or every password held (at exit).
    void WipeLogonPassword();
    void WipePasswords();

    std::string productTitle = "Pallow";
    Rect windowBounds{};  // a right edge of 0: no position saved, centre the window
    std::vector<SavedLogon> savedLogons;
    bool useGuestLogon = true;
    bool acceptPages = true;
    std::string serverAddress;
    std::int32_t serverPort = kDefaultLobbyServerPort;
    std::vector<std::string> backupServers;
    std::string logonUserName;
    std::string logonPassword;
    NSpPlayerType playerType = kPremierMemberPlayerType;

  private:
    template <typename Step>
    auto WithLobbyKey(Step step);

    int WriteRectValue(const Rect& rect, std::uint32_t code, int number);
    Rect ReadRectValue(std::uint32_t code, int number, const Rect& defaultRect);
    int WriteBinaryValue(std::span<const std::uint8_t> data, std::string_view name);
    std::vector<std::uint8_t> ReadBinaryValue(std::string_view name);
    int WriteBoolValue(bool value, std::uint32_t code, int number);
    bool ReadBoolValue(std::uint32_t code, int number, bool defaultValue);
    std::uint32_t ReadVersionValue(std::string_view name);
    void WriteVersionValue(std::string_view name, std::uint32_t version);
    void WriteLogonValue(std::size_t index);
    void LoadSavedLogons();

    RegistryStore& store_;
    std::optional<RegistryKey> key_;
    bool written_ = false;
};

}  // namespace pallow
