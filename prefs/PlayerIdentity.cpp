#include "prefs/PlayerIdentity.h"

#include "common/TextCodec.h"

namespace pallow {

PlayerIdentity gPlayerIdentity;

namespace {

void SetBounded(std::string& field, std::string_view text, std::size_t maxBytes) {
    field.assign(text.substr(0, text.find('\0')));
    TruncateUtf8(field, maxBytes);
}

}  // namespace

void SetPlayerName(std::string_view name) {
    SetBounded(gPlayerIdentity.name, name, kPlayerNameMax);
}

void SetLobbyPassword(std::string_view password) {
    SetBounded(gPlayerIdentity.lobbyPassword, password, kLobbyPasswordMax);
}

void SetPlayerInitials(std::string_view initials) {
    SetBounded(gPlayerIdentity.initials, initials, kPlayerInitialsMax);
}

void ResetPlayerIdentity() { gPlayerIdentity = PlayerIdentity{}; }

}  // namespace pallow
