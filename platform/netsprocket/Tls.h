#pragma once
// TLS 1.3 for the NetSprocket layer's connections, over OpenSSL with memory buffers: the layer
// moves the cipher text itself, so a connection's TLS state is used under the layer's own lock by
// whichever thread sends (a send writes at once) and by the I/O thread that reads. No OpenSSL
// type shows here.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/NetSprocket.h"

namespace pallow::netsprocket {

// Starts OpenSSL. An instance calls it before its I/O thread starts, so that OpenSSL's own clean-up
// at exit, registered now, runs after the instance (a static one too) has stopped that thread.
void InitTls();

// Frees what OpenSSL keeps for the calling thread (its error queue and random generators); a
// thread that used TLS calls it before it ends.
void ReleaseTlsThreadState();

// A host's certificate with its private key, and the server settings made from them.
class TlsCredentials {
  public:
    // A fresh key pair (P-256) and a self-signed certificate for it, made in memory.
    static std::shared_ptr<TlsCredentials> MakeSelfSigned();
    // A certificate (PEM, with any chain after it) and its private key (PEM); null when either
    // cannot be read or they do not belong together.
    static std::shared_ptr<TlsCredentials> FromPem(std::string_view certificatePem,
                                                   std::string_view privateKeyPem);
    ~TlsCredentials();
    TlsCredentials(const TlsCredentials&) = delete;
    TlsCredentials& operator=(const TlsCredentials&) = delete;

    const PeerCertificate& Certificate() const { return certificate_; }

    struct Context;  // the OpenSSL server context

  private:
    explicit TlsCredentials(std::unique_ptr<Context> context);
    std::unique_ptr<Context> context_;
    PeerCertificate certificate_;
    friend class TlsChannel;
};

// One end of a TLS connection. Cipher text from the peer goes in with Receive and comes out as
// the plain text it carried; plain text to send goes in with Send; TakeOutput hands over the
// cipher text waiting to go to the peer (handshake records included).
class TlsChannel {
  public:
    static std::unique_ptr<TlsChannel> Server(const TlsCredentials& credentials);
    // A client that accepts any certificate: the caller checks it once the handshake is done.
    static std::unique_ptr<TlsChannel> Client();
    ~TlsChannel();
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // False once the connection has failed (a bad record, a refused handshake, the peer closed).
    bool Receive(std::span<const std::uint8_t> cipher, std::vector<std::uint8_t>& plain);
    // False when the handshake is not done or the connection has failed.
    bool Send(std::span<const std::uint8_t> plain);
    // Appends the cipher text waiting to be written.
    void TakeOutput(std::vector<std::uint8_t>& cipher);
    bool HasOutput() const;
    bool Established() const { return established_; }
    bool Failed() const { return failed_; }
    // The peer's certificate, once established (a server asks none of its clients).
    bool GetPeerCertificate(PeerCertificate& certificate) const;

    struct State;

  private:
    explicit TlsChannel(std::unique_ptr<State> state);
    bool Advance();
    std::unique_ptr<State> state_;
    bool established_ = false;
    bool failed_ = false;
};

}  // namespace pallow::netsprocket
