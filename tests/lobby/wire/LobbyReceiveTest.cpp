// What a client makes of the messages it receives: every code it takes decodes to its body, a
// message cut short or with a field that does not fit is refused and counted, and so is a code it
// never takes or a sender that may not send it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lobby/wire/LobbyMessages.h"
#include "support/LobbyMessageSamples.h"

namespace pallow {
namespace {

// The receiving client, to which the samples from the server are addressed.
constexpr NSpPlayerID kMe = 5;
// This must stay equal to the host's player id in SampleHostedGame, which is 7: a hosted game is
// taken from its own host, and a sender with another id is refused.
constexpr NSpPlayerID kOtherPlayer = 7;

// A message as the transport hands it over: the sender stamped into the header.
LobbyMessageBytes From(NSpPlayerID sender, LobbyMessageBytes message) {
    // LoadMessageHeader gives a copy, so the changed sender has to be stored back into the bytes.
    NSpMessageHeader header = LoadMessageHeader(message);
    header.from = sender;
    StoreMessageHeader(header, message);
    return message;
}

LobbyMessageBytes FromServer(LobbyMessageBytes message) {
    return From(kLobbyServerId, std::move(message));
}

// One of NetSprocket's own notices, its fields in this machine's order.
LobbyMessageBytes SystemMessage(std::int32_t code, std::initializer_list<std::int32_t> words,
                                std::size_t length) {
    // The buffer starts as zeros, so fields not covered by the words read as 0. The words are
    // copied one after another from the end of the header, with no check against the length: the
    // caller must pass a length of at least the header plus four bytes for each word.
    LobbyMessageBytes m(length, 0);
    NSpMessageHeader header;
    NSpClearMessageHeader(&header);
    header.what = code;
    header.messageLen = static_cast<std::uint32_t>(length);
    StoreMessageHeader(header, m);
    std::size_t at = kNSpMessageHeaderSize;
    for (std::int32_t word : words) {
        std::memcpy(m.data() + at, &word, sizeof word);
        at += sizeof word;
    }
    return m;
}

LobbyMessageBytes JoinDenied(std::string_view reason) {
    // The reason is a length byte followed by its characters, with no NUL needed. It must fit in
    // the field, since the copy goes by the reason's own size.
    LobbyMessageBytes m = SystemMessage(kNSpJoinDenied, {}, kNSpJoinDeniedLength);
    m[kNSpJoinDeniedReason] = static_cast<std::uint8_t>(reason.size());
    std::memcpy(m.data() + kNSpJoinDeniedReason + 1, reason.data(), reason.size());
    return m;
}

void PutU32BE(LobbyMessageBytes& m, std::size_t at, std::uint32_t value) {
    // The shifts run 24, 16, 8, 0, so the highest byte goes first: 17 is written as 00 00 00 11.
    // The bytes at..at+3 must already exist.
    for (int i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The message is taken by value, as in the two helpers below, so one valid sample can serve many
// cases without one case's damage reaching the next.
LobbyMessageBytes Patched(LobbyMessageBytes m, std::size_t at, std::uint8_t value) {
    m[at] = value;
    return m;
}

LobbyMessageBytes PatchedWord(LobbyMessageBytes m, std::size_t at, std::uint32_t value) {
    PutU32BE(m, at, value);
    return m;
}

LobbyMessageBytes Resized(LobbyMessageBytes m, std::size_t length) {
    // The header's messageLen keeps its old value; just the number of bytes handed over changes.
    // The decoder therefore has to go by the bytes it really has.
    m.resize(length);
    return m;
}

// A text message holding exactly these bytes after its header (no NUL added).
LobbyMessageBytes RawText(std::int32_t code, std::string_view bytes) {
    // The builder supplies a valid header and sender, and the resize then drops the NUL it wrote
    // for the empty text. The caller decides whether a NUL follows, which is how a text without
    // one, or one that is too long, can be made.
    LobbyMessageBytes m = FromServer(BuildLobbyTextMessage(code, kMe, ""));
    m.resize(kNSpMessageHeaderSize);
    m.insert(m.end(), bytes.begin(), bytes.end());
    return m;
}

// Sample bodies of every server message with a body.
ApplicationListBody SampleApplications() {
    // Two codes are counted, yet a value is set in the last of the 16 places. The decoded body
    // must equal this one, so the values have to travel whole and not just as far as the count.
    ApplicationListBody body;
    body.count = 2;
    body.codes[0] = MakeApplicationCode("ZZZZ");
    body.codes[1] = kPallowGameCode;
    body.values[15] = 77;
    return body;
}

// The second list holds places that start at 1, here in swapped order, so a decoder that ignored
// them and numbered the names itself would fail.
GameNameListBody SampleGameNames() { return {{"Pallow", "Other Game"}, {2, 1}}; }

MemberProfileBody SampleMemberProfile() {
    // All the numbers differ, so arrays or columns read in the wrong order would show. The byte 8E
    // in the notes must come back as it is at this stage; it is the lobby handler's stored record
    // that holds E9 instead.
    MemberProfileBody body;
    body.playerId = kOtherPlayer;
    body.ranks = {1, 2};
    body.points = {100, 200};
    body.wins = {3, 4};
    body.losses = {5, 6};
    body.email = "a@b.example";
    body.homePage = "http://b.example";
    body.notes = "hi \x8E";
    body.address = "10.1.2.3";
    return body;
}

// The four data bytes run to the end of the message, and no separate length for them is given
// here; the banner below is alike.
IconDataBody SampleIcon() { return {3, 9, {0xFF, 0xD8, 0xFF, 0xD9}}; }
BannerDataBody SampleBanner() {
    // Banner ids run from 32000 to 32010: the tests below refuse 31999 and 32011.
    return {32003, "http://b.example/ad", 4, {0xFF, 0xD8, 0xFF, 0xD9}};
}

// One message with the body it must decode to. Codes that carry nothing expect a default-made
// body.
struct Taken {
    const char* what;
    LobbyMessageBytes message;
    LobbyMessageBody body;
    std::size_t shortest;  // the shortest cut that still decodes (0: only the whole message)
};

// Builds the table anew for each of the two tests that walk it: one decodes the messages whole,
// the other cuts them at each length.
std::vector<Taken> EveryCodeAClientTakes() {
    const SignOnAcceptedBody accepted{{0, 2, 0x7C, 0x15, 127, 0, 0, 1}, 12, 3400, 0x81};
    // 32010 is the highest banner id that is accepted; the refusal cases start from the lowest,
    // 32000.
    const BannerInfoBody bannerInfo{32010, "http://b.example", 6};
    const IconListBody icons{{3, kPallowGameCode, 2}, {4, MakeApplicationCode("ZZZZ"), 1}};
    // The empty address in the middle must come back as an empty string in its place, so the third
    // does not move up.
    const BackupServerListBody backups{"10.0.0.2", "", "10.0.0.3"};
    // Ping and rank appear twice because the server and a player may both send them. Three rows
    // accept a shorter message. Player left needs no more than its id, so what follows may be
    // missing. Icon and banner data end in picture bytes of open length, so a cut within those
    // still decodes, with fewer bytes. Cutting into the part before them is refused.
    return {
        {"join approved", SystemMessage(kNSpJoinApproved, {}, kNSpJoinApprovedLength), {}, 0},
        {"join denied", JoinDenied("Alt Server: 10.0.0.9"), std::string("Alt Server: 10.0.0.9"), 0},
        {"player left", SystemMessage(kNSpPlayerLeft, {3, kOtherPlayer}, kNSpPlayerLeftLength),
         kOtherPlayer, kNSpPlayerLeftId + 4},
        {"game terminated", SystemMessage(kNSpGameTerminated, {}, kNSpGameTerminatedLength), {}, 0},
        {"error", SystemMessage(kNSpError, {kNSpTimeOutErr}, kNSpErrorLength), kNSpTimeOutErr, 0},
        {"added to group", SystemMessage(kNSpPlayerAddedToGroup, {-26, kMe}, kNSpGroupEventLength),
         GroupEventBody{-26, kMe}, 0},
        {"removed from group",
         SystemMessage(kNSpPlayerRemovedFromGroup, {-3, kOtherPlayer}, kNSpGroupEventLength),
         GroupEventBody{-3, kOtherPlayer}, 0},
        {"room chat", From(kOtherPlayer, BuildRoomChatMessage(-3, "<Bo> hi")),
         std::string("<Bo> hi"), 0},
        {"hosted game", From(kOtherPlayer, BuildHostedGameMessage(-3, SampleHostedGame())),
         SampleHostedGame(), 0},
        {"hosted game gone", From(kOtherPlayer, BuildHostedGameGoneMessage(-3)), {}, 0},
        {"ping from the server", FromServer(BuildPingMessage(kMe)), {}, 0},
        {"ping from a player", From(kOtherPlayer, BuildPingMessage(kMe)), {}, 0},
        {"pong", From(kOtherPlayer, BuildPongMessage(kMe)), {}, 0},
        {"admin text", FromServer(BuildLobbyTextMessage(kAdminTextMessage, kMe, "Be nice")),
         std::string("Be nice"), 0},
        {"sign-on accepted", FromServer(BuildSignOnAcceptedMessage(kMe, accepted)), accepted, 0},
        {"disconnect notice",
         FromServer(BuildLobbyTextMessage(kDisconnectNoticeMessage, kMe, "Bye")),
         std::string("Bye"), 0},
        {"alternate server", FromServer(BuildAlternateServerMessage(kMe)), {}, 0},
        {"choose a new password", FromServer(BuildChooseNewPasswordMessage(kMe)), {}, 0},
        {"player points", FromServer(BuildPlayerPointsMessage(kMe, 1234)), std::uint32_t{1234}, 0},
        {"broadcast", FromServer(BuildLobbyTextMessage(kBroadcastMessage, kMe, "News")),
         std::string("News"), 0},
        {"disconnect notice 2",
         FromServer(BuildLobbyTextMessage(kDisconnectNotice2Message, kMe, "Bye 2")),
         std::string("Bye 2"), 0},
        {"show banner", FromServer(BuildLobbyTextMessage(kShowBannerMessage, kMe, "")),
         std::string(), 0},
        {"hide banner", FromServer(BuildHideBannerMessage(kMe)), {}, 0},
        {"application list", FromServer(BuildApplicationListMessage(kMe, SampleApplications())),
         SampleApplications(), 0},
        {"ghost check", FromServer(BuildGhostCheckMessage(kMe)), {}, 0},
        {"new server address",
         FromServer(BuildLobbyTextMessage(kNewServerAddressMessage, kMe, "10.0.0.9")),
         std::string("10.0.0.9"), 0},
        {"banner info", FromServer(BuildBannerInfoMessage(kMe, bannerInfo)), bannerInfo, 0},
        {"own rank from the server", FromServer(BuildPlayerRankMessage(kMe, {4, 50})),
         PlayerRankBody{4, 50}, 0},
        {"a player's rank", From(kOtherPlayer, BuildPlayerRankMessage(-3, {0, 7})),
         PlayerRankBody{0, 7}, 0},
        {"icon list", FromServer(BuildIconListMessage(kMe, icons)), icons, 0},
        {"game name list", FromServer(BuildGameNameListMessage(kMe, SampleGameNames())),
         SampleGameNames(), 0},
        {"member profile", FromServer(BuildMemberProfileMessage(kMe, SampleMemberProfile())),
         SampleMemberProfile(), 0},
        {"guest profile", FromServer(BuildGuestProfileMessage(kMe, {kOtherPlayer, 0, "10.1.2.3"})),
         GuestProfileBody{kOtherPlayer, 0, "10.1.2.3"}, 0},
        {"private chat", From(kOtherPlayer, BuildPrivateChatMessage(kMe, "*Bo* psst")),
         std::string("*Bo* psst"), 0},
        {"page", From(kOtherPlayer, BuildPageMessage(kMe)), {}, 0},
        {"backup servers", FromServer(BuildBackupServerListMessage(kMe, backups)), backups, 0},
        {"room mask", FromServer(BuildRoomMaskMessage(kMe, 0x0F)), std::uint32_t{0x0F}, 0},
        {"icon data", FromServer(BuildIconDataMessage(kMe, SampleIcon())), SampleIcon(),
         lobby::kIconDataLengthBase},
        {"banner data", FromServer(BuildBannerDataMessage(kMe, SampleBanner())), SampleBanner(),
         lobby::kBannerDataLengthBase},
    };
}

TEST(LobbyReceiveTest, EveryCodeAClientTakesDecodesToItsBody) {
    // One set of counts serves the whole table, so the zero total at the end shows that no valid
    // message touched a counter.
    LobbyRefusalCounts counts;
    for (const Taken& t : EveryCodeAClientTakes()) {
        SCOPED_TRACE(t.what);
        const auto received = DecodeLobbyMessageAtClient(t.message, {}, counts);
        ASSERT_TRUE(received);
        // Code and sender are compared with the message's own header, which From has stamped or,
        // for system notices, SystemMessage has filled.
        EXPECT_EQ(received->code, LoadMessageHeader(t.message).what);
        EXPECT_EQ(received->from, LoadMessageHeader(t.message).from);
        EXPECT_TRUE(received->body == t.body);
    }
    EXPECT_EQ(counts.Total(), 0u);
}

TEST(LobbyReceiveTest, AMessageCutShortOfItsFormIsRefusedAndCountedWhereverTheCutFalls) {
    LobbyRefusalCounts counts;
    std::uint64_t refused = 0;
    for (const Taken& t : EveryCodeAClientTakes()) {
        SCOPED_TRACE(t.what);
        // A 0 in the table stands for the full size. The loop stops one short of that, so for
        // these rows each cut must be refused.
        const std::size_t shortest = t.shortest == 0 ? t.message.size() : t.shortest;
        for (std::size_t cut = 0; cut < t.message.size(); ++cut) {
            // The span is cut while the header inside it still gives the full messageLen, so a
            // decoder that trusted that field would read past the end. Cuts below 28 bytes lose
            // part of the header itself.
            const bool decodes =
                DecodeLobbyMessageAtClient(std::span(t.message).first(cut), {}, counts).has_value();
            EXPECT_EQ(decodes, cut >= shortest) << "cut to " << cut;
            if (!decodes) ++refused;
        }
    }
    // The two checks together show that each refused cut raised the malformed count once and no
    // other count at all.
    EXPECT_EQ(counts.malformed, refused);
    EXPECT_EQ(counts.Total(), refused);
}

TEST(LobbyReceiveTest, EveryFieldThatDoesNotFitItsMessageIsRefusedAndCounted) {
    using namespace lobby;
    // The samples from here on are valid. Each case below spoils one thing in a copy, so the
    // refusal has that one cause.
    const LobbyMessageBytes applications =
        FromServer(BuildApplicationListMessage(kMe, SampleApplications()));
    // Three entries are needed here: one case takes ten bytes off the end while the count still
    // says 3.
    const LobbyMessageBytes icons = FromServer(BuildIconListMessage(
        kMe, {{3, kPallowGameCode, 2}, {4, kPallowGameCode, 2}, {5, kPallowGameCode, 2}}));
    const LobbyMessageBytes names = FromServer(BuildGameNameListMessage(kMe, SampleGameNames()));
    // The places are four-byte words at the end of the message, so with two names they fill its
    // last 8 bytes. This is the offset of the first place, which holds 2. Writing 17 there goes
    // beyond 16, and writing 1 repeats the second name's place.
    const std::size_t namePlaces = names.size() - 8;
    const LobbyMessageBytes profile =
        FromServer(BuildMemberProfileMessage(kMe, SampleMemberProfile()));
    const LobbyMessageBytes guest =
        FromServer(BuildGuestProfileMessage(kMe, {kOtherPlayer, 0, "10.1.2.3"}));
    const LobbyMessageBytes backups =
        FromServer(BuildBackupServerListMessage(kMe, {"10.0.0.2", "10.0.0.3"}));
    const LobbyMessageBytes banner =
        FromServer(BuildBannerInfoMessage(kMe, {32000, "http://b.example", 1}));
    const LobbyMessageBytes bannerData = FromServer(BuildBannerDataMessage(kMe, SampleBanner()));
    const LobbyMessageBytes game =
        From(kOtherPlayer, BuildHostedGameMessage(-3, SampleHostedGame()));
    // The offsets of the record's fields count from the start of the record, so they are added to
    // this one.
    const std::size_t record = kHostedGame;

    const LobbyMessageBytes longMailMessage = [&] {
        LobbyMessageBytes m = profile;
        // The e-mail text grows to 256 characters in place of its 11.
        const std::size_t at = kProfileArrays + 4 * 2 * 4;
        // The e-mail follows four arrays of two four-byte numbers, 32 bytes. The 245 characters go
        // in front of its 11, which makes 256, one more than a text may have, and the NUL after it
        // stays in place.
        m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), 245, 'x');
        return m;
    }();

    struct Case {
        const char* what;
        LobbyMessageBytes message;
    };
    // Most counts are tried in two ways: 17 is above the limit of 16, while a small count claims
    // more than was sent. A profile count of 8 is within the limit but asks for 4 * 8 * 4 = 128
    // bytes of arrays where 32 were sent. The raw backup list gives its length 4 explicitly,
    // because the string would otherwise end at its first NUL. The two FF bytes for the computers
    // read as -1, since that field is signed.
    const Case cases[] = {
        {"application count 17", PatchedWord(applications, kApplicationCount, 17)},
        {"icon count 17", PatchedWord(icons, kIconCount, 17)},
        {"icon count beyond the message",
         PatchedWord(Resized(icons, icons.size() - 10), kIconCount, 3)},
        {"game name count 17", PatchedWord(names, kGameNameCount, 17)},
        {"game name count beyond the names", PatchedWord(names, kGameNameCount, 3)},
        {"a game name of 32 characters",
         [] {
             // The name is built at the allowed 31 characters and then gets one more in front,
             // leaving the NUL and the place after it as they were.
             LobbyMessageBytes m =
                 FromServer(BuildGameNameListMessage(kMe, {{std::string(31, 'n')}, {1}}));
             m.insert(m.begin() + kGameNames, 'n');
             return m;
         }()},
        {"a place beyond 16", PatchedWord(names, namePlaces, 17)},
        {"a place taken twice", PatchedWord(names, namePlaces, 1)},
        {"profile count 17", PatchedWord(profile, kProfileCount, 17)},
        {"profile arrays beyond the message", PatchedWord(profile, kProfileCount, 8)},
        {"an e-mail of 256 characters", longMailMessage},
        {"a profile without its last NUL", Resized(profile, profile.size() - 1)},
        {"a profile address of 16 characters",
         [&] {
             // The NUL is taken off, eight digits are added to the eight characters present, and
             // the NUL is put back. The longest dotted IPv4 address has 15 characters, so 16
             // cannot fit.
             LobbyMessageBytes m = profile;
             m.pop_back();
             m.insert(m.end(), 8, '9');  // "10.1.2.3" becomes "10.1.2.399999999"
             m.push_back(0);
             return m;
         }()},
        {"guest count 17", PatchedWord(guest, kProfileCount, 17)},
        {"a guest address without its NUL", Resized(guest, guest.size() - 1)},
        {"backup count 17", PatchedWord(backups, kBackupCount, 17)},
        {"backup count beyond the addresses", PatchedWord(backups, kBackupCount, 3)},
        {"a backup address of 16 characters",
         RawText(kBackupServerListMessage,
                 std::string("\0\0\0\x01", 4) + "1111111111111111" + std::string(1, '\0'))},
        {"banner id 31999", Patched(Patched(banner, kBannerId, 0x7C), kBannerId + 1, 0xFF)},
        {"banner id 32011", Patched(banner, kBannerId + 1, 0x0B)},
        {"a banner link without its NUL",
         [&] {
             LobbyMessageBytes m = banner;
             // The filling covers the whole link field up to the version. The search for the NUL
             // has to stop at the field's end and not go on into the version bytes.
             std::fill(m.begin() + kBannerLink, m.begin() + kBannerVersion, 'l');
             return m;
         }()},
        {"banner data with its id out of range", Patched(bannerData, kBannerId + 1, 0x20)},
        {"icon data shorter than its header",
         Resized(FromServer(BuildIconDataMessage(kMe, SampleIcon())), kIconDataLengthBase - 1)},
        {"a hosted game whose address is no IPv4 address",
         Patched(game, record + kRecordAddress, 'x')},
        {"a hosted game name of 32 characters", Patched(game, record + kRecordGameName, 32)},
        {"an application name running past its field", Patched(game, record + kRecordAppName, 32)},
        {"five humans", Patched(game, record + kRecordHumans + 1, 5)},
        {"minus one computer", Patched(Patched(game, record + kRecordComputers, 0xFF),
                                       record + kRecordComputers + 1, 0xFF)},
        {"a new server address of 16 characters",
         FromServer(BuildLobbyTextMessage(kNewServerAddressMessage, kMe, "1111111111111111"))},
        {"a notice without its NUL", RawText(kDisconnectNoticeMessage, "Bye")},
        {"a broadcast of 256 characters", RawText(kBroadcastMessage, std::string(256, 'b') + '\0')},
        {"a sign-on acceptance of 53 bytes",
         Resized(FromServer(BuildSignOnAcceptedMessage(kMe, {})), kSignOnAcceptedLength - 1)},
        {"a header of 27 bytes", Resized(FromServer(BuildPingMessage(kMe)), 27)},
        {"a join denial without its reason", Resized(JoinDenied("Full"), kNSpJoinDeniedLength - 1)},
        {"a group event of 35 bytes",
         Resized(SystemMessage(kNSpPlayerAddedToGroup, {-3, kMe}, kNSpGroupEventLength), 35)},
    };
    // The counts are shared by the cases and compared after each one, so a refusal that is not
    // counted, or is counted twice, fails under the label of the case that caused it.
    LobbyRefusalCounts counts;
    std::uint64_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeLobbyMessageAtClient(c.message, {}, counts));
        EXPECT_EQ(counts.malformed, ++expected);
    }
    // An equal total means that no case was put down to its code or its sender: these messages
    // have known codes and permitted senders, and just their form is wrong.
    EXPECT_EQ(counts.Total(), expected);
}

