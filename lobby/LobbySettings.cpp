/*
 * Moves the lobby client's settings between memory and one registry key, and limits how long
 * passwords stay readable in either. Reads and writes of single values go through WithLobbyKey,
 * which opens and closes the key around one step, or joins a key that a larger load or save
 * already holds open. Successful writes set written_, and CloseLobbyKey turns that into one Save
 * of the store, so a batch under one open key costs one save. Saved logons sit under consecutive
 * numbers from kLobbyValueNumber, and their position in savedLogons must match that numbering
 * because WriteLogonValue derives the name from the index.
 */
#include "lobby/LobbySettings.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "lobby/wire/LobbyText.h"
#include "platform/SecretStore.h"

namespace pallow {

namespace {

// Four edges of 4 bytes each; ReadRectValue takes a value of any other size as absent.
constexpr std::size_t kRectValueSize = 16;
constexpr std::size_t kVersionValueSize = 4;
constexpr int kDesktopTopMargin = 30;

// 1..31 characters, else empty.
std::string LogonText(std::string_view text) {
    // find gives npos when there is no NUL, and min turns that into the full length. A text that
    // is too long is rejected below, not cut, so a shortened password can never be used by
    // mistake.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    if (text.empty() || text.size() > kMaxLogonTextLength) return {};
    return std::string(text);
}

// A text of a 32-byte record field: up to its NUL, at most 31 characters.
std::string GetRecordText(ByteReader& r) {
    const std::string text = r.TerminatedString(kSavedLogonTextField);
    return std::string(FirstField(text, kMaxLogonTextLength));
}

// A server address a player may write into the registry: a host name or an address, without
// blanks or control characters.
bool IsServerHostText(std::string_view text) {
    return !text.empty() && text.size() <= kMaxServerHostNameLength &&
           std::all_of(text.begin(), text.end(), [](char c) {
               // As an unsigned value, a byte from 0x80 up fails the upper bound whether or not
               // char is signed on the platform.
               const auto u = static_cast<unsigned char>(c);
               return u > ' ' && u < 0x7F;
           });
}

// substr limits the count to what is there, so a text shorter than the prefix compares unequal and
// does not throw.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// The window bounds, for example, are stored under "1413694802-31765", the code of "RECT" and
// kLobbyValueNumber.
std::string LobbyValueName(std::uint32_t code, int number) {
    return std::to_string(code) + "-" + std::to_string(number);
}

std::string IconVersionValueName(int iconId) { return "IA-" + std::to_string(iconId); }

std::string BannerVersionValueName(int bannerId) { return "BA-" + std::to_string(bannerId); }

// The fixed part is three 32-byte fields and the flag, 97 bytes. The protected password follows
// only for a remembered logon that has one, so a record without it is exactly as long as the older
// form, and DecodeSavedLogon tells the two apart by the content of the password field.
std::vector<std::uint8_t> EncodeSavedLogon(const SavedLogon& logon) {
    ByteWriter w(kSavedLogonProtected + 64);
    w.PutTerminatedString(FirstField(logon.productTitle, kMaxLogonTextLength),
                          kSavedLogonTextField);
    w.PutTerminatedString(FirstField(logon.userName, kMaxLogonTextLength), kSavedLogonTextField);
    w.PutZeros(kSavedLogonTextField);  // never the password itself
    const bool remember = logon.remember != 0;
    w.PutU8(remember ? 1 : 0);
    if (remember && !logon.password.empty()) {
        std::string sealed = ProtectSecret(logon.password);
        w.PutBytes(std::span(reinterpret_cast<const std::uint8_t*>(sealed.data()), sealed.size()));
    }
    return w.Take();
}

// Reads both forms. The size check guarantees the 97 fixed bytes, so the reads up to the flag stay
// inside the value, and whatever follows is the protected password.
std::optional<ReadSavedLogon> DecodeSavedLogon(std::span<const std::uint8_t> value) {
    if (value.size() < kSavedLogonOldSize) return std::nullopt;
    ByteReader r(value);
    ReadSavedLogon read;
    SavedLogon& logon = read.logon;
    logon.productTitle = GetRecordText(r);
    logon.userName = GetRecordText(r);
    const std::span<const std::uint8_t> clearField = r.Bytes(kSavedLogonTextField);
    const std::uint8_t flag = r.U8();
    const std::span<const std::uint8_t> sealed = r.Rest();
    // Any flag other than zero counts as remembered. A stored 2 becomes 1 here and also asks for a
    // rewrite below.
    logon.remember = flag != 0 ? 1 : 0;
    const bool clearBytes =
        std::any_of(clearField.begin(), clearField.end(), [](std::uint8_t b) { return b != 0; });
    if (logon.remember) {
        // Protected bytes win over the old field. A 97-byte record with flag 1 has none, so its
        // password comes from the clear field.
        if (!sealed.empty()) {
            logon.password = UnprotectSecret(
                std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()));
        } else {
            ByteReader field(clearField);
            logon.password = GetRecordText(field);  // the older form's clear password
        }
    }
    // Three cases need a rewrite: bytes in the clear password field, a flag above 1, and a
    // protected password on a logon that is not remembered. In the last case the password was not
    // loaded, so writing the record again removes it.
    read.rewrite = clearBytes || flag > 1 || (!logon.remember && !sealed.empty());
    return read;
}

// Moves only a window that lies wholly outside; one that overlaps the desktop, or just touches its
// edge, keeps its place on that axis. The size is taken first because the edges are overwritten
// one at a time. On a desktop 1920 wide from 0, a window from 2000 to 2800 lands at 1120 to 1920.
Rect BringOntoDesktop(Rect bounds, const Rect& desktop) {
    const int width = bounds.Width();
    const int height = bounds.Height();
    if (bounds.left > desktop.right) {
        bounds.right = desktop.right;
        bounds.left = desktop.right - width;
    } else if (bounds.right < desktop.left) {
        bounds.left = desktop.left;
        bounds.right = desktop.left + width;
    }
    if (bounds.top > desktop.bottom || bounds.bottom < desktop.top) {
        // Windows above and below the desktop both end up near its top. With a top of 0, one from
        // 1100 to 1700 under a bottom edge of 1080 moves to 30 to 630.
        bounds.top = desktop.top + kDesktopTopMargin;
        bounds.bottom = bounds.top + height;
    }
    return bounds;
}

std::string LogonPasswordToSend(NSpPlayerType playerType, std::string_view logonPassword) {
    if (playerType == kGuestPlayerType) return {};
    return std::string(logonPassword);
}

void WipeText(std::string& text) {
    // Writing through volatile keeps the compiler from dropping the stores as dead, since the text
    // is cleared right after. The loop must come before clear(), which sets the size to 0.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

LobbySettings::LobbySettings(RegistryStore& store) : store_(store) {}

LobbySettings::~LobbySettings() { WipePasswords(); }

// On failure key_ is emptied, so a key_ with a value means an open key everywhere else in the
// class.
int LobbySettings::OpenLobbyKey() {
    key_ = store_.OpenKey(kLobbyKeyPath, true);
    if (!key_ || !key_->IsOpen()) {
        key_.reset();
        return 1;
    }
    return 0;
}

// Returns 0 without touching the store when nothing was written. written_ is reset before the
// save, so a failed Save is reported once and not tried again by the next close unless something
// new is written.
int LobbySettings::CloseLobbyKey() {
    key_.reset();
    if (!written_) return 0;
    written_ = false;
    return store_.Save() ? 0 : 1;
}

// Runs the step on the open key, opening and closing it around the step when it was not open;
// without a key the step gets none.
template <typename Step>
auto LobbySettings::WithLobbyKey(Step step) {
    // opened is true only when this call opened the key. Inside LoadLobbySettings or SaveLogons it
    // is false, so the key stays open for their next step and the save waits for their own
    // CloseLobbyKey.
    const bool opened = !key_ && OpenLobbyKey() == 0;
    RegistryKey* key = key_ ? &*key_ : nullptr;
    // A step without a result needs its own branch, because a void result cannot be held in a
    // variable while the key is closed.
    if constexpr (std::is_void_v<decltype(step(key))>) {
        step(key);
        if (opened) CloseLobbyKey();
    } else {
        auto result = step(key);
        if (opened && CloseLobbyKey() != 0) {
            // Only int results are status codes that can carry a failed save. A bool or a vector
            // is data that was read and goes back unchanged.
            if constexpr (std::is_same_v<decltype(result), int>) result = 1;
        }
        return result;
    }
}

int LobbySettings::WriteBinaryValue(std::span<const std::uint8_t> data, std::string_view name) {
    return WithLobbyKey([&](RegistryKey* key) {
        // The step gets a null key when opening failed, so each step passed to WithLobbyKey has to
        // test for it. written_ is set only after a successful write.
        if (key == nullptr || !key->WriteBinary(name, data)) return 1;
        written_ = true;
        return 0;
    });
}

std::vector<std::uint8_t> LobbySettings::ReadBinaryValue(std::string_view name) {
    return WithLobbyKey([&](RegistryKey* key) {
        return key == nullptr ? std::vector<std::uint8_t>{} : key->ReadBinary(name);
    });
}

int LobbySettings::WriteRectValue(const Rect& rect, std::uint32_t code, int number) {
    ByteWriter w(kRectValueSize);
    // ReadRectValue reads the edges back in this same order: left, top, right, bottom.
    for (std::int32_t edge : {rect.left, rect.top, rect.right, rect.bottom}) w.PutI32LE(edge);
    return WriteBinaryValue(w.bytes(), LobbyValueName(code, number));
}

Rect LobbySettings::ReadRectValue(std::uint32_t code, int number, const Rect& defaultRect) {
    const std::vector<std::uint8_t> value = ReadBinaryValue(LobbyValueName(code, number));
    if (value.size() != kRectValueSize) return defaultRect;
    ByteReader r(value);
    Rect rect;
    rect.left = r.I32LE();
    rect.top = r.I32LE();
    rect.right = r.I32LE();
    rect.bottom = r.I32LE();
    return rect;
}

int LobbySettings::WriteBoolValue(bool value, std::uint32_t code, int number) {
    return WithLobbyKey([&](RegistryKey* key) {
        if (key == nullptr || !key->WriteBool(LobbyValueName(code, number), value)) return 1;
        written_ = true;
        return 0;
    });
}

bool LobbySettings::ReadBoolValue(std::uint32_t code, int number, bool defaultValue) {
    return WithLobbyKey([&](RegistryKey* key) {
        return key == nullptr ? defaultValue
                              : key->ReadBool(LobbyValueName(code, number), defaultValue);
    });
}

// Returns 0 for a missing value or one that is not 4 bytes, so a stored version of 0 looks the
// same as none.
std::uint32_t LobbySettings::ReadVersionValue(std::string_view name) {
    const std::vector<std::uint8_t> value = ReadBinaryValue(name);
    if (value.size() != kVersionValueSize) return 0;
    ByteReader r(value);
    return r.U32LE();
}

void LobbySettings::WriteVersionValue(std::string_view name, std::uint32_t version) {
    ByteWriter w(kVersionValueSize);
    w.PutU32LE(version);
    WriteBinaryValue(w.bytes(), name);
}

// Index 0 is number 31765 and index 2 is number 31767. The index must be valid in savedLogons.
void LobbySettings::WriteLogonValue(std::size_t index) {
    WriteBinaryValue(EncodeSavedLogon(savedLogons[index]),
                     LobbyValueName(kLogonValueCode, kLobbyValueNumber + static_cast<int>(index)));
}

// Needs the key open, since key_ is used without a test. The scan stops at the first number that
// has no value, so records behind a gap would not be found; the code below closes gaps for that
// reason. Rewriting waits until the scan is over, so no value changes while it is being read.
void LobbySettings::LoadSavedLogons() {
    // Clearing the list alone would release the strings with their passwords still in the buffers.
    for (SavedLogon& logon : savedLogons) WipeText(logon.password);
    savedLogons.clear();
    std::vector<std::size_t> rewrite;
    bool dropped = false;
    int number = kLobbyValueNumber;
    for (;; ++number) {
        const std::string name = LobbyValueName(kLogonValueCode, number);
        if (!key_->ValueExists(name)) break;
        const std::vector<std::uint8_t> value = key_->ReadBinary(name);
        std::optional<ReadSavedLogon> read = DecodeSavedLogon(value);
        if (!read) {
            std::fprintf(stderr, "lobby: the saved logon \"%s\" is damaged (%zu bytes); dropped\n",
                         name.c_str(), value.size());
            dropped = true;
            continue;
        }
        // The size before push_back is the index this record is about to get.
        if (read->rewrite) rewrite.push_back(savedLogons.size());
        savedLogons.push_back(std::move(read->logon));
    }
    if (dropped) {
        // The numbers follow the list again: every record moves up and the tail goes.
        for (std::size_t i = 0; i < savedLogons.size(); ++i) WriteLogonValue(i);
        // number is now one past the last value found. With 31765 to 31767 present and 31766
        // damaged, two records remain and are written to 31765 and 31766; n then runs from 31767
        // up to number, 31768, and deletes the one left over.
        for (int n = kLobbyValueNumber + static_cast<int>(savedLogons.size()); n < number; ++n) {
            key_->DeleteValue(LobbyValueName(kLogonValueCode, n));
        }
        // Set here as well because an emptied list causes deletions but no WriteLogonValue, and
        // the close would then skip the save.
        written_ = true;
        return;
    }
    // Nothing was dropped on this path, so each index still matches the number the record was read
    // from.
    for (std::size_t i : rewrite) WriteLogonValue(i);
}

void LobbySettings::LoadLobbySettings(const Rect& desktop) {
    // When the key cannot be opened, the members keep the values they had.
    if (OpenLobbyKey() != 0) return;
    const Rect saved = ReadRectValue(kWindowValueCode, kLobbyValueNumber, Rect{});
    // A right edge of 0 means no position was saved; moving it first would make one up.
    windowBounds = saved.right == 0 ? Rect{} : BringOntoDesktop(saved, desktop);
    LoadSavedLogons();
    useGuestLogon = ReadBoolValue(kOptionValueCode, kLobbyValueNumber, true);
    acceptPages = ReadBoolValue(kOptionValueCode, kAcceptPagesValueNumber, true);
    // Closing also saves the logon records that LoadSavedLogons rewrote.
    CloseLobbyKey();
}

void LobbySettings::LoadServerSettings(std::string_view defaultAddress) {
    // Defaults go in first, so a key that will not open, or a value that fails its check, leaves a
    // usable address and port.
    serverAddress = std::string(defaultAddress);
    serverPort = kDefaultLobbyServerPort;
    backupServers.clear();
    if (OpenLobbyKey() != 0) return;
    const std::string address = key_->ReadString(kServerAddressValue, "");
    if (IsServerHostText(address)) serverAddress = address;
    const std::int32_t port = key_->ReadInteger(kServerPortValue, kDefaultLobbyServerPort);
    if (port >= 1 && port <= 65535) serverPort = port;
    for (int i = 0; i < static_cast<int>(kMaxLobbyListCount); ++i) {
        const std::string backup = key_->ReadString(LobbyValueName(kBackupValueCode, i), "");
        // Numbers with no usable value are skipped. Values at 0 and 2 become entries 0 and 1, so a
        // position in backupServers is not the registry number.
        if (IsServerHostText(backup)) backupServers.push_back(backup);
    }
    CloseLobbyKey();
}

void LobbySettings::SaveLogons() {
    // Opening the key once here lets the writes below share a single save.
    if (savedLogons.empty() || OpenLobbyKey() != 0) return;
    for (std::size_t i = 0; i < savedLogons.size(); ++i) WriteLogonValue(i);
    WriteBoolValue(useGuestLogon, kOptionValueCode, kLobbyValueNumber);
    CloseLobbyKey();
}

// Only the user name is compared, exactly, and the first match wins. Saving a known name under a
// different title therefore replaces that record, title included.
std::optional<std::size_t> LobbySettings::FindSavedLogon(std::string_view /*productTitle*/,
                                                         std::string_view userName) const {
    for (std::size_t i = 0; i < savedLogons.size(); ++i) {
        if (savedLogons[i].userName == userName) return i;
    }
    return std::nullopt;
}

void LobbySettings::SaveLogon(int remember) {
    if (logonUserName.empty()) return;
    const std::optional<std::size_t> found = FindSavedLogon(productTitle, logonUserName);
    SavedLogon record;
    record.productTitle = std::string(FirstField(productTitle, kMaxLogonTextLength));
    record.userName = logonUserName;
    // With 2, a known logon keeps its own flag and a new one gets 1. Apart from 0 and 2, any
    // number means remember.
    if (remember == 2) {
        record.remember = found ? savedLogons[*found].remember : 1;
    } else {
        record.remember = remember == 0 ? 0 : 1;
    }
    // A logon that is not remembered leaves the password empty, so neither the list nor the
    // registry value receives it.
    if (record.remember) record.password = logonPassword;
    std::size_t index;
    if (found) {
        index = *found;
        // The old password is overwritten before the assignment, which may release its buffer.
        WipeText(savedLogons[index].password);
        savedLogons[index] = std::move(record);
    } else {
        index = savedLogons.size();
        AppendSavedLogon(std::move(record));
    }
    WriteLogonValue(index);
}

void LobbySettings::AppendSavedLogon(SavedLogon record) {
    savedLogons.push_back(std::move(record));
}

// Forgetting is written at once, and since the password is already wiped the new value ends at the
// flag. Turning the flag on changes memory only; a later SaveLogon or SaveLogons for the record
// stores it.
void LobbySettings::SetSavedLogonRemember(std::string_view userName, bool remember) {
    const std::optional<std::size_t> found = FindSavedLogon(productTitle, userName);
    if (!found) return;
    SavedLogon& logon = savedLogons[*found];
    logon.remember = remember ? 1 : 0;
    if (!remember) {
        WipeText(logon.password);
        WriteLogonValue(*found);
    }
}

void LobbySettings::SetLogonUserName(std::string_view userName) {
    logonUserName = LogonText(userName);
}

void LobbySettings::SetLogonPassword(std::string_view password) {
    // The old password goes before the new one is read, so the argument must not be a view into
    // logonPassword itself.
    WipeText(logonPassword);
    logonPassword = LogonText(password);
}

// Stricter than LoadServerSettings, which also takes host names. True means the text was accepted:
// serverAddress changes even when the key could not be opened or written.
bool LobbySettings::StoreServerAddress(std::string_view text) {
    if (text.empty() || !IsDottedIPv4(text)) return false;
    WithLobbyKey([&](RegistryKey* key) {
        if (key != nullptr && key->WriteString(kServerAddressValue, text)) written_ = true;
    });
    serverAddress = std::string(text);
    return true;
}

void LobbySettings::StoreBackupServers(const BackupServerListBody& addresses) {
    if (OpenLobbyKey() != 0) return;
    const std::string prefix = std::to_string(kBackupValueCode);
    // The old values are removed first, so a shorter new list leaves no earlier server behind.
    for (const std::string& name : key_->GetValueNames()) {
        if (StartsWith(name, prefix)) key_->DeleteValue(name);
    }
    const std::size_t count = std::min(addresses.size(), kMaxLobbyListCount);
    for (std::size_t i = 0; i < count; ++i) {
        // An entry that is refused leaves its number unused instead of moving the others up: with
        // entry 1 refused, entries 0 and 2 are stored as 0 and 2.
        if (!IsDottedIPv4(addresses[i])) continue;
        key_->WriteString(LobbyValueName(kBackupValueCode, static_cast<int>(i)), addresses[i]);
    }
    written_ = true;
    CloseLobbyKey();
}

void LobbySettings::SaveWindowBounds(const Rect& bounds) {
    windowBounds = bounds;
    WriteRectValue(bounds, kWindowValueCode, kLobbyValueNumber);
}

void LobbySettings::SaveAcceptPages(bool accept) {
    acceptPages = accept;
    WriteBoolValue(accept, kOptionValueCode, kAcceptPagesValueNumber);
}

std::uint32_t LobbySettings::ReadIconVersion(int iconId) {
    return ReadVersionValue(IconVersionValueName(iconId));
}

void LobbySettings::WriteIconVersion(int iconId, std::uint32_t version) {
    WriteVersionValue(IconVersionValueName(iconId), version);
}

std::uint32_t LobbySettings::ReadBannerVersion(int bannerId) {
    return ReadVersionValue(BannerVersionValueName(bannerId));
}

void LobbySettings::WriteBannerVersion(int bannerId, std::uint32_t version) {
    WriteVersionValue(BannerVersionValueName(bannerId), version);
}

void LobbySettings::WipeLogonPassword() { WipeText(logonPassword); }

// Records stay in the list with their remember flags but without passwords. A save after this
// would write them without a protected password, so any save that is wanted has to come first.
void LobbySettings::WipePasswords() {
    WipeLogonPassword();
    for (SavedLogon& logon : savedLogons) WipeText(logon.password);
}

}  // namespace pallow
