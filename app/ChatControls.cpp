/*
 * Routes the keys and text of a chat's two controls. In the edit line, Return or Enter runs the
 * send callback and the base class never sees the key; in the history, a printable key goes to the
 * listener if one is set.
 */
#include "app/ChatControls.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace pallow {

ChatEdit::ChatEdit(QWidget* parent) : QLineEdit(parent) {}

void ChatEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            if (send_) send_();
            return;
        case Qt::Key_Clear:
            event->accept();
            clear();
            return;
        default:
            break;
    }
    // Catches a carriage return from a key other than Return or Enter, as Ctrl+M can give; it is
    // swallowed and sends nothing.
    if (event->text() == QStringLiteral("\r")) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

ChatHistoryMemo::ChatHistoryMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMaximumBlockCount(kChatHistoryLines);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void ChatHistoryMemo::AddChatHistoryLine(const std::string& line) {
    appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void ChatHistoryMemo::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Ctrl and Alt combinations stay with the base class, so Ctrl+C still copies. A space is
    // printable, so with a listener set it is passed on instead of scrolling.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (printable && typed_) {
        event->accept();
        typed_(text);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

std::string ChatLineOf(const QLineEdit& edit, std::string_view emoticon) {
    std::string line = edit.text().toStdString();
    line += emoticon;
    return line;
}

}  // namespace pallow
