// The Puppets and Preferences dialogs of the real main window (offscreen) during a network game
// with pallow-peer processes at the table: the host's Puppets dialog follows its players and
// re-seats them for every machine, a guest's shows the host's seating and changes nothing, a
// persona chosen in Preferences reaches every machine's table, and a joiner's OK waits for the
// host's first player list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogUser.h"
#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/WindowInput.h"
#include "common/TextCodec.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/NetCommon.h"
#include "net/wire/PeerMessages.h"
#include "netgame/PeerProcess.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "prefs/dialogs/OpponentsDialog.h"
#include "prefs/dialogs/SettingsDialog.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/PlugIns.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using netgame::Json;
using netgame::PeerProcess;
using testing::ClickTable;
using testing::DialogUser;
using testing::MessageBoxAnswerer;
using testing::PressKey;
using testing::SettleUntil;
using testing::WhileOpen;

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

std::vector<std::string> Texts(const QComboBox& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i) texts.push_back(list.itemText(i).toStdString());
    return texts;
}

// A human row has introduced itself once its profile came: it joined with initials "???".
bool Introduced(int row) {
    return gNetPlayerCount > row && GetNetPlayerSkill(row) == 0 &&
           GetNetPlayerInitials(row) != "???";
}

// The peer told that it seats the puppet plug-in somewhere ("puppet <seat> <file>").
bool SeatsPuppet(const PeerProcess& peer, const std::string& file) {
    for (const std::string& line : peer.Lines())
        if (line.rfind("puppet ", 0) == 0 && line.ends_with(" " + file)) return true;
    return false;
}

// The table here, as a pallow-peer reports its own.
std::string TableJson(const TfrmPlugIns& plugIns) {
    std::string out = "[";
    for (int row = 0; row < gNetPlayerCount; ++row) {
        if (row > 0) out += ",";
        const bool computer = GetNetPlayerSkill(row) != 0;
        out += "{\"id\":" + std::to_string(GetNetPlayerId(row)) + ",\"initials\":\"" +
               Windows1252ToUtf8(GetNetPlayerInitials(row)) + "\",\"kind\":\"" +
               (computer ? "computer" : "human") + "\",\"name\":\"" +
               Windows1252ToUtf8(GetNetPlayerName(row)) + "\",\"puppet\":\"" +
               plugIns.PuppetName(GetNetPlayerPuppet(row)) +
               "\",\"skill\":" + std::to_string(GetNetPlayerSkill(row)) + "}";
    }
    return out + "]";
}

std::uint64_t SentCount(std::int32_t code) {
    const auto& counts = SentMessageCounts();
    const auto found = counts.find(code);
    return found == counts.end() ? 0 : found->second;
}

class MainSeatingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        ResetGameState();
        SeedRandom(5);
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        // A first start's preferences, but for the two questions.
        fs::remove(UserRegistryFilePath());
        CurrentUserRegistry().DeleteKey(kPuppetKeyPath);
        CurrentUserRegistry().DeleteKey(kProgramKeyPath);
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("123", false);
        CurrentUserRegistry().OpenKey(kProgramKeyPath, true)->WriteBool("150", false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(PALLOW_TEST_WORK_DIR) / info->name();
        fs::remove_all(folder);
    }
    void TearDown() override { SetErrorBoxHandler({}); }

    Tfrmmain& Start(PallowProgram& program) {
        Tfrmmain& main = program.Main();
        main.show();
        main.activateWindow();
        Settle();
        EXPECT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
        return main;
    }
    std::unique_ptr<PeerProcess> Joiner(const std::string& name, std::uint16_t port) {
        return std::make_unique<PeerProcess>(
            (folder / name).string(),
            std::vector<std::string>{"--join", "127.0.0.1:" + std::to_string(port), "--fast",
                                     "--name", name, "--until", "seated", "--timeout", "90"});
    }

    fs::path folder;
    std::vector<std::string> errors;
};