TEST(LobbyReceiveTest, CodesAClientNeverTakesAndSendersThatMayNotSendAreCountedApart) {
    LobbyRefusalCounts counts;
    // The server is the sender here, so the refusal can come from nothing but the code 518.
    const LobbyMessageBytes unused = FromServer(BuildLobbyTextMessage(518, kMe, "?"));
    // Keep-alive and new password are messages a client sends and does not take. Coming from
    // another player they still count as unknown codes, not as wrong senders, so the code is
    // judged first.
    const LobbyMessageBytes keepAliveCopy = From(kOtherPlayer, BuildKeepAliveMessage());
    const LobbyMessageBytes forgedPassword = From(kOtherPlayer, BuildNewPasswordMessage("pw"));
    EXPECT_FALSE(DecodeLobbyMessageAtClient(unused, {}, counts));
    EXPECT_FALSE(DecodeLobbyMessageAtClient(keepAliveCopy, {}, counts));
    EXPECT_FALSE(DecodeLobbyMessageAtClient(forgedPassword, {}, counts));
    EXPECT_EQ(counts.unknownCode, 3u);

    // The text is a well-formed address of 12 characters and the server may send this code, so the
    // sender is the one thing wrong.
    const LobbyMessageBytes forgedAddress =
        From(kOtherPlayer, BuildLobbyTextMessage(kNewServerAddressMessage, kMe, "203.0.113.66"));
    // The record names player 7 as its host and the sender is 8. The same record sent by 7 is
    // accepted in the table above, so a player cannot announce a game in another's name.
    const LobbyMessageBytes spoofedGame =
        From(kOtherPlayer + 1, BuildHostedGameMessage(-3, SampleHostedGame()));
    EXPECT_FALSE(DecodeLobbyMessageAtClient(forgedAddress, {}, counts));
    EXPECT_FALSE(DecodeLobbyMessageAtClient(spoofedGame, {}, counts));
    EXPECT_EQ(counts.sender, 2u);
    // The malformed count stays at zero because both messages have a valid form, which keeps
    // forged messages apart from damaged ones in the counts.
    EXPECT_EQ(counts.malformed, 0u);
}

}  // namespace
}  // namespace pallow
