/*
 * Turns hosted games, join request data and result entries into wire bytes and back. Each writer
 * has a reader that walks the same fields in the same order, so a change to one layout must be
 * made on both sides. The readers of hosted games and result entries do not stop at a bad field:
 * they fail the shared reader and still return what they filled in, so the caller must test the
 * reader before using the record. The join data decoders make that test themselves and return
 * nothing on failure.
 */
#include "lobby/wire/LobbyRecords.h"

#include <algorithm>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "lobby/wire/LobbyText.h"

namespace pallow {

using namespace lobby;

namespace {

void PutCode(ByteWriter& w, const ApplicationCode& code) { w.PutBytes(code); }

// When the reader gives no bytes the code stays all zero, so callers must go by r.ok() and not by
// the code itself.
ApplicationCode GetCode(ByteReader& r) {
    ApplicationCode code{};
    const std::span<const std::uint8_t> bytes = r.Bytes(code.size());
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), code.begin());
    return code;
}

// Written as four single bytes, so the version travels the same whatever the machine's byte order.
void PutVersion(ByteWriter& w, const NumVersion& v) {
    w.PutU8(v.majorRev);
    w.PutU8(v.minorAndBugRev);
    w.PutU8(v.stage);
    w.PutU8(v.nonRelRev);
}

NumVersion GetVersion(ByteReader& r) {
    NumVersion v{};
    v.majorRev = r.U8();
    v.minorAndBugRev = r.U8();
    v.stage = r.U8();
    v.nonRelRev = r.U8();
    return v;
}

// The join records open with the magic and a zero word.
void PutJoinDataStart(ByteWriter& w) {
    PutCode(w, kJoinDataMagic);
    w.PutU32BE(0);
}

// The word after the magic is stepped over without a look at its value; it only has to be there.
bool GetJoinDataStart(ByteReader& r) {
    const ApplicationCode magic = GetCode(r);
    r.Skip(kInt32Size);
    return r.ok() && magic == kJoinDataMagic;
}

// The bytes written, as the record's array.
template <std::size_t Size>
std::array<std::uint8_t, Size> RecordBytes(const ByteWriter& w) {
    // The writer must hold no more than Size bytes, or the copy runs past the array. If it holds
    // fewer, the rest stays zero.
    std::array<std::uint8_t, Size> bytes{};
    std::copy(w.bytes().begin(), w.bytes().end(), bytes.begin());
    return bytes;
}

bool IsSeatCount(std::int16_t count) {
    return count >= 0 && static_cast<std::size_t>(count) <= kMaxSeatCount;
}

}  // namespace

bool IsDottedIPv4(std::string_view text) {
    if (text.empty() || text.size() > kMaxDottedAddressLength) return false;
    int parts = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = at;
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++at;
        }
        const std::size_t digits = at - start;
        // No digits means an empty part, as in "1..2.3" or after a closing dot. A lone "0" is
        // valid but "01" is not, so an address has just one accepted spelling.
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[start] == '0'))
            return false;
        ++parts;
        if (at == text.size()) return parts == 4;
        // After the fourth number even a dot is refused, so "1.2.3.4.5" fails here.
        if (text[at] != '.' || parts == 4) return false;
        ++at;
    }
}

std::string SocketAddressText(const SocketAddressBytes& address) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) text += '.';
        text += std::to_string(address[kSocketAddressIPv4 + i]);
    }
    return text;
}

void PutHostedGameRecord(ByteWriter& w, const HostedGameRecord& record) {
    // The padding at the end is counted from here and not from zero, because the writer may
    // already hold bytes in front of the record.
    const std::size_t start = w.size();
    w.PutTerminatedString(record.address, kDottedAddressField);
    w.PutU16BE(record.port);
    w.PutI32BE(record.hostId);
    w.PutU8(record.joinable);
    w.PutU8(record.observable);
    w.PutU8(record.passwordRequired);
    w.PutPascalString(WindowsToMacRomanText(FirstField(record.gameName, kMaxGameNameLength)),
                      kHostedGameNameField);
    w.PutI16BE(record.humans);
    w.PutI16BE(record.computers);
    w.PutBytes(record.publicAddress);
    w.PutU32BE(0);  // the game reference
    w.PutU8(record.translated);
    w.PutU8(0);
    PutCode(w, record.applicationCode);
    // Goes out byte for byte, unlike the game name above, which is converted to Mac Roman.
    w.PutPascalString(FirstField(record.applicationName, kMaxGameNameLength), kHostedAppNameField);
    w.PadTo(start + kHostedGameRecordSize);
}

