#pragma once
// Sample records of the lobby wire tests.

#include <cstdint>
#include <span>
#include <string>

#include "lobby/wire/LobbyMessages.h"
#include "support/HexBytes.h"

namespace pallow {

// A record announced by player 7: a game name with an accented letter and an apostrophe (both
// changed by Mac Roman), two humans and a computer.
inline HostedGameRecord SampleHostedGame() {
    HostedGameRecord record;
    record.address = "10.0.0.5";
    record.port = 24434;
    record.hostId = 7;
    record.joinable = 1;
    record.passwordRequired = 1;
    record.gameName = "Zo\xEB's Game";
    record.humans = 2;
    record.computers = 1;
    record.publicAddress = {0, 2, 0x5F, 0x72, 203, 0, 113, 9};
    record.translated = 1;
    record.applicationCode = kPallowGameCode;
    record.applicationName = "Pallow";
    return record;
}

inline GameResultReport SampleReport() {
    GameResultReport report;
    const char* names[] = {"Ann", "Bo\xEB", "Cy", "Di"};
    const std::int32_t scores[] = {11, -3, 7, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        GameResultEntry& e = report.entries[i];
        std::copy(names[i], names[i] + std::char_traits<char>::length(names[i]), e.name.begin());
        e.score = scores[i];
        e.isHuman = i == 2 ? 0 : 1;
    }
    return report;
}

}  // namespace pallow
