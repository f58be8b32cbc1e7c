#pragma once
// What the NetSprocket tests share: machines (an instance with its game) on loopback, the
// messages they send, a clock to move by hand, and peers that speak our framing by hand over TLS
// on blocking sockets, so that a test can make one lie, babble, trickle or fall silent: RawPeer
// joins a host, RawHost is a host to join; and a relay that keeps what passes between a joiner
// and its host.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/NetFrame.h"
#include "platform/NetSprocket.h"
#include "platform/netsprocket/Tls.h"

namespace pallow::nettest {

using namespace std::chrono_literals;

constexpr auto kWait = 5s;
constexpr NSpGameID kGameCode = 0x4D4F5257;  // MORW

// Refused joins answered soon, where the delay is not what a test is about.
inline NetSprocket::Timing QuickRefusals() {
    NetSprocket::Timing timing;
    timing.refusalDelay = 5ms;
    timing.maxRefusalDelay = 20ms;
    return timing;
}

// A clock the test moves by hand, for the deadlines that matter.
class FakeClock {
  public:
    NetSprocket::Timing Timing(NetSprocket::Timing timing = {}) {
        timing.clock = [this] { return Now(); };
        return timing;
    }
    std::chrono::steady_clock::time_point Now() const {
        return start_ + std::chrono::nanoseconds(elapsed_.load());
    }
    void Advance(std::chrono::nanoseconds step) { elapsed_ += step.count(); }

  private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> elapsed_{0};
};

// Short enough that a silent peer is found out within a test.
inline NetSprocket::Timing FastTiming() {
    NetSprocket::Timing timing;
    timing.keepAliveInterval = 100ms;
    timing.peerTimeout = 1000ms;
    timing.lingerTime = 500ms;
    return timing;
}

inline std::vector<std::uint8_t> Message(std::int32_t what, NSpPlayerID to,
                                         std::string_view body = {}) {
    std::vector<std::uint8_t> bytes(kNSpMessageHeaderSize + body.size());
    NSpMessageHeader header;
    NSpClearMessageHeader(&header);
    header.what = what;
    header.to = to;
    header.messageLen = static_cast<std::uint32_t>(bytes.size());
    StoreMessageHeader(header, bytes);
    std::copy_n(body.data(), body.size(), bytes.data() + kNSpMessageHeaderSize);
    return bytes;
}

inline std::string BodyOf(const NSpMessage& message) {
    const auto bytes = message.Bytes().subspan(kNSpMessageHeaderSize);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline std::int32_t Native32(const NSpMessage& message, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, message.Bytes().data() + at, sizeof value);
    return value;
}

inline std::string PStrAt(const NSpMessage& message, std::size_t at, std::size_t field) {
    return std::string(PStrText(message.Bytes().subspan(at, field)));
}

// One machine: an instance with the game it hosts or joined.
struct Machine {
    explicit Machine(const NetSprocket::Timing& timing = {}, std::uint32_t queueElements = 0)
        : instance(std::make_unique<NetSprocket>(timing)), ns(*instance) {
        EXPECT_EQ(ns.NSpInitialize(0, 0, queueElements, kGameCode, 0), 0);
    }

    NSpMessagePtr Next() { return ns.WaitMessage(game, kWait); }

    // The next message, which must be of this code.
    NSpMessagePtr Expect(std::int32_t what) {
        NSpMessagePtr message = Next();
        EXPECT_TRUE(message) << "no message " << what;
        if (message) {
            EXPECT_EQ(message->What(), what);
        }
        return message;
    }

    // The body of the next message, which must be of this code.
    std::string ExpectBody(std::int32_t what) {
        NSpMessagePtr message = Expect(what);
        return message ? BodyOf(*message) : "<none>";
    }

    void ExpectEmpty() { EXPECT_FALSE(ns.NSpMessage_Get(game)); }

    OSStatus Send(std::int32_t what, NSpPlayerID to, std::string_view body = {},
                  NSpFlags flags = kNSpSendFlag_Registered) {
        return ns.NSpMessage_Send(game, Message(what, to, body), flags);
    }

    NSpPlayerID Id() { return ns.NSpPlayer_GetMyID(game); }

