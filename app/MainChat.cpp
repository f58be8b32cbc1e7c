// The main window's chat bar below the table: its controls, how the window grows and shrinks
// around it, the chat lines sent and shown, the chat window's toggle, and the puppet button with
// its pop-up menu.

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "app/ChatControls.h"
#include "app/ChatPalette.h"
#include "app/Main.h"
#include "net/game/NetCommon.h"
#include "prefs/Preferences.h"
#include "prefs/dialogs/DialogWidgets.h"
#include "table/puppets/Mumkins.h"

namespace pallow {

namespace {

constexpr int kChatMargin = 2;
constexpr int kChatGap = 4;
constexpr int kChatLineHeight = 22;
constexpr int kSendWidth = 52;
constexpr int kEmoteWidth = 32;
// With a margin of 2 above and below, the 48-pixel button exactly fills the smallest band of 52
// (kChatBandMinHeight). Change one and the other has to follow.
constexpr int kPuppetButtonSize = 48;
// Full screen, an expanded chat bar keeps the band it has on a screen of 600 lines.
constexpr int kFullScreenChatBand = kChatClientHeight600 - kTableAreaHeight;

// The name becomes the button's object name; the emoticon is both its caption and the text handed
// to SendChatText.
struct EmoteButton {
    const char* name;
    const char* emoticon;
};
// Listed from left to right. LayoutClientArea places them from the last to the first, starting at
// the right edge.
constexpr EmoteButton kEmoteButtons[] = {
    {"HappyButton", ":)"}, {"WinkButton", ":))"}, {"SadButton", ":("}, {"CryButton", ":O"}};

Rgb RgbOf(const QColor& c) {
    return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue())};
}

}  // namespace

// The client area: the table with the chat bar below it, laid out by the main window.
class MainClientArea : public QWidget {
  public:
    // The callback is run after each resize event. LayoutClientArea uses the chat bar's controls
    // without null checks, so no resize event may arrive before BuildClientArea has made them all;
    // Qt holds resize events back while a widget is hidden.
    MainClientArea(QWidget* parent, std::function<void()> layout)
        : QWidget(parent), layout_(std::move(layout)) {}

    // The stored layout's client area, which the window is first shown with.
    QSize sizeHint() const override { return {kMainClientWidth, kMainClientHeight}; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (layout_) layout_();
    }

  private:
    std::function<void()> layout_;
};

// Needs table_ to exist already, since the table is moved under the new client area here. The
// client area becomes the central widget, and the chat bar's controls are children of chatBar_, so
// Qt deletes them with it.
void Tfrmmain::BuildClientArea() {
    client_ = new MainClientArea(this, [this] { LayoutClientArea(); });
    client_->setObjectName("ClientArea");
    setCentralWidget(client_);
    table_->setParent(client_);
    chatBar_ = new QWidget(client_);
    chatBar_->setObjectName("ChatBar");

    puppetButton_ = new QToolButton(chatBar_);
    puppetButton_->setObjectName("PuppetButton");
    puppetButton_->setFixedSize(kPuppetButtonSize, kPuppetButtonSize);
    connect(puppetButton_, &QToolButton::clicked, this, [this] { PuppetButtonClick(); });

    chatText_ = new ChatEdit(chatBar_);
    chatText_->setObjectName("ChatText");
    chatText_->SetSend([this] { SendChatText(*chatText_, {}); });
    sendButton_ = new QPushButton("Send", chatBar_);
    sendButton_->setObjectName("SendButton");
    sendButton_->setToolTip("Sends the current chat message to other players");
    sendButton_->setAutoDefault(false);
    connect(sendButton_, &QPushButton::clicked, this, [this] { SendChatText(*chatText_, {}); });
    for (const EmoteButton& e : kEmoteButtons) {
        auto* button = new QPushButton(e.emoticon, chatBar_);
        button->setObjectName(e.name);
        button->setAutoDefault(false);
        // Each handler keeps its own copy, because the loop's reference is gone by the time the
        // button is clicked.
        const std::string emoticon = e.emoticon;
        connect(button, &QPushButton::clicked, this,
                [this, emoticon] { SendChatText(*chatText_, emoticon); });
        emoteButtons_.push_back(button);
    }
    chatHistory_ = new ChatHistoryMemo(chatBar_);
    chatHistory_->setObjectName("ChatHistory");
    // A key typed in the history goes on in the edit line.
    chatHistory_->SetTypedListener([this](const QString& typed) {
        // The edit is disabled while the bar is collapsed; text typed in the history is then
        // dropped.
        if (!chatText_->isEnabled()) return;
        // With the focus moved, the following keys go straight to the edit. The text that came
        // through the history is added at the end, wherever the cursor stood before.
        chatText_->setFocus(Qt::OtherFocusReason);
        chatText_->setText(chatText_->text() + typed);
        chatText_->setCursorPosition(static_cast<int>(chatText_->text().size()));
    });
    // The screen the window is on counts before the primary one. With no screen at all, 600 lines
    // are assumed, so ExpandChatArea picks a client height of 522.
    screenHeight_ = [this] {
        const QScreen* screen =
            this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->size().height() : kChatScreenLines600;
    };
    client_->resize(kMainClientWidth, kMainClientHeight);
}