HostedGameRecord GetHostedGameRecord(ByteReader& r) {
    HostedGameRecord record;
    record.address = r.TerminatedString(kDottedAddressField);
    if (!IsDottedIPv4(record.address)) r.Fail();
    record.port = r.U16BE();
    record.hostId = r.I32BE();
    record.joinable = r.U8();
    record.observable = r.U8();
    record.passwordRequired = r.U8();
    // The names become terminated strings here: each ends at its first NUL.
    const std::string gameName = r.PascalString(kHostedGameNameField, Overlong::Fail);
    // Tests the length as sent, before the cut at a NUL, so an overlong name is refused even if
    // its first NUL comes early.
    if (gameName.size() > kMaxGameNameLength) r.Fail();
    record.gameName = MacRomanToWindowsText(FirstField(gameName, kMaxGameNameLength));
    record.humans = r.I16BE();
    record.computers = r.I16BE();
    // Zero is a valid count, so a game without computer players passes.
    if (!IsSeatCount(record.humans) || !IsSeatCount(record.computers)) r.Fail();
    const std::span<const std::uint8_t> publicAddress = r.Bytes(kSocketAddressSize);
    if (!publicAddress.empty())
        std::copy(publicAddress.begin(), publicAddress.end(), record.publicAddress.begin());
    r.Skip(kInt32Size);  // the host's own game reference, nothing to this machine
    record.translated = r.U8();
    r.Skip(1);
    record.applicationCode = GetCode(r);
    record.applicationName = std::string(
        FirstField(r.PascalString(kHostedAppNameField, Overlong::Fail), kMaxGameNameLength));
    return record;
}

std::array<std::uint8_t, kLobbyJoinDataSize> BuildLobbyJoinData(const LobbyJoinData& data) {
    ByteWriter w(kLobbyJoinDataSize);
    PutJoinDataStart(w);
    PutCode(w, data.gameCode);
    PutVersion(w, data.protocolVersion);
    PutVersion(w, data.programVersion);
    // Both words are fixed at 1, and DecodeLobbyJoinData does not read them.
    w.PutU32BE(1);
    w.PutU32BE(1);
    return RecordBytes<kLobbyJoinDataSize>(w);
}

std::optional<LobbyJoinData> DecodeLobbyJoinData(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    if (!GetJoinDataStart(r)) return std::nullopt;
    LobbyJoinData join;
    join.gameCode = GetCode(r);
    join.protocolVersion = GetVersion(r);
    join.programVersion = GetVersion(r);
    // Moves over the words that are not decoded to the record's end, so data that stops short of
    // it is refused. Bytes after the record are ignored.
    r.Seek(kLobbyJoinDataSize);
    if (!r.ok()) return std::nullopt;
    return join;
}

std::array<std::uint8_t, kGameJoinDataSize> BuildGameJoinData(const GameJoinData& data) {
    ByteWriter w(kGameJoinDataSize);
    PutJoinDataStart(w);
    PutVersion(w, data.programVersion);
    w.PutU32BE(1);
    return RecordBytes<kGameJoinDataSize>(w);
}

std::optional<GameJoinData> DecodeGameJoinData(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    if (!GetJoinDataStart(r)) return std::nullopt;
    GameJoinData join;
    join.programVersion = GetVersion(r);
    // The closing word is not read, but the data must be long enough to hold it.
    r.Seek(kGameJoinDataSize);
    if (!r.ok()) return std::nullopt;
    return join;
}

// A count of -1 gives 0 and a count of 9 gives 4, so the result can bound a loop over the entries.
std::size_t ReportedEntryCount(const GameResultReport& report) {
    return static_cast<std::size_t>(std::clamp(report.count, 0, kGameResultEntries));
}

void PutGameResultEntry(ByteWriter& w, const GameResultEntry& entry) {
    // A name that fills its array without a NUL is taken whole; the search does not run past the
    // array.
    const auto end = std::find(entry.name.begin(), entry.name.end(), '\0');
    const std::string name(entry.name.begin(), end);
    w.PutTerminatedString(WindowsToMacRomanText(name), kGameResultNameSize);
    w.PutI32BE(entry.score);
    w.PutU8(entry.isHuman);
    // The reserved byte and the three words go out as 0 whatever the entry holds.
    w.PutZeros(1 + 3 * kInt32Size);
}

GameResultEntry GetGameResultEntry(ByteReader& r) {
    GameResultEntry entry;
    const std::span<const std::uint8_t> field = r.Bytes(kGameResultNameSize);
    const auto nul = std::find(field.begin(), field.end(), 0);
    if (nul == field.end()) r.Fail();
    const std::string name = MacRomanToWindowsText(std::string(field.begin(), nul));
    // The entry's array starts zeroed, so the places after the copied name remain NUL.
    std::copy(name.begin(), name.end(), entry.name.begin());
    entry.score = r.I32BE();
    entry.isHuman = r.U8();
    if (entry.isHuman > 1) r.Fail();
    // Kept as received, while the three words after it are skipped and stay 0 in the entry. A
    // nonzero byte does not fail the reader, but it does count when entries are compared.
    entry.reserved = r.U8();
    r.Skip(3 * kInt32Size);
    return entry;
}

}  // namespace pallow
