// The real main window hosts a network game through Network > Connect... under the offscreen
// platform, and a pallow-peer process joins it: both take their seats, the Network menu follows
// the table, and the host's computers fill it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ChatControls.h"
#include "app/ChatPalette.h"
#include "app/DirectConnectionDialog.h"
#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/WindowInput.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/game/NetCommon.h"
#include "netgame/PeerProcess.h"
#include "platform/ErrorBox.h"
#include "platform/PictureFile.h"
#include "platform/Registry.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/PlugInSettings.h"
#include "prefs/PreferencesStore.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using netgame::Json;
using netgame::PeerProcess;
using testing::ClickTable;

// Plays a host's real window against a separate peer process from a single thread. Triggering a
// menu action can open a modal dialog that blocks the test body, so NetworkPerson answers from a
// timer that fires inside the dialog's own event loop. The hosted port is then handed to a
// PeerProcess, and each step is checked on both sides: here through the window and the gNet
// globals, there through the lines the peer reports. Effects inside this process need just the few
// event passes of Settle; whatever depends on the peer goes through SettleUntil. The address test
// at the end needs neither window nor peer.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Runs the event loop until the condition holds; false at the limit.
bool SettleUntil(const std::function<bool()>& condition,
                 std::chrono::seconds limit = std::chrono::seconds(30)) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the deadline, so one that already holds succeeds without an
    // event being processed. It is asked again on each round, which is why callers can put the
    // peer's Pump inside it.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns as soon as nothing is pending; without this pause the loop would
        // spin at full load while the other process works.
        QTest::qWait(5);
    }
    return true;
}

// A person at the boxes and dialogs that open: the persona question is declined, the direct
// connection dialog hosts on any free port, every other box takes its default button.
class NetworkPerson {
  public:
    // Create the person before anything that may open a modal box: the call that opens one does
    // not return until the box is closed.
    NetworkPerson() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
    }
    std::vector<std::string> boxes;
    // Counts the times the connection dialog was filled in. A dialog that refused its OK would
    // still be open at the next tick and be counted again, so 1 also means that it closed at the
    // first try.
    int dialogs = 0;

  private:
    // With no modal widget both casts give null and the tick does nothing.
    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back(box->text().toStdString());
            QAbstractButton* answer = box->defaultButton();
            // A button with this caption wins over the default one. A box with neither is
            // accepted, since leaving it open would block the test for good.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == "Nope!") answer = button;
            if (answer != nullptr) {
                Click(*box, *answer);
            } else {
                box->accept();
            }
            return;
        }
        // Reached for non-message boxes alone: QMessageBox is itself a QDialog, so it has to be
        // tested first.
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr || dialog->objectName() != "frmDirectConnection") return;
        ++dialogs;
        Click(*dialog, *dialog->findChild<QRadioButton*>("HostButton"));
        QSpinBox* port = dialog->findChild<QSpinBox*>("PortBox");
        // The click gives the spin box the focus, and Ctrl+A selects the number it holds, so that
        // the 0 replaces it instead of being added to its digits.
        Click(*dialog, *port);
        QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(port, "0");
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        Click(*dialog, *ok);
    }
    static void Click(QWidget& window, QWidget& control) {
        // The click goes to the native window at the control's mapped position, and Qt finds the
        // widget under it as it does for a real mouse. The window must therefore be shown already.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          control.mapTo(&window, control.rect().center()));
    }
    QTimer timer_;
};

class MainNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // After an earlier request to quit, a nested event loop such as a modal dialog's would
        // return at once. Running the application's own loop clears that, and the zero timer ends
        // this run straight away.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        ResetGameState();
        SeedRandom(3);
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        // These must be stored before a test builds its PallowProgram. "123" false keeps the table
        // in a window, "150" false leaves out the welcome of a first start, and "21000" false the
        // opening movie, which would play while the program is being constructed.
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("123", false);
        CurrentUserRegistry().OpenKey(kProgramKeyPath, true)->WriteBool("150", false);
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", false);
    }
    // The handler holds a pointer to this fixture, which is destroyed after the test, so it must
    // not outlive it.
    void TearDown() override { SetErrorBoxHandler({}); }
    std::vector<std::string> errors;
};

