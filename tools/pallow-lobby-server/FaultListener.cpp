/*
 * Plays a faulty server on a plain IPv4 TCP socket. Listen must succeed first; it leaves the
 * socket in listener_, which Run polls and the destructor closes. Run blocks its caller, reports
 * each accepted peer, then closes the connection or holds it open according to the mode.
 */
#include "FaultListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace pallow::lobbyserver {

namespace {

// Bounds how long Run takes to notice that `running` turned false while no connection comes.
constexpr int kPollMilliseconds = 50;
// Held connections of the blackhole: enough for every test, bounded for a long run.
constexpr std::size_t kMaxHeld = 256;

}  // namespace

FaultListener::~FaultListener() {
    if (listener_ >= 0) ::close(listener_);
}

// A failure after socket() leaves the descriptor in listener_, for the destructor to close.
bool FaultListener::Listen(const std::string& address, std::uint16_t port, std::string& error) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (address.empty()) {
        where.sin_addr.s_addr = htonl(INADDR_ANY);
    } else if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        error = "not an IPv4 address: " + address;
        return false;
    }
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(listener_, 64) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // With port 0 the system picks the port at bind, so the real one is read back from the socket.
    socklen_t length = sizeof where;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &length);
    port_ = ntohs(where.sin_port);
    return true;
}

void FaultListener::Run(FaultMode mode, const std::atomic<bool>& running,
                        const std::function<void(const std::string& peer)>& accepted) {
    std::vector<int> held;
    while (running) {
        pollfd ready{listener_, POLLIN, 0};
        // A timeout (0) and an error (-1) both lead back to the check of `running`.
        if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int connection =
            ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::array<char, INET_ADDRSTRLEN> text{};
        ::inet_ntop(AF_INET, &peer.sin_addr, text.data(), text.size());
        accepted(text.data());
        switch (mode) {
            case FaultMode::Garbage: {
                // Looks like nothing a TLS client can take: the handshake fails at once.
                static constexpr char kGarbage[] = "\x15\x03\x03\x00\x02\x02\x28garbage, not TLS";
                (void)!::send(connection, kGarbage, sizeof kGarbage - 1, MSG_NOSIGNAL);
                // Kept open, so the client meets the bytes rather than a closed connection.
                held.push_back(connection);
                break;
            }
            case FaultMode::CloseOnAccept:
            case FaultMode::None:
                ::close(connection);
                break;
            case FaultMode::Blackhole:
                held.push_back(connection);
                break;
        }
        // The 257th held connection closes the oldest one, which leaves 256.
        if (held.size() > kMaxHeld) {
            ::close(held.front());
            held.erase(held.begin());
        }
    }
    // Held connections last no longer than the call.
    for (int connection : held) ::close(connection);
}

}  // namespace pallow::lobbyserver
