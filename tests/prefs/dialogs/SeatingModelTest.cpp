/*
 * Drives the seating dialog's model through its Solo, Host and Guest forms without a window or a
 * network. A test builds a SeatingInput, calls FormShow, makes choices with calls such as
 * NameChange and SkillChange, then calls OkButtonClick, which asks its questions through
 * DialogMessages and acts through SeatingPorts. Most ports write to one log, so the order of their
 * effects is checked too. The model's indexes 0 to 2 are seats 2 to 4: Left, Across and Right.
 * Skills, styles, the game phase and the player table are shared state that SetUp puts back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "common/TextCodec.h"
#include "prefs/dialogs/SeatingModel.h"
#include "rules/GameState.h"

namespace pallow {
namespace {

using testing::RecordingGreetings;
using testing::RecordingMessages;

// The tests choose puppets by their place in this order, so adding or moving one shifts the entry
// numbers used below.
const std::vector<InstalledPuppet> kPuppets = {
    {"plaFarmer_Bert.dll", "Farmer Bert"},
    {"plaGranny_Mabel.dll", "Granny Mabel"},
    {"plaJuno_Bell.dll", "Juno Bell"},
};

// The name is converted because the player table keeps its text in Windows-1252, while the lists
// show UTF-8. The row starts out ready, so that a commit which clears the flag can be noticed.
NetPlayerInfo Human(std::int32_t id, const std::string& name, const std::string& puppet) {
    NetPlayerInfo info;
    info.id = id;
    CopyNetPlayerText(Utf8ToWindows1252(name), info.name);
    CopyNetPlayerText(puppet, info.puppet);
    info.ready = 1;
    return info;
}

// A computer's id is its seat number negated, so the one in seat 3 has id -3. The name is the same
// for each of them, which tells a name taken from the row from one taken from the puppet list.
NetPlayerInfo Computer(Seat seat, const std::string& file, std::uint8_t skill, std::uint8_t style) {
    NetPlayerInfo info;
    info.id = -seat;
    CopyNetPlayerText(file, info.puppet);
    CopyNetPlayerText("Computer", info.name);
    info.skill = skill;
    info.style = style;
    info.ready = 1;
    return info;
}

std::vector<std::string> Texts(const SeatControls& seat) {
    std::vector<std::string> texts;
    for (const SeatEntry& entry : seat.entries) texts.push_back(entry.text);
    return texts;
}

class SeatingModelTest : public ::testing::Test {
  protected:
    // Some tests also call this between the cases of a loop, to begin each case with an empty log
    // and the starting skills and styles. It leaves the recorded messages and greetings alone.
    void SetUp() override {
        ResetGameState();
        ResetNetPlayerTable();
        log.clear();
        // The arrays are indexed by seat number, hence their five elements. Each seat gets values
        // of its own, so that a mix-up of seats shows.
        for (Seat s = 2; s <= 4; ++s) {
            skills[s] = s;                                 // 2, 3, 4
            styles[s] = static_cast<std::uint8_t>(s - 1);  // 1, 2, 3
        }
        // The model reads the kept skills and styles from these arrays and writes the choices back
        // on "Ok", so they must live as long as the model does.
        model.SetSkillStyleTarget({skills, styles});
        ports.beginUpdate = [this] { log.push_back("begin"); };
        ports.endUpdate = [this] { log.push_back("end"); };
        ports.installLocation = [this](const std::string& file) {
            log.push_back("location " + file);
        };
        ports.setSeatPuppet = [this](Seat seat, const std::string& file) {
            log.push_back("seat " + std::to_string(seat) + " " + file);
        };
        // Takes the two letters after the three-letter prefix: "plaJuno_Bell.dll" gives "SJu". The
        // leading S shows that the text came through this port.
        ports.puppetShortName = [](const std::string& file) { return "S" + file.substr(3, 2); };
        ports.puppetGender = [](const std::string&) { return std::uint8_t{2}; };
        ports.updateMainMenu = [this] { log.push_back("menu"); };
        ports.removePlayer = [this](std::int32_t id) {
            log.push_back("remove " + std::to_string(id));
        };
        ports.broadcastPlayerConfiguration = [this](int humans, int computers) {
            log.push_back("broadcast " + std::to_string(humans) + " " + std::to_string(computers));
        };
    }

    // The three seats cover the ways a puppet is looked up: the first is found by file, the second
    // by display name, the third not at all.
    static SeatingInput Solo() {
        SeatingInput input;
        input.form = SeatingForm::Solo;
        input.puppets = kPuppets;
        input.locations = {{"locOak_Parlour.dll", "Oak Parlour"},
                           {"locOak_Loft.dll", "Oak Parlour"}};
        // Written in capitals to show that location files are matched without regard to case.
        input.locationFile = "LOCOAK_LOFT.DLL";
        input.seats[0].puppetFile = "plaGranny_Mabel.dll";
        input.seats[1].puppetFile = "plaGone.dll";
        input.seats[1].puppetName = "juno bell";  // not installed by file, found by name
        input.seats[2].puppetFile = "plaNowhere.dll";
        return input;
    }

    // A host with the given humans (rows 1..) seated from Left on, computers after them.
    static SeatingInput Host(const std::vector<NetPlayerInfo>& humans,
                             const std::vector<NetPlayerInfo>& computers) {
        SeatingInput input;
        input.form = SeatingForm::Host;
        input.puppets = kPuppets;
        input.locations = {{"locOak_Parlour.dll", "Oak Parlour"}};
        input.locationFile = "locOak_Parlour.dll";
        // Rows count from 1 and seats from 0, so row 1 sits at index 0, Left. Both loops share the
        // counter: one human and one computer get rows 1 and 2. Together they must fit in the
        // three seats.
        int row = 1;
        for (const NetPlayerInfo& human : humans) {
            SeatOccupant& seat = input.seats[static_cast<std::size_t>(row - 1)];
            seat.kind = kSeatHuman;
            seat.info = human;
            seat.tableIndex = row++;
            seat.puppetFile = std::string(NetPlayerText(human.puppet));
            // Humans go into this list as well as into their seats, because the host can choose
            // them for any seat. Computers are offered through the puppet list instead.
            input.humans.push_back(human);
            input.humanPuppetFiles.push_back(seat.puppetFile);
        }
        for (const NetPlayerInfo& computer : computers) {
            SeatOccupant& seat = input.seats[static_cast<std::size_t>(row - 1)];
            seat.kind = kSeatComputer;
            seat.info = computer;
            seat.tableIndex = row++;
            seat.puppetFile = std::string(NetPlayerText(computer.puppet));
        }
        return input;
    }

    std::uint8_t skills[5] = {};
    std::uint8_t styles[5] = {};
    SeatingModel model;
    SeatingPorts ports;
    std::vector<std::string> log;
    RecordingMessages messages;
    RecordingGreetings greetings;
};

TEST(SeatingCodesTest, SkillsAndStylesMapToTheirListsAndBack) {
    // Skills 1 to 4 are items 0 to 3. Values outside go to the nearer end: 0 to the first item, 5
    // to the last.
    const int skillIndex[] = {0, 0, 1, 2, 3, 3};  // skill 0 .. 5
    for (int skill = 0; skill <= 5; ++skill)
        EXPECT_EQ(SkillIndexOf(static_cast<std::uint8_t>(skill)), skillIndex[skill]) << skill;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SkillOfIndex(i), i + 1);
    // Styles 1 to 3 are items 0 to 2, but here a value outside on either side, 0 as well as 4,
    // gives the last item.
    const int styleIndex[] = {2, 0, 1, 2, 2};  // style 0 .. 4
    for (int style = 0; style <= 4; ++style)
        EXPECT_EQ(StyleIndexOf(static_cast<std::uint8_t>(style)), styleIndex[style]) << style;
    EXPECT_EQ(StyleOfIndex(0), 1);
    EXPECT_EQ(StyleOfIndex(1), 2);
    EXPECT_EQ(StyleOfIndex(2), 3);
    // The "loc" prefix and the extension are cut off and the underscore stays; with nothing
    // between them the text is empty.
    EXPECT_EQ(LocationTextOfFile("locThe_Pier.dll"), "The_Pier");
    EXPECT_EQ(LocationTextOfFile("loc.dll"), "");
}

TEST_F(SeatingModelTest, SoloListsThePuppetsAndShowsEachSeat) {
    model.FormShow(Solo());
    EXPECT_EQ(model.Form(), SeatingForm::Solo);
    const std::vector<std::string> names = {"Farmer Bert", "Granny Mabel", "Juno Bell"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Texts(model.Controls(i)), names) << i;
        EXPECT_TRUE(model.Controls(i).namesEnabled);
        EXPECT_TRUE(model.Controls(i).skillStyleEnabled);
        EXPECT_EQ(model.Controls(i).lists, SkillStyleLists::Full);
        // Index 0 is seat 2, whose kept skill is 2 and so shows as item 1.
        EXPECT_EQ(model.Controls(i).skillIndex, SkillIndexOf(skills[i + 2]));
        EXPECT_EQ(model.Controls(i).styleIndex, StyleIndexOf(styles[i + 2]));
    }
    EXPECT_EQ(model.Controls(0).selected, 1);   // by file
    EXPECT_EQ(model.Controls(1).selected, 2);   // by display name, any case
    EXPECT_EQ(model.Controls(2).selected, -1);  // neither
    EXPECT_EQ(model.ThumbnailFile(0), "plaGranny_Mabel.dll");
    EXPECT_EQ(model.ThumbnailFile(2), "plaFarmer_Bert.dll");  // entry 0 without a selection
    // The location by its file: two locations share a display name.
    EXPECT_EQ(model.LocationSelected(), 1);
}

TEST_F(SeatingModelTest, AGreetingPlaysOnlyWhenTheChoiceChanges) {
    model.FormShow(Solo());
    // The first seat opened on entry 1, so choosing 1 again is no change. Of the next choices, 2,
    // 2 and 0, the repeated one is silent as well.
    model.NameChange(0, 1, greetings);  // as shown
    EXPECT_TRUE(greetings.played.empty());
    model.NameChange(0, 2, greetings);
    model.NameChange(0, 2, greetings);
    model.NameChange(0, 0, greetings);
    EXPECT_EQ(greetings.played,
              (std::vector<std::string>{"plaJuno_Bell.dll", "plaFarmer_Bert.dll"}));
    EXPECT_EQ(model.ThumbnailFile(0), "plaFarmer_Bert.dll");
}

TEST_F(SeatingModelTest, SoloOkInstallsTheChoicesAndKeepsSkillsAndStyles) {
    model.FormShow(Solo());
    // For Left this picks Juno Bell, skill item 3, which is skill 4, and style item 0, which is
    // style 1. Location 0 replaces the one that was shown.
    model.NameChange(0, 2, greetings);
    model.SkillChange(0, 3);
    model.StyleChange(0, 0);
    model.LocationChange(0);
    ASSERT_TRUE(model.OkButtonClick(ports, messages));
    // The location and the puppets are installed between begin and end, and the menu is updated
    // once that is over.
    const std::vector<std::string> expected = {"begin",
                                               "location locOak_Parlour.dll",
                                               "seat 2 plaJuno_Bell.dll",
                                               "seat 3 plaJuno_Bell.dll",
                                               "end",
                                               "menu"};  // seat 4 had no entry: it keeps its puppet
    EXPECT_EQ(log, expected);
    EXPECT_EQ(skills[2], 4);
    EXPECT_EQ(styles[2], 1);
    // The choices go to the global arrays as well as to the target's. Seat 4 was not touched, yet
    // its kept skill is copied too.
    EXPECT_EQ(gSkills[2], 4);
    EXPECT_EQ(gStyles[2], 1);
    EXPECT_EQ(gSkills[4], skills[4]);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(SeatingModelTest, OpeningThreeTimesNeverDuplicatesALocation) {
    // Each opening must replace the lists of the one before, not add to them.
    for (int i = 0; i < 3; ++i) model.FormShow(Solo());
    ASSERT_EQ(model.Locations().size(), 2u);
    EXPECT_EQ(model.Locations()[0].file, "locOak_Parlour.dll");
    EXPECT_EQ(model.Locations()[1].file, "locOak_Loft.dll");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.Controls(i).entries.size(), kPuppets.size());
}

// The host's lists: "None", "---", the other humans and "---" when there are some, the puppets.
TEST_F(SeatingModelTest, HostListsHoldTheHumansAndThePuppets) {
    struct Case {
        std::vector<NetPlayerInfo> humans;
        std::vector<std::string> texts;
        int firstComputer;
    };
    // The accented letter checks the way to Windows-1252 and back. Bo's puppet below is not among
    // the installed ones, and his picture must still come from his own row.
    const NetPlayerInfo ann = Human(7, "Ann\u00E9", "plaJuno_Bell.dll");
    const NetPlayerInfo bo = Human(9, "Bo", "Plug Ins/ZK Bo");
    // The first puppet comes after "None" and "---", and after the humans and a second "---" if
    // there are any: 2 without humans, 2 + 1 + 1 = 4 with one, 2 + 2 + 1 = 5 with two.
    const Case cases[] = {
        {{}, {"None", "---", "Farmer Bert", "Granny Mabel", "Juno Bell"}, 2},
        {{ann}, {"None", "---", "Ann\u00E9", "---", "Farmer Bert", "Granny Mabel", "Juno Bell"}, 4},
        {{ann, bo},
         {"None", "---", "Ann\u00E9", "Bo", "---", "Farmer Bert", "Granny Mabel", "Juno Bell"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.humans.size());
        // The computer takes the seat right after the humans, seat 3 when there is one. Its file
        // is in capitals to check that case is ignored.
        model.FormShow(Host(c.humans, {Computer(static_cast<Seat>(2 + c.humans.size()),
                                                "PLAGRANNY_MABEL.DLL", 1, 3)}));
        EXPECT_EQ(model.FirstComputerEntry(), c.firstComputer);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Texts(model.Controls(i)), c.texts);
        // Each seat shows its occupant's entry.
        for (std::size_t h = 0; h < c.humans.size(); ++h) {
            const SeatControls& seat = model.Controls(static_cast<int>(h));
            // Humans begin at entry 2, in the order of their rows.
            EXPECT_EQ(seat.selected, 2 + static_cast<int>(h));
            EXPECT_EQ(seat.lists, SkillStyleLists::Human);
            EXPECT_FALSE(seat.skillStyleEnabled);
            EXPECT_EQ(model.Choice(static_cast<int>(h)).kind, kSeatHuman);
            EXPECT_EQ(model.ThumbnailFile(static_cast<int>(h)),
                      std::string(NetPlayerText(c.humans[h].puppet)));
        }
        const int computer = static_cast<int>(c.humans.size());
        EXPECT_EQ(model.Controls(computer).selected, c.firstComputer + 1);  // Granny, any case
        EXPECT_TRUE(model.Controls(computer).skillStyleEnabled);
        EXPECT_EQ(model.Choice(computer).kind, kSeatComputer);
        // With two humans the computer fills the last seat and no seat is left empty to look at.
        if (computer < 2) {
            const SeatControls& empty = model.Controls(2);
            EXPECT_EQ(empty.selected, 0);
            // These are fixed values, not the seat's kept ones: seat 4 keeps style 3, which would
            // show as item 2.
            EXPECT_EQ(empty.skillIndex, 3);  // "Expert"
            EXPECT_EQ(empty.styleIndex, 1);  // "Average"
            EXPECT_FALSE(empty.skillStyleEnabled);
            EXPECT_EQ(model.ThumbnailFile(2), "");
        }
    }
}

TEST_F(SeatingModelTest, ASeparatorChosenFallsBackToNone) {
    model.FormShow(Host({Human(7, "Ann", "plaJuno_Bell.dll")}, {}));
    // With one human the separators are entries 1 and 3, and the puppets start at 4. Neither
    // separator can stay selected.
    model.NameChange(0, 1, greetings);
    EXPECT_EQ(model.Controls(0).selected, 0);
    model.NameChange(1, 3, greetings);
    EXPECT_EQ(model.Controls(1).selected, 0);
    // A plug-in chosen shows the seat's kept skill and style and plays its greeting.
    model.NameChange(2, 4, greetings);
    EXPECT_EQ(model.Controls(2).skillIndex, SkillIndexOf(skills[4]));
    EXPECT_EQ(model.Controls(2).styleIndex, StyleIndexOf(styles[4]));
    EXPECT_TRUE(model.Controls(2).skillStyleEnabled);
    EXPECT_EQ(greetings.played, std::vector<std::string>{"plaFarmer_Bert.dll"});
}

TEST_F(SeatingModelTest, TheHostsChoicesAreCheckedInOrderWithTheirTexts) {
    const NetPlayerInfo ann = Human(7, "Ann", "plaJuno_Bell.dll");
    const NetPlayerInfo bo = Human(9, "Bo", "plaJuno_Bell.dll");
    struct Case {
        // The phase decides whether a change needs the question about the game in progress. The
        // answers are used up in order, and "Ok" is assumed after the last.
        const char* name;
        std::uint8_t phase;
        std::vector<int> choices;  // entries of seats 2, 3, 4
        std::vector<bool> answers;
        bool closes;
        std::vector<std::string> informed;
        std::vector<std::string> asked;
    };
    // The question begins with the name of the human who would lose the seat.
    const std::string notAssigned = std::string("Bo") + std::string(kNotAssignedText);
    // The entries are 0 for nobody, 2 for Ann, 3 for Bo and 5 for Farmer Bert. So {2, 5, 0} keeps
    // Ann, puts a computer in Bo's place and leaves Bo without a seat: during the bidding that
    // asks first about the game, then about Bo, and a refusal of either keeps the dialog open.
    // Double and missing players are reported without any question.
    const Case cases[] = {
        {"same human twice",
         kPhaseNetPreGame,
         {2, 2, 0},
         {},
         false,
         {std::string(kSamePlayerTwiceText)},
         {}},
        {"empty Left before an occupied seat",
         kPhaseNetPreGame,
         {0, 2, 3},
         {},
         false,
         {std::string(kEmptyPositionsText)},
         {}},
        {"empty Across before Right",
         kPhaseNetPreGame,
         {2, 0, 3},
         {},
         false,
         {std::string(kEmptyPositionsText)},
         {}},
        {"a restart refused",
         kPhaseBidding,
         {2, 5, 0},
         {false},
         false,
         {},
         {std::string(kGameInProgressText)}},
        {"a restart, and Bo removed",
         kPhaseBidding,
         {2, 5, 0},
         {true, true},
         true,
         {},
         {std::string(kGameInProgressText), notAssigned}},
        {"Bo kept after all", kPhaseNetPreGame, {2, 5, 0}, {false}, false, {}, {notAssigned}},
        {"Bo moved, nobody removed", kPhaseNetPreGame, {3, 2, 0}, {}, true, {}, {}},
        {"nothing changed in a game: no question", kPhaseBidding, {2, 3, 0}, {}, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set after SetUp, which resets the game state.
        gGamePhase = c.phase;
        RecordingMessages boxes;
        boxes.answers = c.answers;
        model.FormShow(Host({ann, bo}, {}));
        // Seats are changed one at a time, so a swap passes through a moment with Bo in two seats.
        // Duplicates therefore have to be allowed until "Ok".
        for (int i = 0; i < 3; ++i)
            model.NameChange(i, c.choices[static_cast<std::size_t>(i)], greetings);
        EXPECT_EQ(model.OkButtonClick(ports, boxes), c.closes);
        EXPECT_EQ(boxes.informed, c.informed);
        EXPECT_EQ(boxes.asked, c.asked);
        // A refused "Ok" must not reach a port, not even to begin an update.
        if (!c.closes) {
            EXPECT_TRUE(log.empty());
        }
    }
}

TEST_F(SeatingModelTest, OkWithoutChangesCommitsNothing) {
    gGamePhase = kPhaseNetPreGame;
    model.FormShow(
        Host({Human(7, "Ann", "plaJuno_Bell.dll")}, {Computer(3, "plaFarmer_Bert.dll", 2, 1)}));
    // Picks the skill the computer already has, which must not count as a change.
    model.SkillChange(1, SkillIndexOf(2));
    ASSERT_TRUE(model.OkButtonClick(ports, messages));
    EXPECT_FALSE(model.SeatingChanged());
    // The location is installed all the same, but no player is removed and no table is announced.
    EXPECT_EQ(log,
              (std::vector<std::string>{"begin", "location locOak_Parlour.dll", "end", "menu"}));
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(SeatingModelTest, AComputerSeatChangesByFileSkillOrStyle) {
    // The seat starts with Farmer Bert, skill 2 and style 1. Entry 5 is Granny Mabel, skill item 3
    // is skill 4 and style item 2 is style 3, so each of the three differs in one respect.
    const std::function<void(SeatingModel&, RecordingGreetings&)> changes[] = {
        [](SeatingModel& m, RecordingGreetings& g) { m.NameChange(1, 5, g); },  // Granny
        [](SeatingModel& m, RecordingGreetings&) { m.SkillChange(1, 3); },
        [](SeatingModel& m, RecordingGreetings&) { m.StyleChange(1, 2); },
    };
    for (const auto& change : changes) {
        SetUp();
        gGamePhase = kPhaseNetPreGame;
        model.FormShow(
            Host({Human(7, "Ann", "plaJuno_Bell.dll")}, {Computer(3, "plaFarmer_Bert.dll", 2, 1)}));
        change(model, greetings);
        ASSERT_TRUE(model.OkButtonClick(ports, messages));
        EXPECT_TRUE(model.SeatingChanged());
        // The announcement follows "begin" and the location. With at(), a log that is too short
        // throws instead of being read past its end.
        EXPECT_EQ(log.at(2), "broadcast 1 1");
    }
}

// A computer in for Right and one human out: the table is rebuilt from the choices.
TEST_F(SeatingModelTest, TheHostsSeatingIsCommittedToTheTable) {
    gGamePhase = kPhaseNetPreGame;
    // Stands for row 0 and the two humans. It is 3 again afterwards, because a computer takes over
    // the row that Bo gives up.
    gNetPlayerCount = 3;
    const NetPlayerInfo ann = Human(7, "Ann", "plaJuno_Bell.dll");
    const NetPlayerInfo bo = Human(9, "Bo", "plaJuno_Bell.dll");
    model.FormShow(Host({ann, bo}, {}));
    model.NameChange(1, 0, greetings);  // Across: nobody (Bo out) ...
    // The last choice before "Ok" is the one that counts. Entry 7 is the third puppet, as the
    // puppets start at 5 with two humans.
    model.NameChange(1, 7, greetings);  // ... then Juno Bell
    model.SkillChange(1, 0);
    model.NameChange(2, 0, greetings);
    ASSERT_TRUE(model.OkButtonClick(ports, messages));
    EXPECT_EQ(messages.asked, std::vector<std::string>{"Bo" + std::string(kNotAssignedText)});
    // Bo is removed before the new table is announced, and both happen inside the update.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "location locOak_Parlour.dll", "remove 9",
                                             "broadcast 1 0", "end", "menu"}));
    EXPECT_EQ(gNetPlayerCount, 3);
    NetPlayerInfo row;
    // Row 1 is Left and row 2 is Across. A failed read ends the test, so that the checks never
    // look at a row left over from before.
    ASSERT_TRUE(GetNetPlayerInfo(1, row));
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(row.ready, 0);  // a human seated again is not ready
    ASSERT_TRUE(GetNetPlayerInfo(2, row));
    EXPECT_EQ(row.id, -3);
    // The name comes from the puppet list and the initials from the port for short names.
    EXPECT_EQ(NetPlayerText(row.name), "Juno Bell");
    EXPECT_EQ(NetPlayerText(row.initials), "SJu");
    EXPECT_EQ(NetPlayerText(row.puppet), "plaJuno_Bell.dll");
    EXPECT_EQ(row.skill, 1);
    // The style was not touched, so the seat's kept one goes into the row: style 2 is item 1,
    // which gives 2 again.
    EXPECT_EQ(row.style, StyleOfIndex(StyleIndexOf(styles[3])));
    EXPECT_EQ(row.gender, 2);
    EXPECT_EQ(row.rating, 0);
    EXPECT_EQ(row.ready, 1);
    EXPECT_EQ(skills[3], 1);
    EXPECT_EQ(gSkills[3], 1);
}

// Players come and go while the dialog is open: what was chosen is found again by player id or
// plug-in file, never by its place in the list.
TEST_F(SeatingModelTest, ARebuildKeepsTheChoicesByIdAndFile) {
    const NetPlayerInfo ann = Human(7, "Ann", "plaJuno_Bell.dll");
    const NetPlayerInfo bo = Human(9, "Bo", "plaJuno_Bell.dll");
    model.FormShow(Host({ann, bo}, {}));
    // The entries are Ann 2, Bo 3 and the puppets from 5 to 7. With Ann gone, Bo is entry 2 and
    // Juno Bell entry 6, so a remembered number would pick the separator at 3 or run past the end
    // at 7.
    model.NameChange(0, 3, greetings);  // Left: Bo
    model.NameChange(1, 2, greetings);  // Across: Ann
    model.NameChange(2, 7, greetings);  // Right: Juno Bell
    // Ann leaves: Bo moves up a place in every list, Juno Bell too.
    SeatingInput left = Host({bo}, {});
    model.NetPlayerLeft(left);
    EXPECT_EQ(
        model.Controls(0).entries[static_cast<std::size_t>(model.Controls(0).selected)].playerId,
        9);
    // A choice that is no longer in the list falls back to "None".
    EXPECT_EQ(model.Controls(1).selected, 0);  // Ann is gone
    EXPECT_EQ(model.Controls(2).entries[static_cast<std::size_t>(model.Controls(2).selected)].file,
              "plaJuno_Bell.dll");
    // No greeting for what a rebuild selects.
    greetings.played.clear();
    // Choosing the entry that the rebuild selected is no change, so the rebuild must have recorded
    // it as the current one.
    model.NameChange(0, model.Controls(0).selected, greetings);
    EXPECT_TRUE(greetings.played.empty());

    // A newcomer takes the seat it sits in; a rebuild waits while a list is open.
    model.SetListOpen(true);
    SeatingInput joined = Host({bo, Human(11, "Cy", "plaFarmer_Bert.dll")}, {});
    // The 2 is Cy's table row, which is Across, index 1. Ann's departure left that seat empty.
    model.NetPlayerJoined(joined, 2);
    EXPECT_TRUE(model.RebuildPending());
    // Two fixed entries, Bo, a separator and three puppets make seven; Cy brings it to eight once
    // the list is closed.
    EXPECT_EQ(model.Controls(1).entries.size(), 7u);  // the lists stay as they are meanwhile
    // Closing the list carries out the rebuild that was put off.
    model.SetListOpen(false);
    EXPECT_FALSE(model.RebuildPending());
    ASSERT_EQ(model.Controls(1).entries.size(), 8u);
    EXPECT_EQ(
        model.Controls(1).entries[static_cast<std::size_t>(model.Controls(1).selected)].playerId,
        11);
}

// The network game goes on while OK's question is up: a player who leaves meanwhile leaves the
// choices behind, so nothing is committed and the lists show the seating as it now is.
TEST_F(SeatingModelTest, ATableThatChangesDuringTheQuestionsIsShownNotCommitted) {
    // Runs a callback from inside the question, the way a network message can arrive while the box
    // is up, and then answers yes.
    class LeaveWhileAsked final : public DialogMessages {
      public:
        explicit LeaveWhileAsked(std::function<void()> leave) : leave_(std::move(leave)) {}
        void Inform(const std::string&) override {}
        bool Confirm(const std::string&) override {
            ++asked;
            // The callback is taken out of the member before it runs, so a second question would
            // not make the player leave twice.
            if (leave_) std::exchange(leave_, nullptr)();
            return true;
        }
        int asked = 0;

      private:
        std::function<void()> leave_;
    };
    // Before the game starts, the question about a game in progress does not come up and Bo's is
    // the only one.
    gGamePhase = kPhaseNetPreGame;
    const NetPlayerInfo ann = Human(7, "Ann", "plaJuno_Bell.dll");
    const NetPlayerInfo bo = Human(9, "Bo", "plaJuno_Bell.dll");
    model.FormShow(Host({ann, bo}, {}));
    model.NameChange(1, 5, greetings);  // Across: Farmer Bert, so Bo is asked about
    // This calls back into the model while its OkButtonClick is still running, so "Ok" has to look
    // at the table again after each answer.
    LeaveWhileAsked asking([&] { model.NetPlayerLeft(Host({bo}, {})); });
    // The answer was yes, yet the dialog stays open, because the choices were made for a table
    // that no longer exists.
    EXPECT_FALSE(model.OkButtonClick(ports, asking));
    EXPECT_EQ(asking.asked, 1);
    EXPECT_TRUE(log.empty());  // nothing removed, announced or installed
    // Ann has gone from every list; Farmer Bert is still chosen, by his file.
    EXPECT_EQ(Texts(model.Controls(0)),
              (std::vector<std::string>{"None", "---", "Bo", "---", "Farmer Bert", "Granny Mabel",
                                        "Juno Bell"}));
    // Bo now sits at Left in the new input, but the choice there was Ann. The seat falls back to
    // "None" and does not take whoever moved up.
    EXPECT_EQ(model.Controls(0).selected, 0);
    EXPECT_EQ(model.Controls(1).entries[static_cast<std::size_t>(model.Controls(1).selected)].file,
              "plaFarmer_Bert.dll");
    EXPECT_FALSE(model.RebuildPending());
}

TEST_F(SeatingModelTest, AGuestSeesTheHostsSeatingUnchangeable) {
    SeatingInput input =
        Host({Human(1, "Host", "plaJuno_Bell.dll")}, {Computer(3, "plaFarmer_Bert.dll", 4, 3)});
    input.form = SeatingForm::Guest;
    // A guest chooses nobody, so its lists have to be filled from the seats' occupants alone.
    input.humans.clear();
    model.FormShow(input);
    // Each list holds one entry, the name in the occupant's row. The computer appears as
    // "Computer", not under its puppet's display name.
    const std::vector<std::string> shown[] = {{"Host"}, {"Computer"}, {"None"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Texts(model.Controls(i)), shown[i]);
        EXPECT_EQ(model.Controls(i).selected, 0);
        EXPECT_FALSE(model.Controls(i).namesEnabled);
        EXPECT_FALSE(model.Controls(i).skillStyleEnabled);
    }
    EXPECT_EQ(model.Controls(0).lists, SkillStyleLists::Human);
    EXPECT_EQ(model.Controls(1).lists, SkillStyleLists::Full);
    // Skill 4 is item 3 and style 3 is item 2. The guest sees the values from the host's row, not
    // the ones kept in its own arrays.
    EXPECT_EQ(model.Controls(1).skillIndex, 3);
    EXPECT_EQ(model.Controls(1).styleIndex, 2);
    // An empty seat uses the same short lists as a human's.
    EXPECT_EQ(model.Controls(2).lists, SkillStyleLists::Human);
    EXPECT_EQ(model.ThumbnailFile(1), "plaFarmer_Bert.dll");
    model.NameChange(0, 0, greetings);
    EXPECT_TRUE(greetings.played.empty());
    // The host's next player list is shown at once.
    input.seats[2] = input.seats[1];
    // Fills the seat that was empty. The new entry must show without the dialog being opened
    // again, and the controls must stay disabled.
    model.NetSeatingChanged(input);
    EXPECT_EQ(Texts(model.Controls(2)), std::vector<std::string>{"Computer"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(model.Controls(i).namesEnabled);
        EXPECT_FALSE(model.Controls(i).skillStyleEnabled);
    }
}

}  // namespace
}  // namespace pallow
