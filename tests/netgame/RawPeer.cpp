/*
 * Plays one side of a network game directly on the sprocket layer, so that a test can send bytes
 * of its own choosing and look at the raw answers. Host or Join fills game_, which Send and
 * WaitFor then use, and Leave gives it back. The destructor leaves as well.
 */
#include "RawPeer.h"

#include <stdexcept>

namespace pallow::netgame {

namespace {

constexpr NSpGameID kGameCode = 0x57524F4Du;

}  // namespace

RawPeer::RawPeer() { sprocket_.NSpInitialize(0, 0, 1024, kGameCode, 0); }

RawPeer::~RawPeer() { Leave(); }

std::uint16_t RawPeer::Host(const std::string& name, const std::string& password) {
    NSpProtocolListReference list = nullptr;
    NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &list);
    const Str31 player = MakeStr31(name);
    const OSStatus status = sprocket_.NSpGame_Host(&game_, list, 4, player, MakeStr31(password),
                                                   player, 0, kNSpClientServer, 0);
    // Disposed before the status is looked at, so the throw below does not leak the list.
    NSpProtocolList_Dispose(list);
    if (status != 0) throw std::runtime_error("raw host: " + std::to_string(status));
    return sprocket_.HostPort(game_);
}

bool RawPeer::Join(std::uint16_t port, const std::string& name, const std::string& password,
                   std::span<const std::uint8_t> customData) {
    NSpAddressReference address =
        NSpCreateIPAddressReference("127.0.0.1", std::to_string(port).c_str());
    const OSStatus status = sprocket_.NSpGame_Join(&game_, address, MakeStr31(name),
                                                   MakeStr31(password), 0, customData, 0);
    NSpReleaseAddressReference(address);
    if (status != 0) return false;
    // A zero status is not yet admission: the host's verdict comes as a message. Another message
    // first, or none within 20 seconds, counts as not joined.
    const NSpMessagePtr answer = sprocket_.WaitMessage(game_, std::chrono::seconds(20));
    return answer && answer->What() == kNSpJoinApproved;
}

OSStatus RawPeer::Send(std::span<const std::uint8_t> message) {
    return sprocket_.NSpMessage_Send(game_, message, kNSpSendFlag_Registered);
}

NSpMessagePtr RawPeer::WaitFor(std::int32_t code,
                               const std::function<bool(const NSpMessage&)>& check,
                               std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        // Short waits let the limit be checked in between. A message that does not match is
        // dropped, so a later call cannot find it.
        NSpMessagePtr message = sprocket_.WaitMessage(game_, std::chrono::milliseconds(50));
        if (message && message->What() == code && check(*message)) return message;
    }
    return nullptr;
}

void RawPeer::Leave() {
    // Makes a second call harmless, as when the destructor runs after an explicit Leave.
    if (game_ == nullptr) return;
    sprocket_.NSpGame_Dispose(game_, 0);
    game_ = nullptr;
}

}  // namespace pallow::netgame
