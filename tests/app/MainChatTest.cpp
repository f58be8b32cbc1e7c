// The main window's chat bar, the chat window and the puppet button under the offscreen
// platform, worked with clicks and keys through the window as a person would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ChatControls.h"
#include "app/ChatPalette.h"
#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/WindowInput.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "prefs/dialogs/SettingsDialog.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/puppets/Mumkins.h"

namespace pallow {
namespace {

using testing::FocusWindow;

// Handling one event can post others, such as the layout and paint that follow a resize, so the
// queue is worked five times. No time is waited for: a timer with delay left may still be pending
// on return.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class MainChatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // exec() returns only once something quits it, so the zero timer has to be queued first;
        // it fires as soon as the loop runs.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        ResetGameState();
        SeedRandom(5);
        // Installed before the program is built, so that messages raised during its start are
        // collected too. The handler holds `this` and has to be taken out again before the fixture
        // goes away.
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        // These values are written before the program is built, so its start finds them and not
        // what an earlier test left.
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("123", false);
        CurrentUserRegistry().OpenKey(kProgramKeyPath, true)->WriteBool("150", false);
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", false);
        program_.emplace(PALLOW_PROGRAM_DIR);
        Tfrmmain& main = program_->Main();
        main.show();
        main.activateWindow();
        Settle();
        ASSERT_FALSE(main.StartFailed());
        // Stopped so that its ticks don't fall between a test's steps, which all run the event
        // loop.
        main.Timer1().stop();
        // Both callbacks reach the fixture through `this`, so a test can flip `canChat` later
        // without setting the port again.
        main.SetChatPort([this] { return canChat; },
                         [this](const std::string& line) { sent.push_back(line); });
    }
    // The order matters: the window is closed and its events are handled while the program still
    // exists, then the program is destroyed, and only then is the handler removed, so errors from
    // closing are still caught. gChatWindowShown is a global that outlives the program, so it is
    // put back for the next test.
    void TearDown() override {
        program_->Main().close();
        Settle();
        program_.reset();
        SetErrorBoxHandler({});
        gChatWindowShown = 0;
    }
    Tfrmmain& Main() { return program_->Main(); }

    // A click on a control of the main window, through the window.
    void Click(QWidget& control) {
        FocusWindow(Main());
        // The click goes to the top window's handle, not to the control, so Qt finds the target
        // itself and a covered or disabled control doesn't react. The centre is translated first:
        // a 30 by 10 control at (10, 20) has its centre at (14, 4) and is clicked at (24, 24).
        QTest::mouseClick(Main().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          control.mapTo(&Main(), control.rect().center()));
        Settle();
    }
    // The keys go to whichever control has the focus, so a test clicks its target first. The text
    // is sent byte by byte, which suits ASCII only.
    void Type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(Main().windowHandle(), *c);
        Settle();
    }
    void Key(Qt::Key key) {
        QTest::keyClick(Main().windowHandle(), key);
        Settle();
    }

    // Optional, so that it can be built after the globals are reset and destroyed before the error
    // handler is removed.
    std::optional<PallowProgram> program_;
    std::vector<std::string> errors;
    std::vector<std::string> sent;
    bool canChat = true;
};

TEST_F(MainChatTest, TheChatAreaGrowsByTheScreensHeightAndShrinksBack) {
    Tfrmmain& main = Main();
    // The table starts with the chat bar collapsed.
    EXPECT_EQ(main.ClientHeight(), kCollapsedClientHeight);
    // Equal limits mean that the height can't be changed by hand while the bar is collapsed.
    EXPECT_EQ(main.minimumHeight(), main.maximumHeight());
    EXPECT_FALSE(main.ChatText().isEnabled());
    // `lines` is the screen height reported to the window and `top` its position before expanding;
    // `client` and `topAfter` are the client height and position expected afterwards.
    struct Case {
        int lines;
        int top;
        int client;
        int topAfter;
    };
    // The 600 line screen comes twice: from 100 the window moves up to 35, but from 40 it stays
    // where it is. On the other two screens it stays at 100 and only the height differs, 472
    // against 572.
    for (const Case& c : {Case{480, 100, 472, 100}, Case{600, 100, 522, 35}, Case{600, 40, 522, 40},
                          Case{768, 100, 572, 100}}) {
        SCOPED_TRACE(c.lines);
        main.move(main.x(), c.top);
        Settle();
        // Set before expanding, because the new height and position depend on it.
        main.SetScreenHeightSource([&c] { return c.lines; });
        main.ExpandChatArea();
        Settle();
        EXPECT_EQ(main.ClientHeight(), c.client);
        EXPECT_EQ(main.y(), c.topAfter);
        EXPECT_LT(main.minimumHeight(), main.maximumHeight());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 &main.ChatText(), &main.ChatHistory(), &main.SendButton()})
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        // The table keeps its place and size above the bar.
        EXPECT_EQ(main.Table().geometry(), QRect(0, 0, kMainClientWidth, kTableAreaHeight));
        // Both fields are filled here so that finding them empty after the collapse proves that it
        // cleared them.
        main.ChatText().setText("typed");
        main.ChatHistory().AddChatHistoryLine("said");

        main.CollapseChatArea();
        Settle();
        EXPECT_EQ(main.ClientHeight(), kCollapsedClientHeight);
        EXPECT_EQ(main.minimumHeight(), main.maximumHeight());
        EXPECT_FALSE(main.ChatText().isEnabled());
        EXPECT_FALSE(main.findChild<QPushButton*>("CryButton")->isEnabled());
        EXPECT_TRUE(main.ChatText().text().isEmpty());
        EXPECT_TRUE(main.ChatHistory().toPlainText().isEmpty());
    }
}

