/*
 * Reads the command line into a ServerOptions, one pass from left to right. Each option is judged
 * by itself: the value lambda fetches its argument, Number checks figures against a range, and the
 * result goes straight into options. The first bad argument ends the parse with false and a text
 * in error, leaving in options whatever was set before it. A repeated option overwrites its
 * earlier value, except --backup, --seed-room and --banner, which add to lists.
 */
#include <charconv>
#include <string_view>

#include "LobbyServer.h"

namespace pallow::lobbyserver {

namespace {

// The whole text must be a decimal number within low..high. "80x" fails because parsing stops
// before the end, and an empty text, a leading space or a plus sign fails in from_chars. A number
// out of range may already be stored in out, so out counts only when this returns true.
bool Number(std::string_view text, long long low, long long high, long long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

std::string ServerUsage() {
    return "usage: pallow-lobby-server [--bind ADDR] [--port N] [--accounts FILE]\n"
           "         [--cert FILE --key FILE | --state-dir DIR] [--log FILE]\n"
           "         [--seen-address A] [--mode blackhole|close-on-accept|garbage] [--control]\n"
           "         [--backup ADDR]... [--premier-mask N] [--idle-timeout SECONDS]\n"
           "         [--refusal-delay MS] [--seed-room ROOM:COUNT]...\n"
           "         [--icon FILE] [--banner ID,FILE,LINK]...\n"
           "       pallow-lobby-server --hash-password   (reads a password, prints its hash)\n"
           "  --port 0 takes any free port; the server prints READY port=<n> once it listens.\n";
}

// Asking for help also returns false, with the usage in error, so the return value alone does not
// tell it from a mistake. hashPassword is only a flag: the arguments after it are still parsed and
// can still fail.
bool ParseServerOptions(int argc, char** argv, ServerOptions& options, bool& hashPassword,
                        std::string& error) {
    hashPassword = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Moves i on to the argument it takes, so the loop does not read that as an option. It
        // takes the next argument whatever it looks like, even one that starts with dashes.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(option) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Declared inside the loop, so no text or number carries over from one option to the next.
        std::string text;
        long long number = 0;
        if (option == "--hash-password") {
            hashPassword = true;
        } else if (option == "--control") {
            options.control = true;
        } else if (option == "--bind") {
            if (!value(options.bindAddress)) return false;
        } else if (option == "--port") {
            if (!value(text)) return false;
            // Number's range check makes the narrowing to 16 bits below lossless. The other casts
            // from number in this function rely on their ranges in the same way.
            if (!Number(text, 0, 65535, number)) {
                error = "--port takes 0..65535";
                return false;
            }
            options.port = static_cast<std::uint16_t>(number);
        } else if (option == "--accounts") {
            if (!value(options.accountsFile)) return false;
        } else if (option == "--cert") {
            if (!value(options.certificateFile)) return false;
        } else if (option == "--key") {
            if (!value(options.keyFile)) return false;
        } else if (option == "--state-dir") {
            if (!value(options.stateFolder)) return false;
        } else if (option == "--log") {
            if (!value(options.logFile)) return false;
        } else if (option == "--seen-address") {
            if (!value(options.seenAddress)) return false;
            // The value is already stored in options when it is checked, so options must not be
            // used after a false return.
            if (!IsDottedIPv4(options.seenAddress)) {
                error = "--seen-address takes a dotted IPv4 address";
                return false;
            }
        } else if (option == "--mode") {
            if (!value(text)) return false;
            if (text == "blackhole") {
                options.mode = FaultMode::Blackhole;
            } else if (text == "close-on-accept") {
                options.mode = FaultMode::CloseOnAccept;
            } else if (text == "garbage") {
                options.mode = FaultMode::Garbage;
            } else {
                error = "--mode takes blackhole, close-on-accept or garbage";
                return false;
            }
        } else if (option == "--backup") {
            if (!value(text)) return false;
            // The count is tested before the address is added, so the list stops at
            // kMaxLobbyListCount and one more is an error.
            if (!IsDottedIPv4(text) || options.backups.size() >= kMaxLobbyListCount) {
                error = "--backup takes up to 16 dotted IPv4 addresses";
                return false;
            }
            options.backups.push_back(text);
        } else if (option == "--premier-mask") {
            // With no argument left, the range text replaces the "needs a value" message that the
            // lambda has just set; the options below that test value and Number together do the
            // same.
            if (!value(text) || !Number(text, 0, 255, number)) {
                error = "--premier-mask takes 0..255";
                return false;
            }
            options.premierRoomMask = static_cast<std::uint32_t>(number);
        } else if (option == "--idle-timeout") {
            if (!value(text) || !Number(text, 0, 86400, number)) {
                error = "--idle-timeout takes seconds, 0..86400";
                return false;
            }
            options.idleTimeout = std::chrono::seconds(number);
        } else if (option == "--refusal-delay") {
            if (!value(text) || !Number(text, 1, 60000, number)) {
                error = "--refusal-delay takes milliseconds, 1..60000";
                return false;
            }
            options.refusalDelay = std::chrono::milliseconds(number);
        } else if (option == "--seed-room") {
            // ROOM:COUNT, the room 0..7 and up to 64 guest bots.
            long long room = 0;
            // A missing value and a missing colon both end up as npos, so one test covers them.
            // "3:10" has its colon at 1 and gives room 3 and 10 bots. The substr temporaries live
            // until the whole condition is evaluated, long enough for Number's string_view.
            const auto colon = value(text) ? text.find(':') : std::string::npos;
            if (colon == std::string::npos || !Number(text.substr(0, colon), 0, 7, room) ||
                !Number(text.substr(colon + 1), 1, 64, number)) {
                error = "--seed-room takes ROOM:COUNT, a room 0..7 and 1..64 bots";
                return false;
            }
            options.seedRooms.emplace_back(static_cast<int>(room), static_cast<int>(number));
        } else if (option == "--icon") {
            if (!value(options.iconFile)) return false;
        } else if (option == "--banner") {
            // ID,FILE,LINK: a banner 32000..32010, its JPEG file and the page it links to.
            const auto first = value(text) ? text.find(',') : std::string::npos;
            // Passes npos on when there is no first comma, so testing second covers both. In
            // "32001,a.jpg,page" the commas are at 5 and 11, and the file name is the 11 - 5 - 1 =
            // 5 characters from 6. Later commas stay in the link, but the file name cannot contain
            // one.
            const auto second = first == std::string::npos ? first : text.find(',', first + 1);
            if (second == std::string::npos ||
                !Number(text.substr(0, first), kFirstBannerId, kLastBannerId, number) ||
                options.banners.size() >= kLastBannerId - kFirstBannerId + 1) {
                error = "--banner takes ID,FILE,LINK with an id 32000..32010";
                return false;
            }
            options.banners.push_back({static_cast<std::int16_t>(number),
                                       text.substr(first + 1, second - first - 1),
                                       text.substr(second + 1)});
        } else if (option == "--help" || option == "-h") {
            error = ServerUsage();
            return false;
        } else {
            error = "unknown option " + std::string(option) + "\n" + ServerUsage();
            return false;
        }
    }
    return true;
}

}  // namespace pallow::lobbyserver
