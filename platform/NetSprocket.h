#pragma once
// NetSprocket: network games of players and groups that exchange messages, as the network game
// and the lobby call it, carried over TCP by our own framing (platform/NetFrame.h).
//
// One machine hosts a game (client-server: every message passes through the host, which stamps
// the sender of each one with the id of the connection it came in on); the others join it. Each
// game queues the messages it receives, system messages (players joining and leaving, group
// changes, the game's end) included, until the program takes them with NSpMessage_Get.
//
// The state lives in a NetSprocket object with one I/O thread. The program uses its one instance
// (ProgramNetSprocket, reached through the free functions of the same names); tests make several.
// The join-request handler, the group-request policy and the asynchronous message handler run on
// the I/O thread; they may call the instance's non-blocking operations (everything but
// NSpGame_Join).
//
// Every connection is TLS 1.3. A host presents a certificate (one it was given, or one made fresh
// for each game); a joiner checks it with the hook attached to the address it joins, and without
// a hook takes any certificate (the connection is then private against listeners, not against a
// host that stands in for another). Nothing of the join, the password included, is sent before
// the check has passed.
//
// What the host takes from strangers is bounded: a connection must finish its join (TLS, Hello,
// the answer) within the handshake time-out; at most kMaxUnjoinedConnections connections (and
// kMaxUnjoinedPerAddress from one address) may be unfinished at once, and more are closed as they
// come; each refused join from one address is answered later than the one before. Every queue is
// bounded: a game's queue of received messages by its element count (reading from the wire pauses
// while it is full), each connection's output by kMaxOutputBytes. A host never holds back a
// sender for a recipient that stopped reading: a copy that does not fit into a recipient's output
// drops that recipient (everyone gets kNSpPlayerLeft, as when it leaves), except that a message
// sent without kNSpSendFlag_Registered loses that copy instead (counted). A joiner bounds what its
// host tells of (players, groups, message sizes) and leaves a host that goes beyond.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NetSprocketLayout.h"

