#pragma once
// The controls a chat is typed and read in, shared by the main window's chat bar and the chat
// window: the edit line and the history.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <string_view>

namespace pallow {

// A history keeps this many lines: the one after drops the first.
constexpr int kChatHistoryLines = 1001;

// The edit line of a chat. Enter is taken (never handed on) and sends; the Clear key (virtual
// key 12) empties the line; a carriage return never becomes part of the text.
class ChatEdit : public QLineEdit {
  public:
    explicit ChatEdit(QWidget* parent);
    void SetSend(std::function<void()> send) { send_ = std::move(send); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<void()> send_;
};

// A chat history: read only, plain text (a received line is never read as markup), a vertical
// scroll bar, at most kChatHistoryLines lines. A line added while the reader has scrolled back
// leaves the view where it is.
class ChatHistoryMemo : public QPlainTextEdit {
  public:
    explicit ChatHistoryMemo(QWidget* parent);
    // Called with the text of a key typed while the history has the focus; empty: the key is
    // the memo's own (scrolling, selecting).
    void SetTypedListener(std::function<void(const QString&)> typed) { typed_ = std::move(typed); }
    // Appends one line (UTF-8).
    void AddChatHistoryLine(const std::string& line);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<void(const QString&)> typed_;
};

// The edit's text followed by the emoticon (UTF-8), as the chat sends it.
std::string ChatLineOf(const QLineEdit& edit, std::string_view emoticon);

}  // namespace pallow
