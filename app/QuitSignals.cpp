/*
 * Carries a signal from the handler, which may interrupt any code, to the event loop, where
 * ordinary calls are allowed. The constructor makes the socket pair and its notifier before it
 * installs the handlers, and the destructor takes them down in reverse. The descriptors are
 * file-wide because a signal handler receives no object.
 */
#include "app/QuitSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace pallow {

namespace {

// The socket pair: the handler writes to [0], the notifier reads [1].
int gSignalSockets[2] = {-1, -1};
struct sigaction gOldTerm;
struct sigaction gOldInt;

void OnQuitSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // Async-signal-safe; a full socket already holds a pending quit.
    [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[0], &byte, 1);
    // The interrupted code may be about to read errno, which write can change.
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit) : quit_(std::move(quit)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalSockets) != 0)
        throw std::runtime_error("can't make the socket pair for the quit signals");
    notifier_ = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &gOldTerm);
    ::sigaction(SIGINT, &action, &gOldInt);
}

// The old handlers return first, so no later signal writes to a closed descriptor.
QuitSignals::~QuitSignals() {
    ::sigaction(SIGTERM, &gOldTerm, nullptr);
    ::sigaction(SIGINT, &gOldInt, nullptr);
    delete notifier_;
    ::close(gSignalSockets[0]);
    ::close(gSignalSockets[1]);
    gSignalSockets[0] = gSignalSockets[1] = -1;
}

// The non-blocking reads drain the socket, so signals that piled up give one call.
void QuitSignals::Read() {
    char bytes[16];
    bool any = false;
    while (::read(gSignalSockets[1], bytes, sizeof bytes) > 0) any = true;
    if (any && quit_) quit_();
}

}  // namespace pallow