TEST_F(MainChatTest, TheChatBarSendsWhatIsTypedAndNothingForAnEmptyLine) {
    Tfrmmain& main = Main();
    main.SetScreenHeightSource([] { return 768; });
    main.ExpandChatArea();
    Settle();
    Click(main.ChatText());
    Key(Qt::Key_Return);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(main.ChatText().text().isEmpty());

    Type("hi");
    // The button adds its face to the typed text and sends both as one line: "hi" becomes "hi:)".
    Click(*main.findChild<QPushButton*>("HappyButton"));
    ASSERT_EQ(sent, std::vector<std::string>{"hi:)"});
    EXPECT_TRUE(main.ChatText().text().isEmpty());

    Click(main.ChatText());
    Type("yo");
    Key(Qt::Key_Return);
    // Return has already emptied the line, so this face goes out alone.
    Click(*main.findChild<QPushButton*>("CryButton"));
    EXPECT_EQ(sent, (std::vector<std::string>{"hi:)", "yo", ":O"}));

    // The Clear key empties the line; a line typed while no chat is possible goes nowhere.
    Click(main.ChatText());
    Type("gone");
    Key(Qt::Key_Clear);
    EXPECT_TRUE(main.ChatText().text().isEmpty());
    canChat = false;
    Type("lost");
    // The line is emptied even though nothing reaches the port, so the count stays at the three
    // lines sent before.
    Click(main.SendButton());
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_TRUE(main.ChatText().text().isEmpty());
    EXPECT_EQ(main.SendButton().toolTip(), "Sends the current chat message to other players");

    // A key typed in the history goes on in the edit line.
    main.ChatText().setText("ab");
    Click(main.ChatHistory());
    Type("c");
    EXPECT_EQ(main.ChatText().text(), "abc");
    EXPECT_TRUE(main.ChatText().hasFocus());
}

TEST_F(MainChatTest, AHistoryKeepsTheLast1001LinesAsPlainText) {
    ChatHistoryMemo& history = Main().ChatHistory();
    history.AddChatHistoryLine("<b>Ann</b> %s %n");
    for (int i = 2; i <= 1002; ++i) history.AddChatHistoryLine("line " + std::to_string(i));
    EXPECT_EQ(history.document()->blockCount(), kChatHistoryLines);
    EXPECT_EQ(history.document()->firstBlock().text().toStdString(), "line 2");
    history.clear();
    history.AddChatHistoryLine("<b>Ann</b> %s %n Café");
    EXPECT_EQ(history.toPlainText().toStdString(), "<b>Ann</b> %s %n Café");
}

