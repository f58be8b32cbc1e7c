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
// The join-request handler and the asynchronous message handler run on the I/O thread; they may
// call the instance's non-blocking operations (everything but NSpGame_Join).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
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

constexpr NSpFlags kNSpSendFlag_SelfSend = 0x00000002;    // the sender gets its own copy too
constexpr NSpFlags kNSpSendFlag_Normal = 0x00200000;      // (delivery is reliable either way)
constexpr NSpFlags kNSpSendFlag_Registered = 0x00400000;  // reliable, in order

// The header size, the message cap and every system message's layout are in NetSprocketLayout.h.
constexpr std::size_t kNSpMaxJoinDataSize = 1024;  // custom data of a join request
constexpr std::uint32_t kNSpDefaultQueueElements = 1024;
constexpr std::uint32_t kNSpDefaultConnectTimeoutSeconds = 10;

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

// Addresses and protocol lists do not belong to an instance.
// An IPv4 or IPv6 address or a host name, and a decimal port 1..65535; null when either is bad
// or the name cannot be resolved.
NSpAddressReference NSpCreateIPAddressReference(const char* address, const char* port);
void NSpReleaseAddressReference(NSpAddressReference address);
// A list holding the given protocol (or none when null); the list owns what is appended to it.
OSStatus NSpProtocolList_New(NSpProtocolReference protocol, NSpProtocolListReference* outList);
// TCP on the given port (0 = any free port); the round-trip and throughput hints are not used.
NSpProtocolReference NSpProtocol_CreateIP(std::uint16_t port, std::uint32_t maxRTT,
                                          std::uint32_t minThroughput);
void NSpProtocol_Dispose(NSpProtocolReference protocol);  // one that was never appended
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
    };

    NetSprocket();
    explicit NetSprocket(const Timing& timing);
    ~NetSprocket();  // disposes of every game and stops the I/O thread
    NetSprocket(const NetSprocket&) = delete;
    NetSprocket& operator=(const NetSprocket&) = delete;

    NumVersion NSpGetVersion() const;
    // Once per instance; qElements bounds each game's queue of received messages (0 = 1024). The
    // message and buffer sizes and the time-out are not used.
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
    // Connects to a host, waiting at most the connect time-out; fails at once when no connection
    // can be made. Otherwise the game exists at once and the host's answer arrives as a message:
    // kNSpJoinApproved, kNSpJoinDenied, kNSpError or kNSpGameTerminated. Not from a handler.
    OSStatus NSpGame_Join(NSpGameReference* outGame, NSpAddressReference address,
                          std::span<const std::uint8_t> name,
                          std::span<const std::uint8_t> password, NSpPlayerType playerType,
                          std::span<const std::uint8_t> customData, NSpFlags flags);
    // Leaves (a joiner) or ends (the host: every joiner gets kNSpGameTerminated) the game; its
    // queued messages are discarded and the reference is stale afterwards.
    OSStatus NSpGame_Dispose(NSpGameReference game, NSpFlags flags);
    OSStatus NSpGame_GetInfo(NSpGameReference game, NSpGameInfo* info);

    // Sends the message in the buffer (header first, messageLen bytes). A message to all or to a
    // group does not come back to its sender unless kNSpSendFlag_SelfSend is given; one addressed
    // to the sender itself does. System message codes cannot be sent.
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

    // Beyond NetSprocket, for tests and tools.
    std::uint16_t HostPort(NSpGameReference game) const;  // the port a hosted game listens on
    // Waits up to the time-out for a queued message (never from a handler).
    NSpMessagePtr WaitMessage(NSpGameReference game, std::chrono::milliseconds timeout);
    // Frames refused as malformed or out of place; each ended its connection.
    std::uint64_t RefusedFrameCount() const;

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
