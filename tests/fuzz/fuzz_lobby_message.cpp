// Any bytes as a received lobby message: the first byte picks a decoder (or the whole check a
// client makes, a join record, or the asynchronous handler with its state), the rest is the
// message from the start of its header. Decoded
// or refused, never read outside; what decodes stays within its limits.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "lobby/LobbyAsyncHandler.h"
#include "lobby/wire/LobbyMessages.h"

namespace {

using Bytes = std::span<const std::uint8_t>;
using namespace pallow;

// Traps instead of using assert, so the check also works in builds with NDEBUG, and the fuzzer
// sees a crash.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A refused message gives no text and passes; only text that was decoded is measured.
void CheckText(const std::optional<std::string>& text, std::size_t limit) {
    if (text) Check(text->size() <= limit);
}

// Shared by the client's whole check and the plain decoder, so a record has to keep the same
// limits by either way.
void CheckRecord(const HostedGameRecord& r) {
    Check(IsDottedIPv4(r.address) && r.gameName.size() <= kMaxGameNameLength &&
          r.applicationName.size() <= kMaxGameNameLength && r.humans >= 0 && r.humans <= 4 &&
          r.computers >= 0 && r.computers <= 4);
}

// The ranks and losses are parallel lists, so they must be equally long as well as within the
// limit.
void CheckProfile(const MemberProfileBody& p) {
    Check(p.ranks.size() <= kMaxLobbyListCount && p.ranks.size() == p.losses.size() &&
          p.email.size() <= kMaxProfileTextLength && p.notes.size() <= kMaxProfileTextLength &&
          p.address.size() <= kMaxDottedAddressLength);
}

// The remainder gives 0 to 23, and 21 to 23 fall to the default, the round trip: selector 45
// becomes 21. Where a decoder's result is dropped, the call only has to get through without a bad
// read or a crash.
void Decode(std::uint8_t selector, Bytes m) {
    switch (selector % 24) {
        case 0: {
            LobbyRefusalCounts counts;
            // The predicate accepts id 9 alone, so inputs can meet both of its answers.
            const auto received = DecodeLobbyMessageAtClient(
                m, [](NSpPlayerID id) { return id == 9; }, counts);
            // The counts start fresh for every input, so a refusal must show up as exactly one,
            // and an accepted message must not.
            Check(received.has_value() != (counts.Total() == 1));
            if (received) {
                if (auto* record = std::get_if<HostedGameRecord>(&received->body)) {
                    CheckRecord(*record);
                    // A game announced to a client must name the sender of the message as its
                    // host.
                    Check(record->hostId == received->from);
                }
            }
            break;
        }
        case 1:
            CheckText(DecodeLobbyTextMessage(m), kMaxLobbyTextLength);
            break;
        case 2:
            CheckText(DecodeNewServerAddressMessage(m), kMaxDottedAddressLength);
            break;
        case 3:
            if (auto record = DecodeHostedGameMessage(m)) CheckRecord(*record);
            break;
        case 4:
            DecodeSignOnAcceptedMessage(m);
            break;
        case 5:
            if (auto list = DecodeApplicationListMessage(m)) Check(list->count <= 16);
            break;
        case 6:
            if (auto info = DecodeBannerInfoMessage(m))
                Check(info->link.size() < kBannerLinkField && info->bannerId >= kFirstBannerId &&
                      info->bannerId <= kLastBannerId);
            break;
        case 7:
            if (auto icons = DecodeIconListMessage(m))
                Check(icons->size() <= 16 &&
                      lobby::kIconListLengthBase + 10 * icons->size() <= m.size());
            break;
        case 8:
            if (auto names = DecodeGameNameListMessage(m)) {
                // Each name has its place at the same index, so the two lists must match in
                // length.
                Check(names->names.size() <= 16 && names->names.size() == names->places.size());
                for (const std::string& name : names->names) Check(name.size() <= 31);
                for (std::uint32_t place : names->places) Check(place <= 16);
            }
            break;
        case 9:
            if (auto profile = DecodeMemberProfileMessage(m)) CheckProfile(*profile);
            break;
        case 10:
            if (auto guest = DecodeGuestProfileMessage(m))
                Check(guest->count <= 16 && guest->address.size() <= 15);
            break;
        case 11:
            if (auto backups = DecodeBackupServerListMessage(m)) {
                Check(backups->size() <= 16);
                for (const std::string& address : *backups) Check(address.size() <= 15);
            }
            break;
        case 12:
            if (auto icon = DecodeIconDataMessage(m))
                Check(icon->jpeg.size() + lobby::kIconDataLengthBase == m.size());
            break;
        case 13:
            if (auto banner = DecodeBannerDataMessage(m))
                Check(banner->jpeg.size() + lobby::kBannerDataLengthBase == m.size());
            break;
        case 14:
            if (auto report = DecodeTableReportMessage(m))
                Check(report->report.count >= 1 && report->report.count <= 4 &&
                      report->extra.size() <= m.size());
            break;
        case 15:
            DecodePlayerRankMessage(m);
            DecodePlayerPointsMessage(m);
            DecodeRoomMaskMessage(m);
            DecodeProfileRequestMessage(m);
            break;
        case 16:
            DecodeIconRequestMessage(m);
            DecodeBannerRequestMessage(m);
            DecodeHeaderOnlyMessage(m);
            break;
        case 17:
            CheckText(DecodeJoinDeniedReason(m), 255);
            DecodeNSpErrorCode(m);
            DecodePlayerLeftId(m);
            DecodeGroupEvent(m);
            break;
        case 18:
            DecodeLobbyJoinData(m);
            DecodeGameJoinData(m);
            break;
        case 19:
            // The four bytes read below must exist.
            if (m.size() >= 4) {
                // Maps two bytes to a code from 500 to 579: bytes 1 and 4 make 260, whose
                // remainder 20 gives 520. The sender ids below run from -1 to 10 in the same way.
                const std::int32_t code =
                    static_cast<std::int32_t>((std::uint32_t{m[0]} << 8 | m[1]) % 80 + 500);
                IsAllowedLobbySender(code, m, m[2] % 12 - 1, {});
                IsAllowedAtLobbyServer(code, m[3] % 12 - 1);
            }
            break;
        case 20:
            // A shorter message has no full header to load, and cutting the span behind the header
            // would be undefined.
            if (m.size() >= kNSpMessageHeaderSize) {
                // The handler's state carries over from one input to the next.
                static NetSprocket net;
                // The statics are built in this order because the rooms use net and the context
                // uses both. As they outlive the input, a failure may depend on earlier inputs.
                static LobbyRoomSet rooms(net);
                static LobbyAsyncContext context(net, rooms);
                // The context's address serves as the game reference. The same value goes into
                // lobbyGame and to the handler, so the two agree.
                const auto game = reinterpret_cast<NSpGameReference>(&context);
                context.lobbyGame = game;
                context.waitingForRoom = m[0] & 1;
                // Gives an index from -1 to 7. These first bytes steer the state and are also part
                // of the header the handler gets.
                rooms.SetCurrentIndex(static_cast<std::int16_t>(m[1] % 9) - 1);
                for (int i = 0; i < kLobbyRoomCount; ++i) rooms.SetRoomId(i, -2 - i);
                // Asks for the profile of the message's own sender, so that the request and the
                // message carry the same id.
                if (m[2] & 1) context.profile.Request(LoadMessageHeader(m).from);
                NSpMessage message(LoadMessageHeader(m), m.subspan(kNSpMessageHeaderSize));
                LobbyAsyncHandler(game, message, context);
                Check(context.groupEvents.Waiting() <= GroupEventRing::kCapacity);
                // Clears only on an odd byte, so events can pile up over several inputs and test
                // the ring's limit.
                if (m[3] & 1) context.groupEvents.Clear();
                const LobbyProfileRecord record = context.profile.Record();
                Check(record.email.size() <= kMaxProfileTextLength &&
                      record.notes.size() <= kMaxProfileTextLength &&
                      record.address.size() <= kMaxDottedAddressLength);
            }
            break;
        default: {
            // What decodes builds back to a message that decodes to the same body.
            if (auto record = DecodeHostedGameMessage(m))
                Check(DecodeHostedGameMessage(BuildHostedGameMessage(-3, *record)) == record);
            if (auto profile = DecodeMemberProfileMessage(m))
                Check(DecodeMemberProfileMessage(BuildMemberProfileMessage(5, *profile)) ==
                      profile);
            if (auto names = DecodeGameNameListMessage(m))
                Check(DecodeGameNameListMessage(BuildGameNameListMessage(5, *names)) == names);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte to read. A single byte is enough, and the decoder then
    // gets an empty message.
    if (size == 0) return 0;
    Decode(data[0], Bytes(data + 1, size - 1));
    return 0;
}