namespace pallow {

using OSStatus = std::int32_t;  // 0 = success, else one of the error codes below
using NSpPlayerID = std::int32_t;
using NSpGroupID = std::int32_t;
using NSpPlayerType = std::uint32_t;
using NSpFlags = std::uint32_t;
using NSpGameID = std::uint32_t;  // four-character game code
using NSpTopology = std::uint32_t;

// A length byte followed by up to 31 (255) characters.
using Str31 = std::array<std::uint8_t, kNSpStr31Size>;
using Str255 = std::array<std::uint8_t, kNSpStr255Size>;

struct NumVersion {
    std::uint8_t majorRev;
    std::uint8_t minorAndBugRev;
    std::uint8_t stage;
    std::uint8_t nonRelRev;
};

// Opaque references. A game reference stays valid until NSpGame_Dispose; a stale or null one is
// refused with kNSpInvalidGameRefErr, never dereferenced.
struct NSpGame;
using NSpGameReference = NSpGame*;
struct NSpAddress;
using NSpAddressReference = NSpAddress*;
struct NSpProtocol;
using NSpProtocolReference = NSpProtocol*;
struct NSpProtocolList;
using NSpProtocolListReference = NSpProtocolList*;

// Recipients.
constexpr NSpPlayerID kNSpAllPlayers = 0;
constexpr NSpPlayerID kNSpHostID = 1;     // the host is always player 1
constexpr NSpPlayerID kNSpHostOnly = -1;  // the host, addressed as the game's server
// Group ids are negative, below kNSpHostOnly; player ids are positive and never reused in a game.

constexpr NSpTopology kNSpClientServer = 1;

constexpr NSpFlags kNSpGameFlag_DontAdvertise = 0x00000001;
constexpr NSpFlags kNSpGameFlag_ForceTerminateGame = 0x00000002;

constexpr NSpFlags kNSpSendFlag_SelfSend = 0x00000002;  // the sender gets its own copy too
// Delivery is in order either way; a copy of a message sent without the registered flag may be
// lost to a recipient that has stopped reading (the host counts it), where a registered one drops
// that recipient instead.
constexpr NSpFlags kNSpSendFlag_Normal = 0x00200000;
constexpr NSpFlags kNSpSendFlag_Registered = 0x00400000;

// The header size, the message cap and every system message's layout are in NetSprocketLayout.h.
constexpr std::size_t kNSpMaxJoinDataSize = 1024;  // custom data of a join request
constexpr std::uint32_t kNSpDefaultQueueElements = 1024;
constexpr std::uint32_t kNSpDefaultConnectTimeoutSeconds = 10;

// Bounds of a game (beyond NetSprocket's own). A host takes at most this many players and makes at
// most this many groups; a joiner leaves a host that tells of more.
constexpr std::uint32_t kMaxPlayersPerGame = 4096;
constexpr std::size_t kMaxGroupsPerGame = 256;
// Connections to a host that have not finished joining, in all and from one address.
constexpr std::size_t kMaxUnjoinedConnections = 64;
constexpr std::size_t kMaxUnjoinedPerAddress = 8;
// Bytes waiting to be written on one connection.
constexpr std::size_t kMaxOutputBytes = 1024 * 1024;

// System messages. Their fields are in this machine's byte order, laid out in
// NetSprocketLayout.h.
constexpr std::int32_t kNSpSystemMessagePrefix = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kNSpError = static_cast<std::int32_t>(0xFFFFFFFFu);
constexpr std::int32_t kNSpJoinApproved = kNSpSystemMessagePrefix | 0x02;
constexpr std::int32_t kNSpJoinDenied = kNSpSystemMessagePrefix | 0x03;
constexpr std::int32_t kNSpPlayerJoined = kNSpSystemMessagePrefix | 0x04;
constexpr std::int32_t kNSpPlayerLeft = kNSpSystemMessagePrefix | 0x05;
constexpr std::int32_t kNSpGameTerminated = kNSpSystemMessagePrefix | 0x07;
constexpr std::int32_t kNSpPlayerAddedToGroup = kNSpSystemMessagePrefix | 0x0A;
constexpr std::int32_t kNSpPlayerRemovedFromGroup = kNSpSystemMessagePrefix | 0x0B;

// Error codes.
constexpr OSStatus kNSpNotInitializedErr = -30360;
constexpr OSStatus kNSpAlreadyInitializedErr = -30361;
constexpr OSStatus kNSpTopologyNotSupportedErr = -30362;
constexpr OSStatus kNSpHostFailedErr = -30365;
constexpr OSStatus kNSpInvalidGameRefErr = -30367;
constexpr OSStatus kNSpInvalidParameterErr = -30369;
constexpr OSStatus kNSpInvalidAddressErr = -30377;
constexpr OSStatus kNSpAddressInUseErr = -30380;
constexpr OSStatus kNSpNameRequiredErr = -30382;
constexpr OSStatus kNSpInvalidPlayerIDErr = -30383;
constexpr OSStatus kNSpInvalidGroupIDErr = -30384;
constexpr OSStatus kNSpCreateGroupFailedErr = -30388;
constexpr OSStatus kNSpAddPlayerFailedErr = -30389;
constexpr OSStatus kNSpInvalidProtocolRefErr = -30391;
constexpr OSStatus kNSpInvalidProtocolListErr = -30392;
constexpr OSStatus kNSpTimeOutErr = -30393;
constexpr OSStatus kNSpConnectFailedErr = -30395;
constexpr OSStatus kNSpSendFailedErr = -30396;
constexpr OSStatus kNSpMessageTooBigErr = -30397;
constexpr OSStatus kNSpCantBlockErr = -30398;

// The header every message begins with, in this machine's byte order. A sender sets what,
// to and messageLen; the layer fills in the rest (from = the sender's player id).
struct NSpMessageHeader {
    std::uint32_t version = 0;
    std::int32_t what = 0;  // message code
    NSpPlayerID from = 0;
    NSpPlayerID to = 0;      // kNSpAllPlayers, kNSpHostID/kNSpHostOnly, a player or a group id
    std::uint32_t id = 0;    // numbers the messages a game received
    std::uint32_t when = 0;  // receipt time in milliseconds of the instance's clock
    std::uint32_t messageLen = 0;  // header included
};
static_assert(sizeof(NSpMessageHeader) == kNSpMessageHeaderSize);

void NSpClearMessageHeader(NSpMessageHeader* header);
// The header at the start of a message buffer (which must hold kNSpMessageHeaderSize bytes).
void StoreMessageHeader(const NSpMessageHeader& header, std::span<std::uint8_t> message);
NSpMessageHeader LoadMessageHeader(std::span<const std::uint8_t> message);

// A received message: header and body as one buffer of messageLen bytes, so that offsets count
// from the start of the header. The body may be changed in place (byte order, texts).
class NSpMessage {
  public:
    NSpMessage(const NSpMessageHeader& header, std::span<const std::uint8_t> body);
    NSpMessageHeader Header() const { return LoadMessageHeader(bytes_); }
    std::int32_t What() const { return Header().what; }
    NSpPlayerID From() const { return Header().from; }
    std::span<std::uint8_t> Bytes() { return bytes_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};
using NSpMessagePtr = std::unique_ptr<NSpMessage>;

struct NSpPlayerInfo {
    NSpPlayerID id = 0;
    NSpPlayerType type = 0;
    Str31 name{};  // Mac Roman, length-prefixed, as the player gave it
    std::vector<NSpGroupID> groups;
};
using NSpPlayerInfoPtr = std::unique_ptr<NSpPlayerInfo>;

struct NSpPlayerEnumeration {
    std::vector<NSpPlayerInfo> playerInfo;  // in joining order: the host first
};
using NSpPlayerEnumerationPtr = std::unique_ptr<NSpPlayerEnumeration>;

struct NSpGroupInfo {
    NSpGroupID id = 0;
    std::vector<NSpPlayerID> players;  // in the order they were added
};
using NSpGroupInfoPtr = std::unique_ptr<NSpGroupInfo>;

struct NSpGroupEnumeration {
    std::vector<NSpGroupInfo> groups;  // in the order the host created them
};
using NSpGroupEnumerationPtr = std::unique_ptr<NSpGroupEnumeration>;

struct NSpGameInfo {
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;
    std::uint32_t currentGroups = 0;
    NSpTopology topology = 0;
    std::uint32_t reserved = 0;
    Str31 name{};
    Str31 password{};  // the host's password on the host; empty on a joiner
};

// What the host's join-request handler sees of a joiner.
struct NSpJoinRequestMessage {
    Str31 name{};
    Str31 password{};
    NSpPlayerType theType = 0;
    std::vector<std::uint8_t> customData;  // at most kNSpMaxJoinDataSize bytes
};

// Approves (true) or refuses (false, with a length-prefixed reason for the joiner) a join. Runs on
// the I/O thread. Without a handler a join is approved when the passwords match.
using NSpJoinRequestHandlerProcPtr = bool (*)(NSpGameReference game,
                                              const NSpJoinRequestMessage& request, void* context,
                                              Str255& outReason);
// Sees every message a game receives before it is queued; false keeps it out of the queue. Runs on
// the I/O thread.
using NSpMessageHandlerProcPtr = bool (*)(NSpGameReference game, NSpMessage& message,
                                          void* context);

// Length-prefixed strings for the calls that take them (cut to the type's size).
Str31 MakeStr31(std::string_view text);
Str255 MakeStr255(std::string_view text);
// The characters of a length-prefixed string in a buffer, never beyond the buffer.
std::string_view PStrText(std::span<const std::uint8_t> pstr);
// Compares two length-prefixed passwords, ASCII letters without case, in time that depends only
// on the longer length.
bool PasswordsMatchNoCase(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// A host's certificate as a joiner sees it: its SHA-256 fingerprint and its DER form.
struct PeerCertificate {
    std::array<std::uint8_t, 32> sha256{};
    std::vector<std::uint8_t> der;
};
// Accepts (true) or refuses a host's certificate before anything of the join is sent. Runs on the
// thread that calls NSpGame_Join.
using CertificateCheck = std::function<bool(const PeerCertificate& certificate)>;

// Decides a joiner's request to add itself to (add) or remove itself from a group; a refused one
// is answered with kNSpError kNSpAddPlayerFailedErr on the joiner and changes nothing. Runs on the
// I/O thread; without a policy every request of a joiner for itself is granted.
using GroupRequestPolicyProcPtr = bool (*)(NSpGameReference game, NSpPlayerID player,
                                           NSpGroupID group, bool add, void* context);

// One end of a connection.
struct NetEndpoint {
    std::string address;  // numeric, as "127.0.0.1" or "::1"
    std::uint16_t port = 0;
};

// Addresses and protocol lists do not belong to an instance.
// An IPv4 or IPv6 address or a host name, and a decimal port 1..65535; null when either is bad
// or the name cannot be resolved.
NSpAddressReference NSpCreateIPAddressReference(const char* address, const char* port);
void NSpReleaseAddressReference(NSpAddressReference address);
// The check a join to this address makes of the host's certificate (none: any is taken).
void SetCertificateCheck(NSpAddressReference address, CertificateCheck check);
// A list holding the given protocol (or none when null); the list owns what is appended to it.
OSStatus NSpProtocolList_New(NSpProtocolReference protocol, NSpProtocolListReference* outList);
// TCP on the given port (0 = any free port); the round-trip and throughput hints are not used.
NSpProtocolReference NSpProtocol_CreateIP(std::uint16_t port, std::uint32_t maxRTT,
                                          std::uint32_t minThroughput);
void NSpProtocol_Dispose(NSpProtocolReference protocol);  // one that was never appended
// The local address a game hosted on this protocol listens on: a numeric IPv4 or IPv6 address
// (empty: every IPv4 address, the default). kNSpInvalidAddressErr for anything else.
OSStatus SetProtocolBindAddress(NSpProtocolReference protocol, const char* address);
OSStatus NSpProtocolList_Append(NSpProtocolListReference list, NSpProtocolReference protocol);
void NSpProtocolList_Dispose(NSpProtocolListReference list);

class NetSprocket {
  public:
    struct Timing {
        // A connection that has sent nothing for this long gets a keep-alive frame.
        std::chrono::milliseconds keepAliveInterval{5000};
        // A peer that sends nothing (or takes nothing of what we write) for this long is dead.
        std::chrono::milliseconds peerTimeout{30000};
        // How long a closing connection may take to hand over its last frames.
        std::chrono::milliseconds lingerTime{2000};
        // The host: from accepting a connection to answering its join. A joiner waits this long
        // plus the longest refusal delay for its answer.
        std::chrono::milliseconds handshakeTimeout{10000};
        // The host answers the first refused join from an address after this long, each further
        // one twice as late as the one before, never later than maxRefusalDelay; an address whose
        // join is approved, or that has had no refusal for ten minutes, starts again.
        std::chrono::milliseconds refusalDelay{500};
        std::chrono::milliseconds maxRefusalDelay{16000};
        // The clock every deadline is measured by (none: the steady clock). Tests move their own.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };

    // What the instance has refused, dropped and held, since it was made (gauges say "now").
    struct Counters {
        std::uint64_t refusedFrames = 0;     // malformed or out of place; each ended its connection
        std::uint64_t strangersRefused = 0;  // connections closed as they came: too many unfinished
        std::uint64_t handshakeTimeouts = 0;   // connections dropped at the handshake deadline
        std::uint64_t joinsRefused = 0;        // join requests refused by the password or handler
        std::uint64_t refusalsAnswered = 0;    // of those, answered after their delay
        std::uint64_t slowReadersDropped = 0;  // players dropped because their output was full
        std::uint64_t copiesLost = 0;  // copies of unregistered messages not sent to a full output
        std::uint64_t groupRequestsRefused = 0;
        std::uint64_t sweeps = 0;            // passes of the timer over a game's connections
        std::size_t unjoined = 0;            // gauge: connections to hosted games not yet joined
        std::size_t highestQueued = 0;       // the most messages a game's queue has held
        std::size_t highestOutputBytes = 0;  // the most bytes a connection's output has held
        std::chrono::milliseconds lastRefusalDelay{0};  // the delay of the latest refused join
    };

    NetSprocket();
    explicit NetSprocket(const Timing& timing);
    ~NetSprocket();  // disposes of every game and stops the I/O thread
    NetSprocket(const NetSprocket&) = delete;
    NetSprocket& operator=(const NetSprocket&) = delete;

    NumVersion NSpGetVersion() const;
    // Once per instance; qElements bounds each game's queue of received messages (0 = 1024):
    // while it is full, nothing more is read from the wire. The message and buffer sizes and the
    // time-out are not used.
    OSStatus NSpInitialize(std::uint32_t standardMessageSize, std::uint32_t bufferSize,
                           std::uint32_t qElements, NSpGameID gameID, std::uint32_t timeout);
    OSStatus NSpInstallJoinRequestHandler(NSpJoinRequestHandlerProcPtr handler, void* context);
    OSStatus NSpInstallAsyncMessageHandler(NSpMessageHandlerProcPtr handler, void* context);
    void NSpSetConnectTimeout(std::uint32_t seconds);

    // Hosts a game on the first protocol of the list, as player 1 named playerName, for at most
    // maxPlayers players (the host included). Only kNSpClientServer is offered. The texts are
    // length-prefixed strings.
    OSStatus NSpGame_Host(NSpGameReference* outGame, NSpProtocolListReference protocols,
                          std::uint32_t maxPlayers, std::span<const std::uint8_t> gameName,
                          std::span<const std::uint8_t> password,
                          std::span<const std::uint8_t> playerName, NSpPlayerType playerType,
                          NSpTopology topology, NSpFlags flags);
    // Connects to a host and finishes TLS, waiting at most the connect time-out; fails
    // (kNSpConnectFailedErr) when no connection can be made or the address's certificate check
    // refuses the host. Otherwise the game exists at once and the host's answer arrives as a
    // message: kNSpJoinApproved, kNSpJoinDenied, kNSpError (kNSpTimeOutErr when no answer comes
    // in the handshake time-out and the longest refusal delay) or kNSpGameTerminated. Not from a
    // handler.
    OSStatus NSpGame_Join(NSpGameReference* outGame, NSpAddressReference address,
                          std::span<const std::uint8_t> name,
                          std::span<const std::uint8_t> password, NSpPlayerType playerType,
                          std::span<const std::uint8_t> customData, NSpFlags flags);
    // Leaves (a joiner) or ends (the host: every joiner gets kNSpGameTerminated) the game; its
    // queued messages are discarded and the reference is stale afterwards.
    OSStatus NSpGame_Dispose(NSpGameReference game, NSpFlags flags);
    OSStatus NSpGame_GetInfo(NSpGameReference game, NSpGameInfo* info);

    // Sends the message in the buffer (header first, messageLen bytes), written at once when
    // nothing else waits on the connection. A message to all or to a group does not come back to
    // its sender unless kNSpSendFlag_SelfSend is given; one addressed to the sender itself does.
    // System message codes cannot be sent. On a joiner kNSpSendFailedErr also when its output to
    // the host is full (nothing is queued beyond kMaxOutputBytes).
    OSStatus NSpMessage_Send(NSpGameReference game, std::span<const std::uint8_t> message,
                             NSpFlags flags);
    // The oldest queued message, or null when there is none.
    NSpMessagePtr NSpMessage_Get(NSpGameReference game);
    void NSpMessage_Release(NSpGameReference game, NSpMessagePtr& message);

    NSpPlayerID NSpPlayer_GetMyID(NSpGameReference game);  // 0 before the join is approved
    OSStatus NSpPlayer_GetInfo(NSpGameReference game, NSpPlayerID player, NSpPlayerInfoPtr& info);
    void NSpPlayer_ReleaseInfo(NSpGameReference game, NSpPlayerInfoPtr& info);
    OSStatus NSpPlayer_GetEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players);
    void NSpPlayer_ReleaseEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players);

    // Groups are made and removed by the host. *group 0 asks for a free id; another value asks for
    // that id (negative, below kNSpHostOnly, not in use).
    OSStatus NSpGroup_New(NSpGameReference game, NSpGroupID* group);
    OSStatus NSpGroup_Dispose(NSpGameReference game, NSpGroupID group);
    // The host changes any player's groups; a joiner only its own, through the host: the change
    // (and its kNSpPlayerAddedToGroup or kNSpPlayerRemovedFromGroup on every machine) follows
    // when the host has made it.
    OSStatus NSpGroup_AddPlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player);
    OSStatus NSpGroup_RemovePlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player);
    OSStatus NSpGroup_GetInfo(NSpGameReference game, NSpGroupID group, NSpGroupInfoPtr& info);
    void NSpGroup_ReleaseInfo(NSpGameReference game, NSpGroupInfoPtr& info);
    OSStatus NSpGroup_GetEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups);
    void NSpGroup_ReleaseEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups);

    // Beyond NetSprocket: what the lobby and its server need.
    // The certificate games hosted from now on present (PEM, its chain after it, and its private
    // key); empty texts go back to one made fresh for each game. kNSpInvalidParameterErr when
    // they cannot be read or do not belong together.
    OSStatus SetHostCertificate(std::string_view certificatePem, std::string_view privateKeyPem);
    // The certificate a hosted game presents.
    OSStatus GetHostCertificate(NSpGameReference game, PeerCertificate* certificate);
    OSStatus InstallGroupRequestPolicy(GroupRequestPolicyProcPtr policy, void* context);
    // The host removes a joined player: with notice it gets kNSpGameTerminated, without it its
    // connection is cut. Everybody else gets kNSpPlayerLeft, as when it leaves.
    OSStatus DropPlayer(NSpGameReference game, NSpPlayerID player, bool withNotice = true);
    // The two ends of the connection of a joined player (on the host) or of the connection to
    // the host (on a joiner, player kNSpHostID). Either pointer may be null.
    OSStatus GetConnectionEndpoints(NSpGameReference game, NSpPlayerID player, NetEndpoint* local,
                                    NetEndpoint* peer);

    // Beyond NetSprocket, for tests and tools.
    std::uint16_t HostPort(NSpGameReference game) const;  // the port a hosted game listens on
    // Waits up to the time-out for a queued message (never from a handler).
    NSpMessagePtr WaitMessage(NSpGameReference game, std::chrono::milliseconds timeout);
    // Frames refused as malformed or out of place; each ended its connection.
    std::uint64_t RefusedFrameCount() const;
    Counters GetCounters() const;
    // Tests only: a system message (from 0, to this machine) as if the layer had made it; the
    // asynchronous handler sees it first, on the I/O thread.
    OSStatus InjectMessage(NSpGameReference game, std::int32_t what,
                           std::span<const std::uint8_t> body);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// The program's one instance.
