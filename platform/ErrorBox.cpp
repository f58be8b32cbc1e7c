/*
 * Sends error text to one replaceable handler, or to standard error while none is set.
 */
#include "platform/ErrorBox.h"

#include <cstdio>
#include <utility>

namespace pallow {

// A function-local static is constructed on first use, so even static initialisers elsewhere can
// call this.
static ErrorBoxHandler& Handler() {
    static ErrorBoxHandler handler;
    return handler;
}

void ShowErrorBox(const std::string& text) {
    if (Handler()) {
        Handler()(text);
    } else {
        std::fprintf(stderr, "Zorrin's Pallow: %s\n", text.c_str());
    }
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace pallow
