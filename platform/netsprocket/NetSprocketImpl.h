#pragma once
// The inside of the NetSprocket layer, shared by its sources: the instance's state round the games'
// machines (Session.h) and its one I/O thread. The sockets, TLS records and timers beneath are
// the I/O machine's (NetSprocketIo.cpp, the one source that brings in asio).

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/NetSprocket.h"
#include "platform/netsprocket/Session.h"
#include "platform/netsprocket/Tls.h"

namespace pallow {

struct NSpAddress {
    std::vector<std::string> addresses;  // numeric, in the resolver's order
    std::uint16_t port = 0;
    CertificateCheck check;
};

struct NSpProtocol {
    std::uint16_t port = 0;
    std::string bindAddress;  // numeric; empty: every IPv4 address
};

struct NSpProtocolList {
    std::vector<std::unique_ptr<NSpProtocol>> protocols;
};

namespace netsprocket {

struct IoMachine;
using GamePtr = std::shared_ptr<NSpGame>;

}  // namespace netsprocket

struct NetSprocket::Impl : netsprocket::SessionEnv {
    using GamePtr = netsprocket::GamePtr;
    using LinkPtr = netsprocket::LinkPtr;
    using Batch = netsprocket::Batch;
    using Clock = netsprocket::Clock;

    explicit Impl(const Timing& t);
    ~Impl() override;

    Timing timing;
    mutable std::mutex mutex;
    std::condition_variable queueSignal;
    bool initialized = false;
    std::uint32_t connectTimeoutSeconds = kNSpDefaultConnectTimeoutSeconds;
    NSpJoinRequestHandlerProcPtr joinHandler = nullptr;
    void* joinContext = nullptr;
    NSpMessageHandlerProcPtr asyncHandler = nullptr;
    void* asyncContext = nullptr;
    GroupRequestPolicyProcPtr groupPolicy = nullptr;
    void* groupPolicyContext = nullptr;
    std::shared_ptr<netsprocket::TlsCredentials> hostCredentials;  // none: fresh for each game
    std::map<NSpGame*, GamePtr> games;
    std::vector<std::weak_ptr<NSpGame>> everyGame;  // disposed ones too, to be torn down at the end
    netsprocket::Session session;
    std::unique_ptr<netsprocket::IoMachine> io;

    // Locked helpers.
    GamePtr FindGame(NSpGameReference reference) const {
        auto it = games.find(reference);
        return it == games.end() ? nullptr : it->second;
    }
    void AddGame(const GamePtr& game);
    void CloseGame(const GamePtr& game);

    // What the games' machines ask (locked).
    Clock::time_point Now() const override { return timing.clock ? timing.clock() : Clock::now(); }
    bool Write(netsprocket::Link& link, std::span<const std::uint8_t> frame) override;
    void Close(netsprocket::Link& link, bool flush) override;
    std::optional<bool> AskJoinHandler(NSpGame& game, const NSpJoinRequestMessage& request,
                                       Str255& reason) override;
    bool AskGroupPolicy(NSpGame& game, NSpPlayerID player, NSpGroupID group, bool add) override;

    // Hands messages to the game's queue on the I/O thread, past the asynchronous handler.
    void PostLocal(const GamePtr& game, Batch messages);
    // I/O thread, unlocked: the asynchronous handler sees each message, then the queue takes
    // those it lets through, with one signal for all.
    void Deliver(const GamePtr& game, Batch& messages);
    // Reading that paused for room in the queue goes on (locked).
    void ResumeReading(const GamePtr& game);

    // The I/O machine.
    bool OnIoThread() const;
    // Opens the game's listening socket (unlocked).
    OSStatus Listen(const GamePtr& game, const NSpProtocol& protocol,
                    std::shared_ptr<netsprocket::TlsCredentials> credentials);
    void StartHostIo(const GamePtr& game);  // locked
    // Connects and finishes the TLS handshake within the time-out (unlocked, blocks); null when
    // that fails. The host's certificate comes back in certificate.
    LinkPtr Connect(const NSpAddress& address, std::chrono::milliseconds timeout,
                    PeerCertificate& certificate);
    void Abandon(const LinkPtr& link);                             // unlocked
    void StartJoinerIo(const GamePtr& game, const LinkPtr& link);  // locked
};

}  // namespace pallow