NetSprocket& ProgramNetSprocket();

// The operations on the program's instance.
NumVersion NSpGetVersion();
OSStatus NSpInitialize(std::uint32_t standardMessageSize, std::uint32_t bufferSize,
                       std::uint32_t qElements, NSpGameID gameID, std::uint32_t timeout);
OSStatus NSpInstallJoinRequestHandler(NSpJoinRequestHandlerProcPtr handler, void* context);
OSStatus NSpInstallAsyncMessageHandler(NSpMessageHandlerProcPtr handler, void* context);
void NSpSetConnectTimeout(std::uint32_t seconds);
OSStatus NSpGame_Host(NSpGameReference* outGame, NSpProtocolListReference protocols,
                      std::uint32_t maxPlayers, std::span<const std::uint8_t> gameName,
                      std::span<const std::uint8_t> password,
                      std::span<const std::uint8_t> playerName, NSpPlayerType playerType,
                      NSpTopology topology, NSpFlags flags);
OSStatus NSpGame_Join(NSpGameReference* outGame, NSpAddressReference address,
                      std::span<const std::uint8_t> name, std::span<const std::uint8_t> password,
                      NSpPlayerType playerType, std::span<const std::uint8_t> customData,
                      NSpFlags flags);
OSStatus NSpGame_Dispose(NSpGameReference game, NSpFlags flags);
OSStatus NSpGame_GetInfo(NSpGameReference game, NSpGameInfo* info);
OSStatus NSpMessage_Send(NSpGameReference game, std::span<const std::uint8_t> message,
                         NSpFlags flags);
NSpMessagePtr NSpMessage_Get(NSpGameReference game);
void NSpMessage_Release(NSpGameReference game, NSpMessagePtr& message);
NSpPlayerID NSpPlayer_GetMyID(NSpGameReference game);
OSStatus NSpPlayer_GetInfo(NSpGameReference game, NSpPlayerID player, NSpPlayerInfoPtr& info);
void NSpPlayer_ReleaseInfo(NSpGameReference game, NSpPlayerInfoPtr& info);
OSStatus NSpPlayer_GetEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players);
void NSpPlayer_ReleaseEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players);
OSStatus NSpGroup_New(NSpGameReference game, NSpGroupID* group);
OSStatus NSpGroup_Dispose(NSpGameReference game, NSpGroupID group);
OSStatus NSpGroup_AddPlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player);
OSStatus NSpGroup_RemovePlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player);
OSStatus NSpGroup_GetInfo(NSpGameReference game, NSpGroupID group, NSpGroupInfoPtr& info);
void NSpGroup_ReleaseInfo(NSpGameReference game, NSpGroupInfoPtr& info);
OSStatus NSpGroup_GetEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups);
void NSpGroup_ReleaseEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups);

}  // namespace pallow
