#include "prefs/PlayerIdentity.h"

#include "common/TextCodec.h"

namespace pallow {

PlayerIdentity gPlayerIdentity;

namespace {

// The name and the initials travel in Windows-1252 fields: they are cut to what fits there.
void SetBounded(std::string& field, std::string_view text, std::size_t maxBytes) {
    field.assign(text.substr(0, text.find('\0')));
    TruncateToWindows1252(field, maxBytes);
}

void SetBoundedUtf8(std::string& field, std::string_view text, std::size_t maxBytes) {
    field.assign(text.substr(0, text.find('\0')));
    TruncateUtf8(field, maxBytes);
}

}  // namespace

void SetPlayerName(std::string_view name) {
    SetBounded(gPlayerIdentity.name, name, kPlayerNameMax);
}

void SetLobbyPassword(std::string_view password) {
    SetBoundedUtf8(gPlayerIdentity.lobbyPassword, password, kLobbyPasswordMax);
}

void SetPlayerInitials(std::string_view initials) {
    SetBounded(gPlayerIdentity.initials, initials, kPlayerInitialsMax);
}

void ResetPlayerIdentity() { gPlayerIdentity = PlayerIdentity{}; }

}  // namespace pallow
