/*
 * Builds the lobby client's messages by joining fixed wording with values from the caller, and
 * turns NetSprocket error codes into reports. The room, chat and file notices share one joining
 * helper, while the connection texts append their parts directly. An error code is tried against a
 * silent case, two cases that quote the number, and then a table of descriptions. A code that
 * matches none of these gets the general text, and that is the one outcome that tells the caller
 * to end the connection.
 */
#include "lobby/LobbyTexts.h"

#include <array>
#include <utility>

namespace pallow {

std::string ConnectionFailedText(std::string_view supportAddress) {
    std::string text =
        "Connection Failed.  Please try again in a short while. If you continue to have trouble "
        "connecting, please visit ";
    // The address is inserted as given, with no check for an empty one; the spaces around it
    // belong to the fixed text on either side.
    text += supportAddress;
    text += " for further support or software upgrades.";
    return text;
}

std::string ProgramTooOldText(std::string_view supportAddress) {
    std::string text =
        "This program's networking is too old to connect to this server.  Please visit ";
    text += supportAddress;
    text += " for updates.";
    return text;
}

std::string BadRedirectText(std::string_view reason) {
    // The reason lands inside parentheses in mid-sentence, so it reads best as a short phrase
    // without a final full stop.
    std::string text = "The lobby server sent this program on to an address it cannot use (";
    text += reason;
    text += "), so it did not connect.";
    return text;
}

// The parts are joined byte for byte, so a percent sign in a player's name stays a percent sign.
// The result owns its characters, and the views need to last only for the call.
std::string WrappedText(std::string_view before, std::string_view text, std::string_view after) {
    std::string line(before);
    line += text;
    line += after;
    return line;
}

std::string EnteredRoomText(std::string_view name) {
    return WrappedText("*** ", name, " has entered the room. ***");
}
std::string LeftRoomText(std::string_view name) {
    return WrappedText("*** ", name, " has left the room. ***");
}
std::string DisconnectedText(std::string_view name) {
    return WrappedText("*** ", name, " has disconnected. ***");
}
// Four asterisks set a broadcast apart from the room notices, which use three.
std::string BroadcastText(std::string_view text) { return WrappedText("**** ", text, " ****"); }

std::string OpeningFileErrorText(std::string_view path) {
    // The path ends the sentence, so nothing is wrapped after it.
    return WrappedText("An error occurred opening the file ", path, "");
}
std::string PictureWriteErrorText(int id) {
    return "Error writing game server icon: " + std::to_string(id);
}

std::string SignOnHelpText(std::string_view supportAddress) {
    return WrappedText(
        "This screen allows you to connect to the VordaWorld community either as a guest, or as "
        "a Premier Member.  For assistance, please visit \"",
        supportAddress, "\"");
}

namespace {

// The codes whose description follows "NetSprocket Error:" directly.
constexpr std::array<std::pair<OSStatus, std::string_view>, 31> kDescriptions{{
    {-30360, "NetSprocket could not be initialized."},
    {-30361, "NetSprocket has already been initialized."},
    {-30362, "The requested topology is unimplemented + or invalid value."},
    {-30364, "The buffer allocated is too small to handle the data."},
    {-30365, "An attempt to host a game failed."},
    {-30366, "A protocol reference indicated a protocol that is unavailable."},
    {-30367, "An invalid game reference was passed."},
    {-30370, "Open Transport is not installed or not installed correctly."},
    {-30371, "Your version of Open Transport is too old."},
    {-30373, "NetSprocket has run out of memory."},
    {-30374, "The game is already being advertised on the specified protocol."},
    {-30376, "The game is not being advertised at this time."},
    {-30377, "An invalid address was passed."},
    {-30378,
     "NetSprocket has exhausted its allocated queue elements and new messages will be dropped."},
    {-30379, "Your attempt to remove a player has failed."},
    {-30380, "You are attempting to use an address that is already in use."},
    {-30381, "You called a function that is not implemented."},
    {-30382, "You attemped to join a game without specifying a player name."},
    {-30383,
     "You tried to send a message to or get information about a player that is not currently in "
     "the game."},
    {-30384,
     "You tried to send a message to, or get information about a group that is not currently in "
     "the game."},
    {-30385, "Returned by NSpPlayer_Enumerate when there are no players."},
    {-30386, "Returned by NSpGroup_Enumerate when there are no groups."},
    {-30388, "An attempt to create a group failed."},
    {-30389, "An attempt to add a player to a group failed."},
    {-30390, "An invalid protocol definition string was passed to NSpProtocol_Create."},
    {-30391, "An invalid protocol reference was passed."},
    {-30392, "An invalid protocol list was passed."},
    {-30394, "An attempt to terminate the game has failed."},
    {-30395, "A connection attempt has failed."},
    {-30396, "An attempt to send a message has failed."},
    {-30399, "An attempt to join a game has failed."},
}};

// There is no space after the colon, so -30361 reads "NetSprocket Error:NetSprocket has already
// been initialized." The parameter and general texts spell out their own prefix with a space.
constexpr std::string_view kErrorPrefix = "NetSprocket Error:";

}  // namespace

// The order of the tests matters only for the last return, which must stay behind all the others:
// a code that reaches it ends the connection. A new code that should leave the connection up needs
// its own case or a table entry.
NetSprocketErrorReport NetSprocketErrorText(OSStatus code) {
    const std::string number = std::to_string(code);
    // The empty report has no text and leaves endsConnection false, so this code passes silently.
    if (code == -30387) return {};
    if (code == kNSpInvalidParameterErr)
        return {"NetSprocket Error: A generic parameter (" + number + ") occurred.", false};
    if (code == kNSpTimeOutErr)
        return {std::string(kErrorPrefix) + "A time out (" + number + ") has occurred.", false};
    // A linear scan, so the table's order is free. Its declared size must match its entries: spare
    // elements would hold code 0 with an empty description, and code 0 would then match here
    // instead of reaching the general text.
    for (const auto& [known, description] : kDescriptions) {
        // The prefix is made a std::string first because two string views cannot be joined with +.
        if (known == code) return {std::string(kErrorPrefix) + std::string(description), false};
    }
    // Code -1, for example, gives "NetSprocket Error: -1", a line break and the disconnection
    // notice.
    return {"NetSprocket Error: " + number + "\nYou have been disconnected from the Quenbrook.",
            true};
}

}  // namespace pallow