    std::unique_ptr<NetSprocket> instance;  // reset: the machine vanishes without a word
    NetSprocket& ns;
    NSpGameReference game = nullptr;
};

inline OSStatus Host(Machine& machine, std::uint32_t maxPlayers = 4,
                     std::string_view password = "") {
    NSpProtocolListReference list = nullptr;
    EXPECT_EQ(NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &list), 0);
    const OSStatus result = machine.ns.NSpGame_Host(
        &machine.game, list, maxPlayers, MakeStr31("Table"), MakeStr31(password),
        MakeStr31("Hostess"), 0, kNSpClientServer, kNSpGameFlag_DontAdvertise);
    NSpProtocolList_Dispose(list);
    return result;
}

inline OSStatus Join(Machine& machine, std::uint16_t port, std::string_view name,
                     std::string_view password = "",
                     std::span<const std::uint8_t> customData = {}) {
    NSpAddressReference address =
        NSpCreateIPAddressReference("127.0.0.1", std::to_string(port).c_str());
    EXPECT_NE(address, nullptr);
    const OSStatus result = machine.ns.NSpGame_Join(&machine.game, address, MakeStr31(name),
                                                    MakeStr31(password), 0, customData, 0);
    NSpReleaseAddressReference(address);
    return result;
}

// A TLS connection on a blocking socket (or plain bytes, for what is not TLS at all).
class TlsStream {
  public:
    TlsStream(int fd, std::unique_ptr<netsprocket::TlsChannel> tls)
        : fd_(fd), tls_(std::move(tls)) {}
    ~TlsStream() {
        if (fd_ >= 0) ::close(fd_);
    }
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    int fd() const { return fd_; }
    bool Closed() const { return closed_; }
    bool Established() const { return tls_ && tls_->Established(); }

    // Runs the handshake to its end; false when it fails or takes too long.
    bool Handshake() {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        Pump();
        while (!tls_->Established()) {
            if (!ReadSome(deadline)) return false;
        }
        Pump();
        return true;
    }

    void WriteRaw(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty() && !closed_) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                closed_ = true;
                return;
            }
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
        }
    }
    // Plain text through TLS.
    void Write(std::span<const std::uint8_t> bytes) {
        if (tls_->Send(bytes)) Pump();
    }
    void Send(const Frame& frame) { Write(EncodeFrame(frame)); }

    // The next frame; none when the connection closes or nothing comes in time.
    std::optional<Frame> Read(std::chrono::milliseconds wait = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const FrameSplit split = SplitFrame(input_);
            if (split.status == FrameSplit::Status::Complete) {
                std::optional<Frame> frame = DecodeFrame(split.frame);
                input_.erase(input_.begin(),
                             input_.begin() + static_cast<std::ptrdiff_t>(split.consumed));
                return frame;
            }
            if (split.status == FrameSplit::Status::Malformed) return std::nullopt;
            if (!ReadSome(deadline)) return std::nullopt;
        }
    }

    // True when the other side closes the connection within the wait (frames before it are
    // skipped).
    bool ClosedByPeer() {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (ReadSome(deadline)) input_.clear();
        return closed_;
    }

  private:
    void Pump() {
        std::vector<std::uint8_t> out;
        tls_->TakeOutput(out);
        WriteRaw(out);
    }
    // False at the deadline, at the end of the stream or when TLS fails.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        std::array<std::uint8_t, 16384> chunk;
        const ssize_t got = ::recv(fd_, chunk.data(), chunk.size(), 0);
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        if (!tls_ ||
            !tls_->Receive(std::span(chunk).first(static_cast<std::size_t>(got)), input_)) {
            closed_ = true;  // a TLS alert or the close that ends TLS
            return false;
        }
        Pump();
        return true;
    }

    int fd_ = -1;
    std::unique_ptr<netsprocket::TlsChannel> tls_;
    std::vector<std::uint8_t> input_;
    bool closed_ = false;
};

