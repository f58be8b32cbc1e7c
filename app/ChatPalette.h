#pragma once
// The chat window frmChatPalette ("Chat"): a window of its own beside the table with an edit
// line, a Send button, a happy and a sad picture button and the chat history, for players who
// want the chat apart from the table. Closing it only hides it, through the main window's toggle.

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

class QPushButton;
class QToolButton;

namespace pallow {

class ChatEdit;
class ChatHistoryMemo;

constexpr int kChatPaletteMinWidth = 250;
constexpr int kChatPaletteMinHeight = 100;
// The picture buttons' bitmaps of the program's resources.
constexpr int kHappyUpBitmap = 501;
constexpr int kHappyDownBitmap = 502;
constexpr int kSadUpBitmap = 503;
constexpr int kSadDownBitmap = 504;

class TfrmChatPalette : public QWidget {
  public:
    // `send` sends a chat line (UTF-8, never empty); `close` is the main window's toggle, run
    // when the window is closed.
    TfrmChatPalette(QWidget* parent, std::function<void(const std::string&)> send,
                    std::function<void()> close);

    // The edit's text followed by the emoticon is sent when it is not empty; the edit is emptied.
    void SendChatText(std::string_view emoticon);
    void AddChatHistoryLine(const std::string& line);

    ChatEdit& ChatText() { return *chatText_; }
    ChatHistoryMemo& ChatHistory() { return *chatHistory_; }
    QToolButton& HappyButton() { return *happy_; }
    QToolButton& SadButton() { return *sad_; }
    QPushButton& Send() { return *send_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QToolButton* PictureButton(const char* name, int upBitmap, int downBitmap,
                               std::string_view emoticon);

    std::function<void(const std::string&)> sendLine_;
    std::function<void()> close_;
    ChatEdit* chatText_ = nullptr;
    QPushButton* send_ = nullptr;
    QToolButton* happy_ = nullptr;
    QToolButton* sad_ = nullptr;
    ChatHistoryMemo* chatHistory_ = nullptr;
};

extern TfrmChatPalette* frmChatPalette;

}  // namespace pallow