TEST_F(MainChatTest, TheChatWindowTakesTurnsWithTheChatBar) {
    Tfrmmain& main = Main();
    main.SetScreenHeightSource([] { return 768; });
    ASSERT_NE(frmChatPalette, nullptr);
    EXPECT_EQ(frmChatPalette->windowTitle(), "Chat");
    EXPECT_GE(frmChatPalette->minimumWidth(), 250);
    EXPECT_GE(frmChatPalette->minimumHeight(), 100);
    gChatInBubblesPref = 0;
    main.ShowChatWindow1Click();
    Settle();
    EXPECT_TRUE(frmChatPalette->isVisible());
    // It first comes up on the screen beside or below the table, not over its menu.
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frmChatPalette->frameGeometry())) << screen.width();
    EXPECT_GT(frmChatPalette->y(), main.y());
    EXPECT_EQ(gChatWindowShown, 1);
    EXPECT_EQ(gChatInBubbles, 0);
    EXPECT_EQ(main.ClientHeight(), kCollapsedClientHeight);

    // Its happy button shows its pressed picture while held and sends on release.
    QToolButton& happy = frmChatPalette->HappyButton();
    const QImage up = happy.icon().pixmap(happy.iconSize()).toImage();
    EXPECT_EQ(up.size(), QSize(26, 26));
    frmChatPalette->activateWindow();
    Settle();
    frmChatPalette->ChatText().setText("yes");
    const QPoint at = happy.mapTo(frmChatPalette, happy.rect().center());
    // Press and release are sent separately, since a whole click would leave no moment to look at
    // the pressed picture.
    QTest::mousePress(frmChatPalette->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    Settle();
    EXPECT_NE(happy.icon().pixmap(happy.iconSize()).toImage(), up);
    QTest::mouseRelease(frmChatPalette->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    Settle();
    EXPECT_EQ(happy.icon().pixmap(happy.iconSize()).toImage(), up);
    EXPECT_EQ(sent, std::vector<std::string>{"yes:)"});
    EXPECT_TRUE(frmChatPalette->ChatText().text().isEmpty());

    // Closing the window hides it and brings the chat bar back.
    frmChatPalette->close();
    Settle();
    EXPECT_FALSE(frmChatPalette->isVisible());
    EXPECT_EQ(gChatWindowShown, 0);
    EXPECT_EQ(gChatInBubbles, 1);
    EXPECT_EQ(main.ClientHeight(), 572);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainChatTest, ThePuppetButtonShowsThePictureAndOpensThePuppetMenu) {
    Tfrmmain& main = Main();
    main.SetScreenHeightSource([] { return 768; });
    main.ExpandChatArea();
    Settle();
    SetPersonaPuppet("plaMumkin_Guy.dll");
    ASSERT_NE(frmMumkins, nullptr);
    frmMumkins->PersonaChanged();
    DibImage red;
    red.width = 64;
    red.height = 48;
    red.bitsPerPixel = 24;
    // One value for each of the 64 by 48 pixels, 3072 in all. With a single colour, scaling to the
    // button can't change what the centre shows.
    red.pixels.assign(64 * 48, 0xDC1010);
    frmMumkins->PushPicture(red, "red.jpg");
    QToolButton& button = main.PuppetButton();
    const QImage glyph = button.icon().pixmap(button.iconSize()).toImage();
    ASSERT_EQ(glyph.size(), QSize(button.width() - 4, button.height() - 4));
    EXPECT_EQ(glyph.pixelColor(glyph.width() / 2, glyph.height() / 2), QColor(0xDC, 0x10, 0x10));
    EXPECT_EQ(glyph.pixelColor(glyph.width() - 7, glyph.height() - 7), QColor(Qt::black));
    // The face colour around the picture is transparent.
    EXPECT_EQ(glyph.pixelColor(0, 0).alpha(), 0);

    // The menu opens at the button; My Identity opens the Preferences on the Identity page.
    int page = -1;
    // Queued before the click, because these steps have to run while the menu is open.
    QTimer::singleShot(0, [&] {
        auto* menu = main.findChild<QMenu*>("PuppetMenu");
        // A failed ASSERT leaves only this lambda, not the test; `page` then stays at -1.
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(menu->findChild<QMenu*>("MyPuppet1"), nullptr);
        QAction* identity = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == "MyIdentity1") identity = a;
        ASSERT_NE(identity, nullptr);
        EXPECT_TRUE(identity->isEnabled());
        // Queued before the Return key for the same reason: the key opens a modal dialog, which
        // this step reads and then closes.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                page = dialog->findChild<QTabWidget*>("PageControl1")->currentIndex();
                dialog->reject();
            }
        });
        menu->setActiveAction(identity);
        QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
    });
    Click(button);
    // Gives the dialog up to 20 more rounds, but stops as soon as the page is known.
    for (int i = 0; i < 20 && page < 0; ++i) Settle();
    EXPECT_EQ(page, kIdentityPage);
    // The persona is global, so it is cleared for the tests that follow.
    SetPersonaPuppet("");
}

}  // namespace
}  // namespace pallow
