/*
 * Checks the four-row table of network players: how rows map to seats, how they are removed, what
 * is answered for rows not in use, and who decides a seat. The table, the count of rows in use,
 * the local row and the game reference are global, so the fixture resets them before and after
 * each test. Seat fills rows and sets the count and the local row; StartGame then makes the
 * program look like a host or a joiner, and without it the tests run as solo play. Where stored
 * contents matter, tests read gNetPlayers directly, because the getters hide rows beyond the
 * count.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "prefs/PersonaPuppet.h"

namespace pallow {
namespace {

class NetPlayersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetNetGameState();
        // The puppet name has to be a known one, because rows not in use answer with it.
        SetPersonaPuppet("plaPersona.dll");
        ResetNetPlayerTable();
    }
    void TearDown() override {
        ResetNetGameState();
        SetPersonaPuppet("");
        ResetNetPlayerTable();
    }

    // Rows 0..count-1 in use with ids 1, 2, ...; skill 0 (human) unless given.
    static void Seat(int count, int local, std::initializer_list<std::uint8_t> skills = {}) {
        // Ids may be written while the count is still zero, since the setters take any of the four
        // rows, in use or not.
        for (int row = 0; row < count; ++row) SetNetPlayerId(row, row + 1);
        int row = 0;
        // Rows past the end of the list keep the skill they had, so a test that seats players
        // twice has to reset the table if old skills would matter.
        for (std::uint8_t skill : skills) SetNetPlayerSkill(row++, skill);
        gNetPlayerCount = static_cast<std::int16_t>(count);
        gLocalNetPlayer = static_cast<std::int16_t>(local);
    }

    static void StartGame(bool host) {
        // The reference is just a non-null address that makes a game seem to be open. It must
        // never reach a call that would use it as a game.
        gNetGame = reinterpret_cast<NSpGameReference>(&gameToken);
        gNetHost = host ? 1 : 0;
    }

    static inline char gameToken = 0;
};

TEST_F(NetPlayersTest, SeatsMapToRowsForEveryCountAndLocalRow) {
    struct Case {
        int count, local;
        int rowOfSeat[4];  // seats 1..4
    };
    // Seat 1 is the local row and each further seat is the next row, wrapping at four whatever the
    // count: row = (local + seat - 1) mod 4, or -1 if that row is not in use. With 3 players and
    // local row 2, seat 1 is row 2, seat 2 would be row 3 and is empty, and seats 3 and 4 are rows
    // 0 and 1.
    const Case cases[] = {
        {1, 0, {0, -1, -1, -1}}, {1, 1, {-1, -1, -1, 0}}, {1, 2, {-1, -1, 0, -1}},
        {1, 3, {-1, 0, -1, -1}}, {2, 0, {0, 1, -1, -1}},  {2, 1, {1, -1, -1, 0}},
        {2, 2, {-1, -1, 0, 1}},  {2, 3, {-1, 0, 1, -1}},  {3, 0, {0, 1, 2, -1}},
        {3, 1, {1, 2, -1, 0}},   {3, 2, {2, -1, 0, 1}},   {3, 3, {-1, 0, 1, 2}},
        {4, 0, {0, 1, 2, 3}},    {4, 1, {1, 2, 3, 0}},    {4, 2, {2, 3, 0, 1}},
        {4, 3, {3, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        Seat(c.count, c.local);
        for (int seat = 1; seat <= 4; ++seat) {
            const int row = c.rowOfSeat[seat - 1];
            EXPECT_EQ(SeatToNetPlayerIndex(seat), row)
                << c.count << " players, local row " << c.local << ", seat " << seat;
            // The way back is checked only for occupied seats, as an empty one has no row to start
            // from.
            if (row != -1) {
                EXPECT_EQ(NetPlayerIndexToSeat(row), seat);
            }
        }
        // Seat 0 is treated as seat 1, the local player, and not as out of range.
        EXPECT_EQ(SeatToNetPlayerIndex(0), SeatToNetPlayerIndex(1));
    }
}

TEST_F(NetPlayersTest, RowsOfFourPlayersSitClockwiseFromTheLocalOne) {
    Seat(4, 2);
    // The inverse rule is seat = (row - local) mod 4 + 1: for row 0 and local row 2 that is 2 + 1
    // = 3.
    const int seatOfRow[4] = {3, 4, 1, 2};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(NetPlayerIndexToSeat(row), seatOfRow[row]);
}

TEST_F(NetPlayersTest, SeatsAndRowsOutsideTheTableMapToMinusOne) {
    Seat(4, 1);
    // Seat 0 is left out because it answers like seat 1.
    for (int seat : {-1, 5, 255}) EXPECT_EQ(SeatToNetPlayerIndex(seat), -1) << seat;
    for (int row : {-1, 4, 100}) EXPECT_EQ(NetPlayerIndexToSeat(row), -1) << row;
    // A failed id lookup gives -1, which can be passed straight on and comes out as -1 again.
    EXPECT_EQ(NetPlayerIndexToSeat(NetPlayerIndexOfId(99)), -1);  // an unknown id
}

TEST_F(NetPlayersTest, RemovingARowMovesTheLaterRowsAndTheLocalRowDown) {
    // Ids 1 to 4 sit in rows 0 to 3 and the local player is id 4. Taking out row 1 moves ids 3 and
    // 4 down, so the local row must drop from 3 to 2 to keep naming id 4.
    Seat(4, 3);
    RemoveNetPlayer(1);
    EXPECT_EQ(gNetPlayerCount, 3);
    EXPECT_EQ(gLocalNetPlayer, 2);
    const std::int32_t ids[4] = {1, 3, 4, 4};  // row 3 keeps its old contents
    for (int row = 0; row < 4; ++row) EXPECT_EQ(gNetPlayers[row].id, ids[row]) << row;

    // Ids 3 and 4 now fill rows 0 and 1, and the local row drops to 1, still on id 4.
    RemoveNetPlayerById(1);  // the host's row, before the local one
    EXPECT_EQ(gNetPlayerCount, 2);
    EXPECT_EQ(gLocalNetPlayer, 1);
    EXPECT_EQ(GetNetPlayerId(0), 3);
    EXPECT_EQ(GetNetPlayerId(1), 4);
}

TEST_F(NetPlayersTest, RemovingARowAfterTheLocalOneOrTheLocalOneItselfKeepsTheLocalRow) {
    Seat(3, 1);
    // The removed row lies behind the local one, so only the count changes.
    RemoveNetPlayer(2);
    EXPECT_EQ(gNetPlayerCount, 2);
    EXPECT_EQ(gLocalNetPlayer, 1);

    // The local player's own row: the next row moves into it, and the local index stays.
    Seat(4, 2);
    RemoveNetPlayer(2);
    EXPECT_EQ(gNetPlayerCount, 3);
    EXPECT_EQ(gLocalNetPlayer, 2);
    // Id 4 shows twice because row 3 is stale; with a count of 3 it is no longer in use.
    const std::int32_t ids[4] = {1, 2, 4, 4};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(gNetPlayers[row].id, ids[row]) << row;
}

TEST_F(NetPlayersTest, RemovingARowNotInUseChangesNothing) {
    Seat(2, 1);
    // Rows 2 and 3 are inside the table but beyond the count of 2, so the limit for a removal is
    // the count and not the table size.
    for (int row : {-1, 2, 3, 4}) RemoveNetPlayer(row);
    RemoveNetPlayerById(7);
    EXPECT_EQ(gNetPlayerCount, 2);
    EXPECT_EQ(gLocalNetPlayer, 1);
    EXPECT_EQ(GetNetPlayerId(0), 1);
    EXPECT_EQ(GetNetPlayerId(1), 2);

    ResetNetPlayerTable();  // an empty table never gets a negative count
    RemoveNetPlayer(0);
    EXPECT_EQ(gNetPlayerCount, 0);
}

TEST_F(NetPlayersTest, AComputerPlayerIsAlwaysReady) {
    Seat(3, 0);
    // Any skill other than 0 makes the row a computer, and its readiness then follows from the
    // skill: clearing the flag two lines below has no visible effect.
    SetNetPlayerSkill(1, 3);
    EXPECT_EQ(GetNetPlayerReady(1), 1);
    SetNetPlayerReady(1, 0);
    EXPECT_EQ(GetNetPlayerReady(1), 1);

    SetNetPlayerReady(2, 1);  // a human follows the flag
    EXPECT_EQ(GetNetPlayerReady(2), 1);
    SetNetPlayerReady(2, 0);
    EXPECT_EQ(GetNetPlayerReady(2), 0);

    // Everyone is made ready first, so that clearing the flags has something to change for the
    // humans in rows 0 and 2.
    SetAllNetPlayersReady();
    ClearHumanReadyFlags();
    EXPECT_EQ(GetNetPlayerReady(0), 0);
    EXPECT_EQ(GetNetPlayerReady(1), 1);
    EXPECT_EQ(GetNetPlayerReady(2), 0);
    EXPECT_EQ(CountHumanNetPlayers(), 2);
}

TEST_F(NetPlayersTest, OnlyANewGenderOrPuppetAsksForTheCustomPicturesAgain) {
    Seat(2, 0);
    SetNetPlayerGender(1, 2);
    SetNetPlayerPuppet(1, "ZK Wanda");
    SetNetPlayerPuppetMissing(1, 1);
    // The request flag is set last, because storing a new gender or puppet clears it.
    SetNetPlayerZKRequested(1, 1);

    // Repeating the stored values is no change, so the request already made still counts and the
    // pictures are not asked for twice.
    SetNetPlayerGender(1, 2);
    SetNetPlayerPuppet(1, "ZK Wanda");
    EXPECT_EQ(gNetPlayers[1].zkRequested, 1);
    EXPECT_TRUE(IsZKPuppetRequestDone(1));

    // Going from 2 to 1 is a real change: the pictures asked for belonged to the old look, so the
    // request is open again.
    SetNetPlayerGender(1, 1);
    EXPECT_EQ(gNetPlayers[1].zkRequested, 0);
    EXPECT_FALSE(IsZKPuppetRequestDone(1));

    SetNetPlayerZKRequested(1, 1);
    SetNetPlayerPuppet(1, "ZK Walter");
    EXPECT_EQ(gNetPlayers[1].zkRequested, 0);
    EXPECT_EQ(GetNetPlayerPuppet(1), "ZK Walter");

    // The request counts as done in two ways, by having been made or by the puppet not being
    // missing. Here the flag is 0 and only the second applies.
    SetNetPlayerPuppetMissing(1, 0);  // installed here: nothing to fetch
    EXPECT_TRUE(IsZKPuppetRequestDone(1));
}

TEST_F(NetPlayersTest, PuppetNamesAreComparedAsStored) {
    Seat(1, 0);
    // The names differ only after character 32, where the field ends. Comparing the uncut name
    // with the stored one would find a difference at each update and clear the request flag again
    // and again.
    const std::string first = std::string(32, 'p') + "-one";
    const std::string second = std::string(32, 'p') + "-two";
    SetNetPlayerPuppet(0, first);
    SetNetPlayerZKRequested(0, 1);
    SetNetPlayerPuppet(0, second);  // the same 32 characters are stored
    EXPECT_EQ(gNetPlayers[0].zkRequested, 1);
    EXPECT_EQ(GetNetPlayerPuppet(0), std::string(32, 'p'));
}

TEST_F(NetPlayersTest, TextsAreCutToTheirFieldsAndStayTerminated) {
    Seat(1, 0);
    // The initials are set before the overlong name, so that a name running past its field would
    // show up in them.
    SetNetPlayerInitials(0, "AB");
    SetNetPlayerName(0, std::string(100, 'n'));
    EXPECT_EQ(GetNetPlayerName(0), std::string(63, 'n'));
    EXPECT_EQ(gNetPlayers[0].name.back(), '\0');
    EXPECT_EQ(GetNetPlayerInitials(0), "AB");  // the next field is untouched

    SetNetPlayerInitials(0, std::string(40, 'i'));
    EXPECT_EQ(GetNetPlayerInitials(0), std::string(15, 'i'));

    SetNetPlayerName(0, "Al");  // nothing of the longer name is left behind
    EXPECT_EQ(GetNetPlayerName(0), "Al");
    // Index 10 lies well past the end of "Al", so the rest of the field must be zeroed, not just
    // ended after two characters.
    EXPECT_EQ(gNetPlayers[0].name[10], '\0');

    // This record has no terminator in any text. Storing it has to put one in, or reading a text
    // would run on into the next field: 63, 15 and 32 characters remain.
    NetPlayerInfo full;
    full.name.fill('x');
    full.initials.fill('y');
    full.puppet.fill('z');
    SetNetPlayerInfo(0, full);
    EXPECT_EQ(GetNetPlayerName(0), std::string(63, 'x'));
    EXPECT_EQ(GetNetPlayerInitials(0), std::string(15, 'y'));
    EXPECT_EQ(GetNetPlayerPuppet(0), std::string(32, 'z'));
}

TEST_F(NetPlayersTest, AFreshRowTakesTheDefaultsAndThePersonaPuppet) {
    SetPersonaPuppet(std::string(40, 'q'));
    // No rows are in use here, yet row 2 is filled in, so the row can be prepared before the count
    // includes it.
    InitNetPlayer(2);
    const NetPlayerInfo& row = gNetPlayers[2];
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(NetPlayerText(row.name), kDefaultNetPlayerName);
    EXPECT_EQ(NetPlayerText(row.initials), kDefaultNetPlayerInitials);
    EXPECT_EQ(row.gender, 3);
    EXPECT_EQ(NetPlayerText(row.puppet), std::string(32, 'q'));
    EXPECT_EQ(row.contentIds, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(row.skill, 0);
    EXPECT_EQ(row.style, 2);
    EXPECT_EQ(row.rating, 0);
    EXPECT_EQ(row.ready, 0);
    EXPECT_EQ(row.puppetMissing, 0);
    EXPECT_EQ(row.zkRequested, 0);
}

TEST_F(NetPlayersTest, RowsNotInUseAnswerWithTheDefaults) {
    Seat(2, 0, {0, 4});
    SetNetPlayerName(2, "Left over");  // written beyond the rows in use: stored, not answered
    SetNetPlayerSkill(2, 2);
    SetNetPlayerPuppetMissing(2, 1);
    // Row 2 holds written values, row 3 does not, and the rest lie outside the table; callers must
    // not be able to tell them apart.
    for (int row : {2, 3, -1, 4, 50}) {
        EXPECT_EQ(GetNetPlayerId(row), 0) << row;
        EXPECT_EQ(GetNetPlayerName(row), kDefaultNetPlayerName) << row;
        EXPECT_EQ(GetNetPlayerInitials(row), kDefaultNetPlayerInitials) << row;
        EXPECT_EQ(GetNetPlayerPuppet(row), "plaPersona.dll") << row;
        EXPECT_EQ(GetNetPlayerSkill(row), 0) << row;
        EXPECT_EQ(GetNetPlayerStyle(row), 2) << row;
        EXPECT_EQ(GetNetPlayerRating(row), 0) << row;
        EXPECT_EQ(GetNetPlayerReady(row), 0) << row;
        // The answer for a row not in use is 1, although a fresh row stores 3.
        EXPECT_EQ(GetNetPlayerGender(row), 1) << row;
        EXPECT_EQ(GetNetPlayerPuppetId(row, 0), -1) << row;
        // Row 2 is marked as missing its puppet, yet nothing is to be fetched for a row not in
        // use.
        EXPECT_TRUE(IsZKPuppetRequestDone(row)) << row;
    }
    EXPECT_EQ(GetNetPlayerSkill(1), 4);
    // A row has three content ids, so 2 is the last valid view.
    EXPECT_EQ(GetNetPlayerPuppetId(1, 3), -1);  // no such view

    NetPlayerInfo info;  // the whole record is copied for any of the four rows
    EXPECT_TRUE(GetNetPlayerInfo(2, info));
    EXPECT_EQ(NetPlayerText(info.name), "Left over");
    EXPECT_FALSE(GetNetPlayerInfo(4, info));
    EXPECT_FALSE(GetNetPlayerInfo(-1, info));
}

TEST_F(NetPlayersTest, UpdatesOutsideTheTableAreIgnored) {
    const auto before = gNetPlayers;
    for (int row : {-1, 4}) {
        SetNetPlayerId(row, 9);
        SetNetPlayerName(row, "x");
        SetNetPlayerSkill(row, 3);
        SetNetPlayerPuppetId(row, 0, 5);
        SetNetPlayerInfo(row, NetPlayerInfo{});
        InitNetPlayer(row);
        ClearNetPlayerPuppet(row);
    }
    // Row 0 is valid here, so it is the view that must be refused: 3 and -1 lie just outside 0 to
    // 2.
    SetNetPlayerPuppetId(0, 3, 5);
    SetNetPlayerPuppetId(0, -1, 5);
    EXPECT_EQ(gNetPlayers, before);
}

TEST_F(NetPlayersTest, IdsAreFoundOnlyAmongTheRowsInUse) {
    Seat(4, 0);
    EXPECT_EQ(FindNetPlayerById(3), 2);
    EXPECT_EQ(NetPlayerIndexOfId(-2), -1);
    // Lowering the count leaves id 3 stored in row 2, but the search must stop at the rows in use.
    gNetPlayerCount = 2;
    EXPECT_EQ(FindNetPlayerById(3), -1);
    EXPECT_EQ(NetPlayerIndexOfId(2), 1);
}

TEST_F(NetPlayersTest, ClearingPuppetsResetsTheLookOfEveryRow) {
    Seat(2, 0);
    for (int row = 0; row < 4; ++row) {
        SetNetPlayerGender(row, 2);
        SetNetPlayerPuppet(row, "ZK Mo");
        SetNetPlayerPuppetMissing(row, 1);
        SetNetPlayerZKRequested(row, 1);
    }
    // Clearing covers all four rows though only two are in use. The puppet becomes empty here,
    // while InitNetPlayer would put in the persona's.
    ClearNetPlayerPuppets();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(gNetPlayers[row].gender, 3) << row;
        EXPECT_EQ(NetPlayerText(gNetPlayers[row].puppet), "") << row;
        EXPECT_EQ(gNetPlayers[row].puppetMissing, 0) << row;
        EXPECT_EQ(gNetPlayers[row].zkRequested, 0) << row;
    }
}

TEST_F(NetPlayersTest, SoloPlayDecidesEverySeatHereWithComputersInSeatsTwoToFour) {
    // Neither Seat nor StartGame has run, so seats are judged without any rows: seat 1 is the
    // human, the others are computers, and all four are decided on this machine.
    EXPECT_EQ(gNetPlayerCount, 0);
    EXPECT_FALSE(IsNetworkHost());
    EXPECT_FALSE(IsNetworkJoiner());
    EXPECT_TRUE(IsSoloOrHost());
    EXPECT_FALSE(IsComputerSeat(1));
    for (int seat = 2; seat <= 4; ++seat) EXPECT_TRUE(IsComputerSeat(seat)) << seat;
    for (int seat = 1; seat <= 4; ++seat) EXPECT_TRUE(IsLocalSeat(seat)) << seat;
    EXPECT_FALSE(IsComputerSeat(0));
    EXPECT_FALSE(IsComputerSeat(5));
}

TEST_F(NetPlayersTest, WhoDecidesASeatInANetworkGame) {
    // Row 0 the host, row 1 a human who joined, row 2 a computer; the fourth seat is empty.
    struct Case {
        bool host;
        int local;
        bool computer[4];  // seats 1..4
        bool local_[4];
    };
    // The expected seats follow from the mapping by local row. For the host, seat 3 is row 2, the
    // computer; for the joiner in row 1, seat 2 is row 2 and seat 4 is row 0. The host decides its
    // own seat and the computer's, the joiner only its own, and an empty seat is neither a
    // computer's nor local.
    const Case cases[] = {
        // Host: seat 2 the joiner, seat 3 the computer, seat 4 empty.
        {true, 0, {false, false, true, false}, {true, false, true, false}},
        // Joiner: seat 2 the computer, seat 3 empty, seat 4 the host.
        {false, 1, {false, true, false, false}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        ResetNetPlayerTable();
        Seat(3, c.local, {0, 0, 3});
        StartGame(c.host);
        EXPECT_EQ(IsNetworkHost(), c.host);
        EXPECT_EQ(IsNetworkJoiner(), !c.host);
        EXPECT_EQ(IsSoloOrHost(), c.host);
        for (int seat = 1; seat <= 4; ++seat) {
            EXPECT_EQ(IsComputerSeat(seat), c.computer[seat - 1])
                << "host " << c.host << " seat " << seat;
            EXPECT_EQ(IsLocalSeat(seat), c.local_[seat - 1])
                << "host " << c.host << " seat " << seat;
        }
    }
}

TEST_F(NetPlayersTest, CheckNetPlayerIndexAcceptsZeroUpToTheLimit) {
    // The limit itself is excluded, so a limit of 0 accepts no index at all.
    EXPECT_TRUE(CheckNetPlayerIndex(0, 1));
    EXPECT_TRUE(CheckNetPlayerIndex(3, 4));
    EXPECT_FALSE(CheckNetPlayerIndex(4, 4));
    EXPECT_FALSE(CheckNetPlayerIndex(-1, 4));
    EXPECT_FALSE(CheckNetPlayerIndex(0, 0));
}

}  // namespace
}  // namespace pallow