// The puppet button is left out on purpose of this list: collapsing and expanding enable and
// disable what is listed here, and the puppet button keeps its state.
std::vector<QWidget*> Tfrmmain::ChatControls() const {
    std::vector<QWidget*> controls{chatText_, chatHistory_, sendButton_};
    controls.insert(controls.end(), emoteButtons_.begin(), emoteButtons_.end());
    return controls;
}

// Splits the client area at bandTop. In a window the split stays at 420: a client height of 526
// leaves a band of 106, while the collapsed 418 gives -2 and hides the bar. Full screen with 768
// lines, an expanded bar takes 102 and the table 666; collapsed, the table gets all 768.
void Tfrmmain::LayoutClientArea() {
    const int w = client_->width();
    const int h = client_->height();
    int bandTop = kTableAreaHeight;
    if (fullScreenLayout_) {
        // The table fills what the chat bar leaves, scaled as on the full-screen mode.
        bandTop = std::max(0, h - (chatExpanded_ ? kFullScreenChatBand : 0));
        table_->setGeometry(0, 0, w, bandTop);
    } else {
        // Only the position is set here; in a window the table's size is left alone.
        table_->move(0, 0);
    }
    const int band = h - bandTop;
    chatBar_->setVisible(band > 0);
    if (band <= 0) return;
    chatBar_->setGeometry(0, bandTop, w, band);
    const int right = w - kChatMargin;
    const int left = kChatMargin + kPuppetButtonSize + kChatGap;
    puppetButton_->move(kChatMargin, kChatMargin);
    // The top row is filled from the right. At a width of 618 the emoticon buttons start at 584,
    // 552, 520 and 488, Send at 432, and the edit takes the 374 pixels from 54 up to the gap
    // before Send.
    int x = right;
    for (auto it = emoteButtons_.rbegin(); it != emoteButtons_.rend(); ++it) {
        x -= kEmoteWidth;
        (*it)->setGeometry(x, kChatMargin, kEmoteWidth, kChatLineHeight);
    }
    x -= kChatGap + kSendWidth;
    sendButton_->setGeometry(x, kChatMargin, kSendWidth, kChatLineHeight);
    chatText_->setGeometry(left, kChatMargin, std::max(0, x - kChatGap - left), kChatLineHeight);
    // The history starts 28 lines into the band, so a band of 106 leaves it 76 lines and the
    // smallest band of 52 leaves it 22. The clamps to 0 keep a very small window from producing
    // negative sizes.
    const int historyTop = kChatMargin + kChatLineHeight + kChatGap;
    chatHistory_->setGeometry(left, historyTop, std::max(0, right - left),
                              std::max(0, band - historyTop - kChatMargin));
}

int Tfrmmain::ClientHeight() const { return client_->height(); }

// Takes client heights and turns them into window heights. The limits must be set before the
// resize, because Qt keeps a resize within the limits in force: growing from the collapsed state,
// whose maximum is also 418, would otherwise get nowhere.
void Tfrmmain::SetClientHeight(int height, int minimum, int maximum) {
    // The window holds its menu bar besides the client area.
    const int chrome = menuBar()->sizeHint().height();
    setMinimumHeight(chrome + minimum);
    // QWIDGETSIZE_MAX means no limit and is the largest size Qt accepts, so the menu bar's height
    // must not be added to it.
    setMaximumHeight(maximum == QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : chrome + maximum);
    resize(width(), chrome + height);
}

void Tfrmmain::RestoreChatHeightLimits() {
    if (chatExpanded_) {
        // An expanded window keeps its height if that is enough: 500 stays 500, 430 becomes 470.
        SetClientHeight(std::max(ClientHeight(), kExpandedMinClientHeight),
                        kExpandedMinClientHeight, QWIDGETSIZE_MAX);
    } else {
        SetClientHeight(kCollapsedClientHeight, kCollapsedClientHeight, kCollapsedClientHeight);
    }
}

