// The NetSprocket operations as free functions, each forwarding to the program's one instance.
#include "platform/NetSprocket.h"

namespace pallow {

// Built once, at the first call, even if several threads race to it, and destroyed at program
// exit, after which nothing may call in here. The functions below all share this instance's state.
NetSprocket& ProgramNetSprocket() {
    static NetSprocket instance;
    return instance;
}

// The member bears the same name, so the instance in front matters: a bare NSpGetVersion() would
// find this free function and recurse without end. The same holds for the other wrappers.
NumVersion NSpGetVersion() { return ProgramNetSprocket().NSpGetVersion(); }

// Three plain 32-bit sizes stand side by side and the timeout has their type too, so a swapped
// pair would still compile.
OSStatus NSpInitialize(std::uint32_t standardMessageSize, std::uint32_t bufferSize,
                       std::uint32_t qElements, NSpGameID gameID, std::uint32_t timeout) {
    return ProgramNetSprocket().NSpInitialize(standardMessageSize, bufferSize, qElements, gameID,
                                              timeout);
}

// The context goes through as a raw pointer, and this layer takes no ownership of it. The lock may
// be let go while the handler runs (see SessionEnv::AskJoinHandler), so the game may change
// meanwhile.
OSStatus NSpInstallJoinRequestHandler(NSpJoinRequestHandlerProcPtr handler, void* context) {
    return ProgramNetSprocket().NSpInstallJoinRequestHandler(handler, context);
}

OSStatus NSpInstallAsyncMessageHandler(NSpMessageHandlerProcPtr handler, void* context) {
    return ProgramNetSprocket().NSpInstallAsyncMessageHandler(handler, context);
}

void NSpSetConnectTimeout(std::uint32_t seconds) {
    ProgramNetSprocket().NSpSetConnectTimeout(seconds);
}

// The game name, password and player name share one span type, so a mix-up would compile. Here
// playerName follows the password, while in NSpGame_Join name stands before it.
OSStatus NSpGame_Host(NSpGameReference* outGame, NSpProtocolListReference protocols,
                      std::uint32_t maxPlayers, std::span<const std::uint8_t> gameName,
                      std::span<const std::uint8_t> password,
                      std::span<const std::uint8_t> playerName, NSpPlayerType playerType,
                      NSpTopology topology, NSpFlags flags) {
    return ProgramNetSprocket().NSpGame_Host(outGame, protocols, maxPlayers, gameName, password,
                                             playerName, playerType, topology, flags);
}

OSStatus NSpGame_Join(NSpGameReference* outGame, NSpAddressReference address,
                      std::span<const std::uint8_t> name, std::span<const std::uint8_t> password,
                      NSpPlayerType playerType, std::span<const std::uint8_t> customData,
                      NSpFlags flags) {
    return ProgramNetSprocket().NSpGame_Join(outGame, address, name, password, playerType,
                                             customData, flags);
}

OSStatus NSpGame_Dispose(NSpGameReference game, NSpFlags flags) {
    return ProgramNetSprocket().NSpGame_Dispose(game, flags);
}

OSStatus NSpGame_GetInfo(NSpGameReference game, NSpGameInfo* info) {
    return ProgramNetSprocket().NSpGame_GetInfo(game, info);
}

OSStatus NSpMessage_Send(NSpGameReference game, std::span<const std::uint8_t> message,
                         NSpFlags flags) {
    return ProgramNetSprocket().NSpMessage_Send(game, message, flags);
}

// The pointer returned owns its message, so the caller holds it from here on and gives it back
// through NSpMessage_Release.
NSpMessagePtr NSpMessage_Get(NSpGameReference game) {
    return ProgramNetSprocket().NSpMessage_Get(game);
}

// The pointer is passed on by reference, so the member works on the caller's own pointer and not
// on a copy.
void NSpMessage_Release(NSpGameReference game, NSpMessagePtr& message) {
    ProgramNetSprocket().NSpMessage_Release(game, message);
}

NSpPlayerID NSpPlayer_GetMyID(NSpGameReference game) {
    return ProgramNetSprocket().NSpPlayer_GetMyID(game);
}

// The result comes back through info; the same pointer goes to NSpPlayer_ReleaseInfo afterwards.
OSStatus NSpPlayer_GetInfo(NSpGameReference game, NSpPlayerID player, NSpPlayerInfoPtr& info) {
    return ProgramNetSprocket().NSpPlayer_GetInfo(game, player, info);
}

void NSpPlayer_ReleaseInfo(NSpGameReference game, NSpPlayerInfoPtr& info) {
    ProgramNetSprocket().NSpPlayer_ReleaseInfo(game, info);
}

OSStatus NSpPlayer_GetEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players) {
    return ProgramNetSprocket().NSpPlayer_GetEnumeration(game, players);
}

void NSpPlayer_ReleaseEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players) {
    ProgramNetSprocket().NSpPlayer_ReleaseEnumeration(game, players);
}

// The wrapper does not look at the pointer, so what a null one leads to is decided in the member.
OSStatus NSpGroup_New(NSpGameReference game, NSpGroupID* group) {
    return ProgramNetSprocket().NSpGroup_New(game, group);
}

OSStatus NSpGroup_Dispose(NSpGameReference game, NSpGroupID group) {
    return ProgramNetSprocket().NSpGroup_Dispose(game, group);
}

// Both ids are integers, so swapping them would compile. The player ids a host hands out start at
// 2, the automatic group ids at -1000.
OSStatus NSpGroup_AddPlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player) {
    return ProgramNetSprocket().NSpGroup_AddPlayer(game, group, player);
}

OSStatus NSpGroup_RemovePlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player) {
    return ProgramNetSprocket().NSpGroup_RemovePlayer(game, group, player);
}

OSStatus NSpGroup_GetInfo(NSpGameReference game, NSpGroupID group, NSpGroupInfoPtr& info) {
    return ProgramNetSprocket().NSpGroup_GetInfo(game, group, info);
}

void NSpGroup_ReleaseInfo(NSpGameReference game, NSpGroupInfoPtr& info) {
    ProgramNetSprocket().NSpGroup_ReleaseInfo(game, info);
}

OSStatus NSpGroup_GetEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups) {
    return ProgramNetSprocket().NSpGroup_GetEnumeration(game, groups);
}

void NSpGroup_ReleaseEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups) {
    ProgramNetSprocket().NSpGroup_ReleaseEnumeration(game, groups);
}

}  // namespace pallow
