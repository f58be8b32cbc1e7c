#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/TextCodec.h"
#include "prefs/PlayerIdentity.h"

namespace pallow {
namespace {

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The name and initials are cut to what their Windows-1252 fields hold, one byte a character;
// the password keeps its own UTF-8 bytes.
TEST(PlayerIdentityTest, NamesAreCutToTheirWindows1252Fields) {
    ResetPlayerIdentity();
    SetPlayerName(Repeated("\u00E9", 40));
    EXPECT_EQ(gPlayerIdentity.name, Repeated("\u00E9", 31));
    EXPECT_EQ(Utf8ToWindows1252(gPlayerIdentity.name).size(), kPlayerNameMax);

    SetPlayerName(std::string_view("Jo\u00EBl\0hidden", 12));
    EXPECT_EQ(gPlayerIdentity.name, "Jo\u00EBl");
    SetPlayerName(Repeated("a", 30) + "\u20AC\u20AC");
    EXPECT_EQ(gPlayerIdentity.name, Repeated("a", 30) + "\u20AC");

    SetPlayerInitials(Repeated("\u00C5", 20));
    EXPECT_EQ(gPlayerIdentity.initials, Repeated("\u00C5", 15));

    SetLobbyPassword(Repeated("\u00E9", 20));
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, Repeated("\u00E9", 15));
    ResetPlayerIdentity();
}

}  // namespace
}  // namespace pallow