void Tfrmmain::SetScreenHeightSource(std::function<int()> source) {
    // An empty function is ignored, because ExpandChatArea calls screenHeight_ without checking
    // it.
    if (source) screenHeight_ = std::move(source);
}

void Tfrmmain::CollapseChatArea() {
    // Full screen the window keeps the screen: only the bar goes, the table takes its place.
    if (!fullScreenLayout_ && ClientHeight() > kTableAreaHeight) {
        // Equal minimum and maximum stop the user from changing the height while the bar is
        // collapsed.
        SetClientHeight(kCollapsedClientHeight, kCollapsedClientHeight, kCollapsedClientHeight);
    }
    chatExpanded_ = false;
    for (QWidget* control : ChatControls()) control->setEnabled(false);
    chatText_->clear();
    chatHistory_->clear();
    // Full screen, no resize takes place, so this call is what makes the changed chatExpanded_
    // take effect.
    LayoutClientArea();
}

void Tfrmmain::ExpandChatArea() {
    chatExpanded_ = true;
    if (!fullScreenLayout_ && ClientHeight() < kTableAreaHeight + kChatBandMinHeight) {
        // Reached only when the band would be under 52 lines; a taller window keeps its height and
        // its limits. From the collapsed state the band becomes 152, 102 or 52 lines, depending on
        // the screen.
        const int lines = screenHeight_();
        int height = kChatClientHeightSmall;
        if (lines > kChatScreenLines600) {
            height = kChatClientHeightLarge;
        } else if (lines == kChatScreenLines600) {
            height = kChatClientHeight600;
            // On a screen of 600 lines the window moves up first to keep its bottom on it.
            if (y() > kChatMoveUp600) move(x(), y() - kChatMoveUp600);
        }
        SetClientHeight(height, kExpandedMinClientHeight, QWIDGETSIZE_MAX);
    }
    for (QWidget* control : ChatControls()) control->setEnabled(true);
    LayoutClientArea();
}

bool Tfrmmain::ChatExpanded() const { return chatExpanded_; }

void Tfrmmain::SetChatPort(std::function<bool()> canChat,
                           std::function<void(const std::string&)> sendChat) {
    // Passing empty functions shuts sending off, since SendChatLine checks both before using them.
    canChat_ = std::move(canChat);
    sendChat_ = std::move(sendChat);
}

void Tfrmmain::SendChatLine(const std::string& line) {
    if (line.empty() || !canChat_ || !canChat_() || !sendChat_) return;
    sendChat_(line);
}

void Tfrmmain::SendChatText(QLineEdit& edit, std::string_view emoticon) {
    // The line has to be built and sent before the edit is cleared, as its text comes from the
    // edit.
    SendChatLine(ChatLineOf(edit, emoticon));
    edit.clear();
}

void Tfrmmain::AddChatHistoryLine(const std::string& line) {
    if (frmChatPalette != nullptr) frmChatPalette->AddChatHistoryLine(line);
    // The bar's history is filled even while it is collapsed, so lines that came in meanwhile are
    // there when it expands. Lines from before the collapse are gone, because CollapseChatArea
    // clears it.
    chatHistory_->AddChatHistoryLine(line);
}

void Tfrmmain::ShowChatWindow1Click() {
    if (frmChatPalette == nullptr) return;
    // The window's real visibility decides the direction, not gChatWindowShown, which is only
    // brought into line afterwards.
    if (frmChatPalette->isVisible()) {
        frmChatPalette->hide();
        gChatWindowShown = 0;
        // Without the chat window, chat goes in bubbles whatever the preference says; the
        // preference counts again once the window is shown.
        gChatInBubbles = 1;
        ExpandChatArea();
    } else {
        ShowChatPalette();
        gChatWindowShown = 1;
        gChatInBubbles = gChatInBubblesPref != 0 ? 1 : 0;
        CollapseChatArea();
    }
}