TEST_F(MainNetworkTest, HostsThroughConnectAndAPeerTakesItsSeatBesideItsComputers) {
    NetworkPerson person;
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = program.Main();
    main.show();
    main.activateWindow();
    Settle();
    ASSERT_FALSE(main.StartFailed());
    ASSERT_TRUE(main.Action("Network1")->isEnabled());
    EXPECT_FALSE(main.Action("LeaveGame1")->isEnabled());

    // Returns after the dialog's modal loop has ended, so the two checks that follow need no wait.
    main.Action("Embark1")->trigger();
    ASSERT_EQ(person.dialogs, 1);
    ASSERT_NE(gNetGame, nullptr);
    EXPECT_TRUE(SettleUntil([&] {
        return program.Location().StatusText ==
               "Waiting for other players to join. Click anywhere when ready.";
    }));
    // The dialog was given port 0, so the number the peer must join is known only once the game is
    // hosted.
    const std::uint16_t port = program.NetCommon().HostedPort();
    ASSERT_GT(port, 0);

    const fs::path folder = fs::path(PALLOW_TEST_WORK_DIR) / "MainNetworkTest";
    fs::remove_all(folder);
    PeerProcess peer(folder.string(), {"--join", "127.0.0.1:" + std::to_string(port), "--name",
                                       "Zo\u00EB", "--until", "seated"});
    // Both sides are needed: the row in the player list here, and the peer's own status line
    // there.
    ASSERT_TRUE(SettleUntil([&] {
        peer.Pump(std::chrono::milliseconds(0));
        return gNetPlayerCount == 2 && peer.HasLine(
                                           "status Waiting for others to join. Click "
                                           "anywhere when ready.");
    })) << peer.Stderr();
    // Player names are kept in Windows-1252, where the last letter is the single byte EB. Status
    // texts and menu captions are UTF-8, where the same letter is the two bytes C3 AB.
    EXPECT_EQ(GetNetPlayerName(1), "Zo\xEB");
    EXPECT_TRUE(SettleUntil([&] {
        return program.Location().StatusText ==
               "Zo\u00EB has joined the game. Click anywhere "
               "when ready.";
    })) << program.Location().StatusText;

    // The Network menu follows the table: the joiner can be removed, computers added.
    main.UpdateMainMenu();
    EXPECT_TRUE(main.Action("LeaveGame1")->isEnabled());
    EXPECT_FALSE(main.Action("RestartGame1")->isEnabled());
    EXPECT_TRUE(main.Action("RemovePlayer1")->isEnabled());
    const QList<QAction*> removable = main.Action("RemovePlayer1")->menu()->actions();
    // Two players are seated but one entry is listed: the host's own row is not offered for
    // removal.
    ASSERT_EQ(removable.size(), 1);
    EXPECT_EQ(removable.front()->text().toStdString(), "Zo\u00EB");
    QMenu* add = main.Action("AddPlayer1")->menu();
    ASSERT_TRUE(main.Action("AddPlayer1")->isEnabled());
    // An assertion that stops the test, because entries 0 and 1 are used next.
    ASSERT_GE(add->actions().size(), 2);
    add->actions()[0]->trigger();
    add->actions()[1]->trigger();
    EXPECT_EQ(gNetPlayerCount, 4);
    main.UpdateMainMenu();
    // Host, joiner and two computers fill all four seats, so there is no room for another.
    EXPECT_FALSE(main.Action("AddPlayer1")->isEnabled());
    // Computers have negative ids. With the host in row 0 and the joiner in row 1, the two added
    // ones take rows 2 and 3.
    EXPECT_EQ(GetNetPlayerId(2), -2);
    EXPECT_EQ(GetNetPlayerId(3), -3);

    // The host clicks ready; once all are, the deal begins on both machines.
    ClickTable(main, {300, 200});
    ASSERT_TRUE(SettleUntil([&] {
        return program.Location().StatusText == "Dealing cards, Zo\u00EB bids first.";
    })) << program.Location().StatusText;
    // The same deal is worded for each viewer: the host reads the bidder's name, the bidder reads
    // "your bid".
    ASSERT_TRUE(SettleUntil([&] {
        peer.Pump(std::chrono::milliseconds(0));
        return peer.HasLine("status Dealing cards, your bid.");
    })) << peer.Stderr();

    // Closing the window ends the game, and the peer with it.
    main.close();
    Settle();
    EXPECT_EQ(gNetGame, nullptr);
    // The peer's exit code. Its summary is read after the process has ended.
    EXPECT_EQ(peer.Wait(), 0) << peer.Stderr();
    const Json summary = Json::Parse(peer.Summary());
    // The peer lists the players in the host's row order, so 0 is the host and 2 the first
    // computer.
    ASSERT_EQ(summary["players"].items.size(), 4u);
    EXPECT_EQ(summary["players"][0]["name"].text, gPlayerIdentity.name);
    EXPECT_EQ(summary["players"][2]["kind"].text, "computer");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Chat both ways between the window and a peer, and each one's picture on the other's seat.
TEST_F(MainNetworkTest, ChatGoesBothWaysAndEachPictureIsTheOtherMachinesSeatFace) {
    NetworkPerson person;
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = program.Main();
    main.show();
    main.activateWindow();
    Settle();
    ASSERT_FALSE(main.StartFailed());
    // Set before hosting, because hosting opens the chat bar, which is then laid out for this
    // height and not for the screen the test happens to run on.
    main.SetScreenHeightSource([] { return 768; });
    main.Action("Embark1")->trigger();
    ASSERT_NE(gNetGame, nullptr);
    const std::uint16_t port = program.NetCommon().HostedPort();
    ASSERT_GT(port, 0);
    // The network game brought the chat bar up.
    EXPECT_TRUE(main.ChatExpanded());
    EXPECT_EQ(main.ClientHeight(), 572);

    const fs::path folder = fs::path(PALLOW_TEST_WORK_DIR) / "MainNetworkChat";
    fs::remove_all(folder);
    // The picture is written here before the peer starts; the peer works in a subfolder of its
    // own.
    fs::create_directories(folder);
    DibImage picture;
    picture.width = 64;
    picture.height = 48;
    picture.bitsPerPixel = 24;
    // Red 30, green 70 and blue B0 in hex. One flat colour survives JPEG coding nearly unchanged,
    // so a single pixel can stand for the whole picture.
    picture.pixels.assign(64 * 48, 0x3070B0);
    std::string error;
    const auto jpeg = EncodeJpeg(picture, 95, error).value();
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // peer reads it.
    std::ofstream(folder / "ann.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    PeerProcess peer((folder / "peer").string(),
                     {"--join", "127.0.0.1:" + std::to_string(port), "--name", "Ann", "--persona",
                      "plaMumkin_Gal.dll", "--picture", (folder / "ann.jpg").string(), "--then",
                      "chat:Hello there", "--timeout", "60"});
    // Being seated is not enough: the picture may come later than the player, so the wait also
    // asks for the face.
    ASSERT_TRUE(SettleUntil([&] {
        peer.Pump(std::chrono::milliseconds(0));
        return gNetPlayerCount == 2 && program.Players().SeatFace(2) != nullptr;
    })) << peer.Stderr();
    // Ann's picture is her seat's face, on the table.
    EXPECT_TRUE(program.Players().IsMumkinSeat(2));
    EXPECT_EQ(program.Players().SeatFace(2)->Width(), 64);
    const Rect face = program.Players().FaceRect(2);
    const Rgb shown = program.Location().BackBuffer().PixelAt((face.left + face.right) / 2,
                                                              (face.top + face.bottom) / 2);
    // JPEG is lossy, so each channel may be off by 8: red 48, for instance, passes from 40 to 56.
    EXPECT_NEAR(shown.red, 0x30, 8);
    EXPECT_NEAR(shown.green, 0x70, 8);
    EXPECT_NEAR(shown.blue, 0xB0, 8);

    // The table full and the host ready, Ann chats.
    QMenu* add = main.Action("AddPlayer1")->menu();
    add->actions()[0]->trigger();
    add->actions()[1]->trigger();
    ClickTable(main, {300, 200});
    ASSERT_TRUE(SettleUntil([&] {
        peer.Pump(std::chrono::milliseconds(0));
        return main.ChatHistory().toPlainText().contains("<Ann> Hello there");
    })) << peer.Stderr();

    // The host types a line in the chat bar; Ann's machine shows it.
    QWidget& edit = main.ChatText();
    testing::FocusWindow(main);
    // The keys below are sent to the window and reach whichever widget has the focus, so the edit
    // line must be clicked first.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      edit.mapTo(&main, edit.rect().center()));
    for (const char c : std::string("Hi Ann")) QTest::keyClick(main.windowHandle(), c);
    QTest::keyClick(main.windowHandle(), Qt::Key_Return);
    const std::string own = "<" + gPlayerIdentity.name + std::string("> Hi Ann");
    // The host's own line is in its history at once; only the peer's copy has to be waited for.
    EXPECT_TRUE(main.ChatHistory().toPlainText().contains(QString::fromStdString(own)));
    ASSERT_TRUE(SettleUntil([&] {
        peer.Pump(std::chrono::milliseconds(0));
        return peer.HasLine("chat " + own);
    })) << peer.Stderr();

    // The host's own picture reaches Ann's table: the host sits in her seat 4.
    SetPersonaPuppet("plaMumkin_Guy.dll");
    frmMumkins->PersonaChanged();
    DibImage mine = picture;
    mine.width = mine.height = 40;
    // The copied picture still holds 64 by 48 pixels; the buffer has to match the new 40 by 40
    // size.
    mine.pixels.assign(40 * 40, 0xC04020);
    frmMumkins->PushPicture(mine, "mine.jpg");
    // Seats are counted from each player's own place: Ann in row 1 is seat 2 for the host, while
    // the host in row 0 is three places on from her, seat 4.
    ASSERT_TRUE(SettleUntil([&] {
        peer.Pump(std::chrono::milliseconds(0));
        return peer.HasLine("face 4 40x40");
    })) << peer.Stderr();
    frmMumkins->ClearPicture();
    SetPersonaPuppet("");

    // Network > Chat Window takes the chat apart from the table, and brings the bar back.
    main.UpdateMainMenu();
    QAction* chatWindow = main.Action("ShowChatWindow1");
    ASSERT_NE(chatWindow, nullptr);
    ASSERT_TRUE(chatWindow->isEnabled());
    chatWindow->trigger();
    Settle();
    EXPECT_TRUE(frmChatPalette->isVisible());
    EXPECT_TRUE(chatWindow->isChecked());
    EXPECT_EQ(main.ClientHeight(), kCollapsedClientHeight);
    // This line was said before the palette was opened, so the earlier history must appear there
    // too.
    EXPECT_TRUE(frmChatPalette->ChatHistory().toPlainText().contains("<Ann> Hello there"));
    chatWindow->trigger();
    Settle();
    EXPECT_FALSE(frmChatPalette->isVisible());
    EXPECT_EQ(main.ClientHeight(), 572);

    main.close();
    Settle();
    peer.Wait();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Ports run from 1 to 65535, so 0 and 65536 are refused, as are a missing number and trailing
// letters. Brackets separate an IPv6 address from its port and are not part of the host. Without
// them "::1" is taken whole as an address with the default port, not as a host followed by port 1.
TEST(DirectConnectionDialogTest, AnAddressCarriesItsPortOrTakesTheDefault) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"192.168.1.20:4000", true, "192.168.1.20", 4000},
        {"example.org", true, "example.org", kDefaultDirectPort},
        {"[::1]:31766", true, "::1", 31766},
        {"::1", true, "::1", kDefaultDirectPort},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12x", false, "", 0},
        {":4000", false, "", 0},
        {"[::1", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseHostAndPort(c.text);
        // Stops at the first mismatch, since the result is dereferenced below and must hold a
        // value there.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        // A refused text has no result to compare; the host and port in its row are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(parsed->host, c.host) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
    }
}

}  // namespace
}  // namespace pallow
