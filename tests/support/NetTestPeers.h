#pragma once
// Peers that speak our framing by hand over TLS on blocking sockets, so that a test can make one
// lie, babble, trickle or fall silent: RawPeer joins a host, RawHost is a host to join.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/NetFrame.h"
#include "platform/netsprocket/Tls.h"

namespace pallow::testing {

constexpr auto kPeerWait = std::chrono::seconds(5);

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
    bool Established() const { return tls_ && tls_->Established(); }

    // Runs the handshake to its end; false when it fails or takes too long.
    bool Handshake() {
        const auto deadline = std::chrono::steady_clock::now() + kPeerWait;
        Pump();
        while (!tls_->Established()) {
            if (!ReadSome(deadline)) return false;
        }
        Pump();
        return true;
    }

    void WriteRaw(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
        }
    }
    // Plain text through TLS.
    void Write(std::span<const std::uint8_t> bytes) {
        if (tls_->Send(bytes)) Pump();
    }
    void Send(const Frame& frame) { Write(EncodeFrame(frame)); }

    // The next frame; none when the connection closes or nothing comes in time.
    std::optional<Frame> Read(std::chrono::milliseconds wait = kPeerWait) {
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
        const auto deadline = std::chrono::steady_clock::now() + kPeerWait;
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
    std::optional<Frame> Read(std::chrono::milliseconds wait = kPeerWait) {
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
        if (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kPeerWait).count())) <= 0)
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

}  // namespace pallow::testing