void Tfrmmain::ShowChatPalette() {
    // Placement happens once per run of the window; later calls show the palette wherever it was
    // left.
    if (!chatPalettePlaced_) {
        // First shown beside the table, where the screen has room, else below it.
        chatPalettePlaced_ = true;
        const QScreen* screen =
            this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
        const QRect table = frameGeometry();
        // For a frame at x 100 and 618 wide, the right edge is 717 and the palette starts at 721.
        // If it is 300 wide it fits on a screen of 1024, but on one of 800 it goes below the table
        // at x 100.
        QPoint at = table.topRight() + QPoint(kChatGap, 0);
        if (room.isValid() && at.x() + frmChatPalette->width() > room.right())
            at = table.bottomLeft() + QPoint(0, kChatGap);
        if (room.isValid()) {
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp does not allow. A palette larger than the screen therefore sits at its
            // left or top edge.
            at.setX(std::clamp(at.x(), room.left(),
                               std::max(room.left(), room.right() - frmChatPalette->width())));
            at.setY(std::clamp(at.y(), room.top(),
                               std::max(room.top(), room.bottom() - frmChatPalette->height())));
        }
        frmChatPalette->move(at);
    }
    frmChatPalette->show();
}

// Follows gChatWindowShown and changes neither chat flag. Whenever the chat window is the choice,
// the bar's edit and history are emptied again, even if the bar was already collapsed.
void Tfrmmain::ApplyChatLayout() {
    if (frmChatPalette == nullptr) return;
    if (gChatWindowShown != 0) {
        CollapseChatArea();
        ShowChatPalette();
    } else {
        ExpandChatArea();
        frmChatPalette->hide();
    }
}

// --- The puppet button ---------------------------------------------------------------------------

void Tfrmmain::RedrawPuppetButton() {
    if (frmMumkins == nullptr) return;
    const QPalette& palette = puppetButton_->palette();
    const QColor face = palette.color(QPalette::Button);
    // The glyph is drawn at the button's size on its current face colour, and the mask below
    // relies on that exact colour. A changed palette or button size needs a new call.
    const Picture24 glyph =
        frmMumkins->RedrawPuppetButton(puppetButton_->width(), puppetButton_->height(), RgbOf(face),
                                       RgbOf(palette.color(QPalette::Dark)), forms_.players);
    QPixmap pixmap = QPixmap::fromImage(ImageOfPicture(glyph));
    // The face colour is the glyph's transparent colour.
    pixmap.setMask(pixmap.createMaskFromColor(face, Qt::MaskInColor));
    puppetButton_->setIcon(QIcon(pixmap));
    puppetButton_->setIconSize(pixmap.size());
}

// Made afresh for each opening and deleted by Qt when it closes, so no caller may keep the
// pointer. frmMumkins must not be null; PuppetButtonClick checks that first.
QMenu* Tfrmmain::BuildPuppetMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("PuppetMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Brings the model up to date before its captions, checks and enabled states are copied into
    // the menu.
    frmMumkins->UpdatePuppetMenu();
    for (const MenuItemModel& item : frmMumkins->PuppetMenu.items) {
        if (item.caption == kMenuSeparatorCaption) {
            menu->addSeparator();
            continue;
        }
        if (item.id == kMyPuppetItem) {
            QMenu* sub = menu->addMenu(QString::fromStdString(item.caption));
            sub->setObjectName("MyPuppet1");
            for (const MenuItemModel& persona : frmMumkins->MyPuppetMenu.items) {
                QAction* action = sub->addAction(QString::fromStdString(persona.caption));
                action->setCheckable(true);
                action->setChecked(persona.checked);
                // The handler holds the number instead of a reference to the model's item, and
                // looks at frmMumkins again when the item is chosen.
                const int index = persona.id;
                connect(action, &QAction::triggered, this, [index] {
                    if (frmMumkins != nullptr) frmMumkins->MyPuppetClick(index);
                });
            }
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.caption));
        action->setObjectName(item.id == kMyIdentityItem ? "MyIdentity1"
                                                         : QString("PuppetMenu%1").arg(item.id));
        action->setEnabled(item.enabled);
        // Only an item that is checked now is made checkable, so the others don't appear as
        // unticked options.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [id] {
            if (frmMumkins != nullptr) frmMumkins->HandleMumkinMenuSelection(id);
        });
    }
    return menu;
}

void Tfrmmain::PuppetButtonClick() {
    if (frmMumkins == nullptr) return;
    // At the button's right edge and top.
    BuildPuppetMenu()->popup(puppetButton_->mapToGlobal(QPoint(puppetButton_->width(), 0)));
}

void Tfrmmain::MumkinPictureChanged() {
    // The button is redrawn with or without a network form; only the broadcast depends on one.
    RedrawPuppetButton();
    if (forms_.netCommon != nullptr && frmMumkins != nullptr)
        forms_.netCommon->BroadcastMumkinImage(frmMumkins->SelectedPicture());
}

}  // namespace pallow
