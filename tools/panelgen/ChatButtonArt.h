#pragma once
// The chat window's two picture buttons, each up and held down: a round brass button with a
// face that sends a pleased ":)" or a sad ":(" after the typed text.

#include <QImage>

namespace pallow::panelgen {

constexpr int kChatButtonSize = 26;

// Opaque RGB32 pictures of kChatButtonSize square, on the window's face colour.
QImage DrawChatButton(bool happy, bool pressed);

}  // namespace pallow::panelgen