inline sockaddr_in Loopback(std::uint16_t port, const char* address = "127.0.0.1") {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

struct PeerOptions {
    const char* source = "127.0.0.1";  // the address the peer connects from
    bool tls = true;                   // false: plain bytes, no handshake
    int receiveBuffer = 0;             // a small one makes a reader that stops stall soon
};

// A joiner by hand.
class RawPeer {
  public:
    explicit RawPeer(std::uint16_t port, PeerOptions options = {}) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (options.receiveBuffer > 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &options.receiveBuffer,
                         sizeof options.receiveBuffer);
        }
        sockaddr_in source = Loopback(0, options.source);
        ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        sockaddr_in address = Loopback(port);
        connected_ = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        stream_ = std::make_unique<TlsStream>(
            fd, options.tls ? netsprocket::TlsChannel::Client() : nullptr);
        if (connected_ && options.tls) connected_ = stream_->Handshake();
    }

    bool Connected() const { return connected_; }
    TlsStream& Stream() { return *stream_; }
    void Write(std::span<const std::uint8_t> bytes) { stream_->Write(bytes); }
    void WriteRaw(std::span<const std::uint8_t> bytes) { stream_->WriteRaw(bytes); }
    void Send(const Frame& frame) { stream_->Send(frame); }
    std::optional<Frame> Read(std::chrono::milliseconds wait = kWait) {
        return stream_->Read(wait);
    }
    bool ClosedByHost() { return stream_->ClosedByPeer(); }

    // Hello, then frames up to Approved; the id the host gave.
    NSpPlayerID JoinAs(const std::string& name, const std::string& password = "") {
        Send(HelloFrame{kFrameProtocolVersion, 0, name, password, {}});
        NSpPlayerID id = 0;
        while (auto frame = Read()) {
            if (auto* welcome = std::get_if<WelcomeFrame>(&*frame)) id = welcome->yourId;
            if (std::holds_alternative<ApprovedFrame>(*frame)) return id;
        }
        return 0;
    }

  private:
    bool connected_ = false;
    std::unique_ptr<TlsStream> stream_;
};

// A host by hand: it listens on 127.0.0.1 and takes one joiner at a time.
class RawHost {
  public:
    RawHost() : credentials_(netsprocket::TlsCredentials::MakeSelfSigned()) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RawHost() { ::close(listener_); }
    RawHost(const RawHost&) = delete;
    RawHost& operator=(const RawHost&) = delete;

    std::uint16_t Port() const { return port_; }
    const PeerCertificate& Certificate() const { return credentials_->Certificate(); }

    // The next joiner, its TLS handshake done (false: none came in time).
    std::unique_ptr<TlsStream> Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kWait).count())) <= 0)
            return nullptr;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return nullptr;
        auto stream =
            std::make_unique<TlsStream>(fd, netsprocket::TlsChannel::Server(*credentials_));
        if (!stream->Handshake()) return nullptr;
        return stream;
    }

  private:
    std::shared_ptr<netsprocket::TlsCredentials> credentials_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
};

// Copies what passes between a joiner and its host, both ways.
class Relay {
  public:
    explicit Relay(std::uint16_t to) : to_(to) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~Relay() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::uint16_t Port() const { return port_; }
    std::string Captured() {
        std::lock_guard lock(mutex_);
        return captured_;
    }

  private:
    void Run() {
        pollfd wait{listener_, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0) return;
        const int joiner = ::accept(listener_, nullptr, nullptr);
        const int host = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(to_);
        ::connect(host, reinterpret_cast<sockaddr*>(&address), sizeof address);
        while (!stop_) {
            pollfd both[2] = {{joiner, POLLIN, 0}, {host, POLLIN, 0}};
            if (::poll(both, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if ((both[i].revents & (POLLIN | POLLHUP)) == 0) continue;
                char chunk[4096];
                const ssize_t got = ::recv(both[i].fd, chunk, sizeof chunk, 0);
                if (got <= 0) {
                    stop_ = true;
                    break;
                }
                {
                    std::lock_guard lock(mutex_);
                    captured_.append(chunk, static_cast<std::size_t>(got));
                }
                ::send(i == 0 ? host : joiner, chunk, static_cast<std::size_t>(got), MSG_NOSIGNAL);
            }
        }
        ::close(joiner);
        ::close(host);
    }

    std::uint16_t to_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::string captured_;
};

}  // namespace pallow::nettest
