/*
 * Builds a separate chat window and funnels its ways of sending into one method. Return in the
 * edit line, the Send button and the release of a picture button end in SendChatText, which joins
 * the text and the emoticon, hands the line to the callback given at construction and empties the
 * edit. Sending adds nothing to the history here; lines get there through AddChatHistoryLine.
 */
#include "app/ChatPalette.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "app/ChatControls.h"
#include "platform/ErrorBox.h"
#include "prefs/dialogs/DialogWidgets.h"
#include "resources/ProgramResources.h"

namespace pallow {

// The constructor does not set this, so creating a window alone leaves it null.
TfrmChatPalette* frmChatPalette = nullptr;

namespace {

// A bitmap of the program's own resources; a missing one says so and shows as nothing.
QPixmap ProgramBitmap(int id) {
    std::string error;
    const auto dib = ProgramResources().LoadBitmap(static_cast<std::uint32_t>(id), &error);
    // The pixel count must match the size before the conversion reads the buffer: a 16 by 16
    // picture needs 256 entries. Widening the width first keeps the product out of int arithmetic.
    if (!dib || dib->width <= 0 || dib->height <= 0 ||
        dib->pixels.size() != static_cast<std::size_t>(dib->width) * dib->height) {
        ShowErrorBox("The chat window's picture " + std::to_string(id) +
                     " is missing from the program: " + error);
        // A null pixmap leaves the button without a picture, but it is still created and still
        // sends its emoticon.
        return {};
    }
    return QPixmap::fromImage(ImageOfDib(*dib));
}

}  // namespace

TfrmChatPalette::TfrmChatPalette(QWidget* parent, std::function<void(const std::string&)> send,
                                 std::function<void()> close)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sendLine_(std::move(send)),
      close_(std::move(close)) {
    setObjectName("frmChatPalette");
    setWindowTitle("Chat");
    setMinimumSize(kChatPaletteMinWidth, kChatPaletteMinHeight);
    resize(320, 220);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    chatText_ = new ChatEdit(this);
    chatText_->setObjectName("ChatText");
    chatText_->SetSend([this] { SendChatText({}); });
    send_ = new QPushButton("Send", this);
    send_->setObjectName("Send");
    send_->setAutoDefault(false);
    connect(send_, &QPushButton::clicked, this, [this] { SendChatText({}); });
    happy_ = PictureButton("HappyButton", kHappyUpBitmap, kHappyDownBitmap, ":)");
    sad_ = PictureButton("SadButton", kSadUpBitmap, kSadDownBitmap, ":(");
    chatHistory_ = new ChatHistoryMemo(this);
    chatHistory_->setObjectName("ChatHistory");
    layout->addWidget(chatText_, 0, 0);
    layout->addWidget(send_, 0, 1);
    layout->addWidget(happy_, 0, 2);
    layout->addWidget(sad_, 0, 3);
    layout->addWidget(chatHistory_, 1, 0, 1, 4);
    // Extra width goes to the edit line and extra height to the history.
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
}

QToolButton* TfrmChatPalette::PictureButton(const char* name, int upBitmap, int downBitmap,
                                            std::string_view emoticon) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    const QPixmap up = ProgramBitmap(upBitmap);
    const QPixmap down = ProgramBitmap(downBitmap);
    button->setIcon(QIcon(up));
    button->setIconSize(up.size());
    button->setAutoRaise(true);
    // Held down it shows its pressed picture; let go, it sends and shows the other again.
    connect(button, &QToolButton::pressed, this, [button, down] { button->setIcon(QIcon(down)); });
    // The lambda below outlives this call, so it needs a string of its own rather than the
    // caller's view.
    const std::string text(emoticon);
    connect(button, &QToolButton::released, this, [this, button, up, text] {
        button->setIcon(QIcon(up));
        SendChatText(text);
    });
    return button;
}

// With "hi" typed, the happy button sends "hi:)"; with nothing typed it sends ":)". The Send
// button on an empty edit sends nothing. The line is built before the edit is cleared, and the
// edit is cleared even when nothing was sent.
void TfrmChatPalette::SendChatText(std::string_view emoticon) {
    const std::string line = ChatLineOf(*chatText_, emoticon);
    if (!line.empty() && sendLine_) sendLine_(line);
    chatText_->clear();
}

void TfrmChatPalette::AddChatHistoryLine(const std::string& line) {
    chatHistory_->AddChatHistoryLine(line);
}

void TfrmChatPalette::closeEvent(QCloseEvent* event) {
    // The window stays; the main window's toggle hides it and brings the chat bar back.
    event->ignore();
    // Hiding is left to this callback: without one, the ignored event leaves the window open.
    if (close_) close_();
}

}  // namespace pallow
