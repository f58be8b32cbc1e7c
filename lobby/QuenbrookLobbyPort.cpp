/*
 * Carries the network game's port calls over to the one lobby client it refers to, converting game
 * codes, versions and results on the way; the port keeps no state of its own.
 */
#include "lobby/QuenbrookLobbyPort.h"

namespace pallow {

ApplicationCode ApplicationCodeOf(NSpGameID gameCode) {
    // Shifts put the high byte first whatever the machine's byte order: 0x4D4F5257 gives 4D, 4F,
    // 52, 57.
    return {static_cast<std::uint8_t>(gameCode >> 24), static_cast<std::uint8_t>(gameCode >> 16),
            static_cast<std::uint8_t>(gameCode >> 8), static_cast<std::uint8_t>(gameCode)};
}

std::optional<NumVersion> NumVersionOf(std::uint32_t version) {
    // With no version the client sends its default one.
    if (version == 0) return std::nullopt;
    return NumVersion{static_cast<std::uint8_t>(version >> 24),
                      static_cast<std::uint8_t>(version >> 16),
                      static_cast<std::uint8_t>(version >> 8), static_cast<std::uint8_t>(version)};
}

bool QuenbrookLobbyPort::InitLobbyClient(std::string_view product, NSpGameID gameCode,
                                         std::uint32_t version, int maxPlayers,
                                         LobbyGameCallback callback) {
    // Stored before the client starts, and kept even when starting fails.
    client_.gameCallback = std::move(callback);
    // Every nonzero code becomes false, so the reason is lost here.
    return client_.InitLobbyClient(product, ApplicationCodeOf(gameCode), NumVersionOf(version), 0,
                                   false, static_cast<std::int16_t>(maxPlayers)) == 0;
}

void QuenbrookLobbyPort::SetLobbySoundsOn(bool on) {
    if (on) {
        client_.SetLobbySoundsOn();
    } else {
        client_.SetLobbySoundsOff();
    }
}

std::string QuenbrookLobbyPort::GetUserName() {
    std::string name;
    client_.GetUserName(name);
    return name;
}

std::string QuenbrookLobbyPort::GetPassword() {
    std::string password;
    client_.GetPassword(password);
    return password;
}

}  // namespace pallow