// A host with two joiners: its Puppets dialog follows a newcomer, the persona it picks in
// Preferences reaches both joiners, and its re-seating (a computer in for a human, another in
// the empty seat) goes out as PlayerRemove and a PlayerList of kind 2, after which the joiner's
// table is the host's.
TEST_F(MainSeatingTest, TheHostReseatsTwoJoinersAndEveryTableFollows) {
    MessageBoxAnswerer boxes;
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = Start(program);
    TfrmOpponents& puppets = program.Opponents();
    const auto openPuppets = [&] { main.Action("Opponents1")->trigger(); };
    ASSERT_EQ(program.NetCommon().HostDirect(0, ""), 0);
    const std::uint16_t port = program.NetCommon().HostedPort();
    const std::string host = gPlayerIdentity.name;

    auto ann = Joiner("Ann", port);
    ASSERT_TRUE(SettleUntil([&] {
        ann->Pump(std::chrono::milliseconds(0));
        return Introduced(1);
    })) << ann->Stderr();

    std::vector<std::string> plugIns;
    for (const InstalledPuppet& puppet : program.PlugIns().InstalledPuppets())
        plugIns.push_back(puppet.displayName);
    ASSERT_GE(plugIns.size(), 5u);

    // The host's form lists nobody, the other humans and the puppets; a newcomer is chosen for
    // the seat it takes while the dialog is open.
    std::unique_ptr<PeerProcess> bob;
    WhileOpen(puppets, openPuppets, [&](DialogUser& user) {
        std::vector<std::string> listed = {"None", "---", "Ann", "---"};
        listed.insert(listed.end(), plugIns.begin(), plugIns.end());
        EXPECT_EQ(Texts(puppets.NameList(0)), listed);
        EXPECT_EQ(puppets.NameList(0).currentText(), "Ann");
        EXPECT_EQ(puppets.SkillList(0).currentText(), "Human");
        EXPECT_FALSE(puppets.SkillList(0).isEnabled());
        EXPECT_FALSE(puppets.Image(0).pixmap().isNull());
        EXPECT_EQ(puppets.NameList(1).currentText(), "None");
        EXPECT_EQ(puppets.NameList(2).currentText(), "None");
        EXPECT_EQ(puppets.Model().FirstComputerEntry(), 4);
        bob = Joiner("Bob", port);
        EXPECT_TRUE(SettleUntil([&] {
            bob->Pump(std::chrono::milliseconds(0));
            return Introduced(2) && puppets.NameList(1).currentText() == "Bob";
        })) << bob->Stderr();
        Settle();
        // His profile rebuilt the lists: the choices stay, his puppet is on his seat.
        EXPECT_EQ(puppets.NameList(0).currentText(), "Ann");
        EXPECT_EQ(puppets.NameList(2).itemText(3), "Bob");
        EXPECT_EQ(puppets.NameList(2).currentText(), "None");
        EXPECT_EQ(puppets.Model().FirstComputerEntry(), 5);
        EXPECT_FALSE(puppets.Image(1).pixmap().isNull());
        user.Key(Qt::Key_Escape);
    });
    ASSERT_TRUE(bob);

    // A new persona through Preferences: the host's row has it, and both joiners seat it.
    WhileOpen(
        program.Settings(), [&] { PressKey(main, Qt::Key_Semicolon, Qt::ControlModifier); },
        [&](DialogUser& user) {
            user.Page(kIdentityPage);
            user.Choose("NetworkPersonaPlugInMenu", "Milo Tally");
            user.Click(user.Find<QPushButton>("ok"));
        });
    EXPECT_EQ(PersonaPuppet(), "plaMilo_Tally.dll");
    EXPECT_TRUE(SettleUntil([&] {
        ann->Pump(std::chrono::milliseconds(0));
        bob->Pump(std::chrono::milliseconds(0));
        return program.PlugIns().PuppetName(GetNetPlayerPuppet(0)) == "Milo Tally" &&
               SeatsPuppet(*ann, "plaMilo_Tally.dll") && SeatsPuppet(*bob, "plaMilo_Tally.dll");
    })) << ann->Stderr()
        << bob->Stderr();

    // Across: a computer in Bob's place; Right: another. Bob is asked about and removed.
    const std::uint64_t removes = SentCount(kPlayerRemoveMessage);
    const std::uint64_t lists = SentCount(kPlayerListMessage);
    WhileOpen(puppets, openPuppets, [&](DialogUser& user) {
        user.Choose("Name1", "Farmer Bert");
        EXPECT_TRUE(puppets.SkillList(1).isEnabled());
        user.Choose("Name2", "Miss Quill");
        user.Choose("Skill2", "Expert");
        user.Click(user.Find<QPushButton>("OkButton"));
    });
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Bob" + std::string(kNotAssignedText)});
    EXPECT_EQ(SentCount(kPlayerRemoveMessage), removes + 1);
    EXPECT_EQ(SentCount(kPlayerListMessage), lists + 1);
    ASSERT_EQ(gNetPlayerCount, 4);
    EXPECT_EQ(GetNetPlayerId(1), 2);
    EXPECT_EQ(GetNetPlayerId(2), -3);
    EXPECT_EQ(GetNetPlayerId(3), -4);
    EXPECT_EQ(GetNetPlayerSkill(3), 4);
    // Ann, back at the table, may have clicked ready already.
    EXPECT_THAT(program.Location().StatusText,
                ::testing::AnyOf("Player configuration changed. Click anywhere when ready.",
                                 "Ann is ready. Click anywhere when ready."));

    // Bob is told he was removed; Ann of his removal and of the restart (the list of kind 2).
    EXPECT_EQ(bob->Wait(), 3) << bob->Stderr();
    EXPECT_EQ(bob->LastErrorLine(), "The host has removed you from the game.");
    EXPECT_TRUE(ann->WaitForLine("status Bob has been removed from the game.")) << ann->Stderr();
    EXPECT_TRUE(ann->WaitForLine("status " + host +
                                 " changed the player configuration. Click anywhere when ready."))
        << ann->Stderr();

    // The host clicks ready; with everyone ready the deal begins, and Ann's table is the host's.
    ClickTable(main, {300, 200});
    ASSERT_TRUE(SettleUntil([&] {
        ann->Pump(std::chrono::milliseconds(0));
        return ann->HasLine("status Dealing cards, your bid.") ||
               program.Location().StatusText.rfind("Dealing cards", 0) == 0;
    })) << program.Location().StatusText;
    const std::string table = TableJson(program.PlugIns());
    main.close();
    Settle();
    EXPECT_EQ(ann->Wait(), 0) << ann->Stderr();
    const Json summary = Json::Parse(ann->Summary());
    EXPECT_EQ(summary["players"].Dump(), table);
    EXPECT_EQ(summary["players"][0]["puppet"].text, "Milo Tally");
    EXPECT_EQ(summary["players"][2]["puppet"].text, "Farmer Bert");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A joiner: Preferences' OK waits for the host's first player list, and the Puppets dialog
// follows the host's seating into single, disabled entries.
TEST_F(MainSeatingTest, AGuestWaitsForTheHostsListAndSeesItsSeatingUnchangeable) {
    MessageBoxAnswerer boxes;
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = Start(program);
    TfrmOpponents& puppets = program.Opponents();
    // The joiner is not asked whether it wants to see the host's rules.
    gShowRulesWhenJoining = 0;
    PeerProcess hostess((folder / "hostess").string(),
                        {"--host", "0", "--fast", "--name", "Hostess", "--humans", "2",
                         "--computers", "2", "--timeout", "90"});
    const int port = hostess.WaitForPort();
    ASSERT_GT(port, 0) << hostess.Stderr();

    // Preferences are open as the game begins: OK waits for the host's first player list.
    WhileOpen(
        program.Settings(), [&] { PressKey(main, Qt::Key_Semicolon, Qt::ControlModifier); },
        [&](DialogUser& user) {
            auto& ok = user.Find<QPushButton>("ok");
            EXPECT_TRUE(ok.isEnabled());
            ASSERT_EQ(
                program.NetCommon().JoinDirect("127.0.0.1", static_cast<std::uint16_t>(port), ""),
                0);
            ASSERT_TRUE(SettleUntil([&] {
                hostess.Pump(std::chrono::milliseconds(0));
                return gNetGame != nullptr;
            })) << hostess.Stderr();
            // In the game, and no list yet: the host is known at most by the layer's notice,
            // which gives no initials.
            const int hostRow = FindNetPlayerById(kNSpHostID);
            EXPECT_TRUE(hostRow == -1 || GetNetPlayerInitials(hostRow) == "???");
            EXPECT_FALSE(ok.isEnabled());
            EXPECT_TRUE(SettleUntil([&] {
                hostess.Pump(std::chrono::milliseconds(0));
                return ok.isEnabled();
            })) << hostess.Stderr();
            EXPECT_EQ(GetNetPlayerInitials(FindNetPlayerById(kNSpHostID)), "Hos");
            user.Key(Qt::Key_Escape);
        });

    WhileOpen(
        puppets, [&] { main.Action("Opponents1")->trigger(); },
        [&](DialogUser& user) {
            EXPECT_TRUE(SettleUntil([&] {
                hostess.Pump(std::chrono::milliseconds(0));
                return gNetPlayerCount == 4 && puppets.NameList(1).currentText() != "None";
            })) << hostess.Stderr();
            Settle();
            // This machine sits in row 1: Left and Across are the computers of rows 2 and 3,
            // Right the host.
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const int row = SeatToNetPlayerIndex(static_cast<Seat>(i + 2));
                EXPECT_EQ(Texts(puppets.NameList(i)),
                          std::vector<std::string>{Windows1252ToUtf8(GetNetPlayerName(row))});
                EXPECT_FALSE(puppets.NameList(i).isEnabled());
                EXPECT_EQ(puppets.SkillList(i).count(), i == 2 ? 1 : 4);
                EXPECT_FALSE(puppets.SkillList(i).isEnabled());
                EXPECT_FALSE(puppets.StyleList(i).isEnabled());
                EXPECT_FALSE(puppets.Image(i).isEnabled());
                EXPECT_FALSE(puppets.Image(i).pixmap().isNull());
            }
            EXPECT_EQ(puppets.NameList(0).currentText(), "Farmer Bert");
            EXPECT_EQ(puppets.NameList(2).currentText(), "Hostess");
            EXPECT_EQ(puppets.SkillList(0).currentText(), "Average");  // the host's choice, 3
            EXPECT_EQ(puppets.SkillList(2).currentText(), "Human");
            EXPECT_EQ(puppets.StyleList(2).currentText(), "Human");
            // OK changes nothing of the host's.
            user.Click(user.Find<QPushButton>("OkButton"));
        });
    EXPECT_EQ(gNetPlayerCount, 4);

    main.close();
    Settle();
    EXPECT_EQ(gNetGame, nullptr);
    // Leaving the game allows OK again.
    EXPECT_TRUE(program.Settings().Model().ApplyAllowed());
    hostess.Stop();
    hostess.Wait();
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace pallow
