/*
 * Builds the peer game's messages and sends them on a NetSprocket game. The named senders have a
 * Build function make the bytes, then reach either NSHSendMessage or SendNetMessage, and both end
 * in SendCounted, where a success raises the count of that message code and a failure opens an
 * error box. A null game is dropped quietly by the named senders; only a direct call of
 * SendNetMessage shows the null-reference text. Custom puppet pictures are read from disk and sent
 * one chunk per call, so a whole picture takes one call for each chunk index.
 */
#include "net/PeerSenders.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "net/wire/PeerMessageLayout.h"
#include "net/wire/WireText.h"
#include "platform/ErrorBox.h"
#include "platform/PictureFile.h"

namespace pallow {

const char* const kNullGameSendFailureText =
    "A network interruption has occurred, you may have become disconnected.  "
    "(NSpMessage_Send had null server reference)";

std::string SendFailureText(std::int32_t code, OSStatus error) {
    // Unsigned, so that the right shift brings in zeros and no sign bits. Code 512 (0x00000200)
    // reversed is 0x00020000, shown as "131072/512".
    const auto c = static_cast<std::uint32_t>(code);
    const auto reversed = static_cast<std::int32_t>((c >> 24) | ((c >> 8) & 0xFF00u) |
                                                    ((c << 8) & 0xFF0000u) | (c << 24));
    // Large enough for the fixed text and three numbers of 11 characters each; snprintf would cut
    // a longer text, not overrun.
    char text[200];
    std::snprintf(text, sizeof text,
                  "A network interruption has occurred, you may have become disconnected.  "
                  "(NSpMessage_Send of message type %d/%d returned %d)",
                  static_cast<int>(reversed), static_cast<int>(code), static_cast<int>(error));
    return text;
}

namespace {

// A code gets its entry with its first successful send, so a code missing here has had none since
// the last reset.
std::map<std::int32_t, std::uint64_t> gSentCounts;

std::int32_t CodeOf(std::span<const std::uint8_t> message) {
    return LoadMessageHeader(message).what;
}

// The send both common sends make: a failure is shown, a message that went out is counted.
OSStatus SendCounted(NSpGameReference game, std::span<const std::uint8_t> message, NSpFlags flags) {
    // The game is passed on unchecked: each caller that can meet a null one has to test it before
    // coming here.
    const OSStatus result = NSpMessage_Send(game, message, flags);
    if (result != 0) {
        ShowErrorBox(SendFailureText(CodeOf(message), result));
    } else {
        ++gSentCounts[CodeOf(message)];
    }
    return result;
}

// Takes a message already built, so the builder runs even when there is no game; senders that
// change something or use other flags test the game themselves.
void SendRegistered(NSpGameReference game, const MessageBytes& message) {
    if (game == nullptr) return;
    NSHSendMessage(game, message, kNSpSendFlag_Registered);
}

// The null test comes before SendNetMessage's own, so these senders stay silent without a game and
// no box appears.
void SendThroughLobby(NSpGameReference game, const MessageBytes& message) {
    if (game == nullptr) return;
    SendNetMessage(game, message, kNSpSendFlag_Registered);
}

}  // namespace

OSStatus NSHSendMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                        NSpFlags flags) {
    return SendCounted(game, message, flags);
}

OSStatus SendNetMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                        NSpFlags flags) {
    if (game == nullptr) {
        ShowErrorBox(kNullGameSendFailureText);
        return 1;
    }
    return SendCounted(game, message, flags);
}

const std::map<std::int32_t, std::uint64_t>& SentMessageCounts() { return gSentCounts; }

void ResetSentMessageCounts() { gSentCounts.clear(); }

// Self-send delivers the restart to this machine as well, so it can be handled on arrival like
// everyone else's. SendRegistered has no room for the extra flag, hence the direct call.
void NSHSendGameRestartMessage(NSpGameReference game, NSpPlayerID recipient) {
    if (game == nullptr) return;
    NSHSendMessage(game, BuildGameRestartMessage(recipient),
                   kNSpSendFlag_Registered | kNSpSendFlag_SelfSend);
}

void NSHSendPlayBeginMessage(NSpGameReference game, NSpPlayerID recipient,
                             const PlayBeginBody& body) {
    SendRegistered(game, BuildPlayBeginMessage(recipient, body));
}

void NSHSendPlayCardMessage(NSpGameReference game, NSpPlayerID recipient, NSpPlayerID playerId,
                            std::int16_t slot) {
    SendRegistered(game, BuildPlayCardMessage(recipient, playerId, slot));
}

void NSHSendChatMessage(NSpGameReference game, NSpPlayerID recipient, std::string& text) {
    // Tested before the text is touched: without a game the caller's string stays as it was.
    if (game == nullptr) return;
    if (text.size() > kMaxChatLength) text.resize(kMaxChatLength);
    // Changes the caller's string, so afterwards it holds Mac Roman. Passing the same string in
    // again would convert it twice; a caller with several recipients or a later use for the text
    // needs a copy.
    WindowsToMacRoman(text);
    SendRegistered(game, BuildChatMessage(recipient, text));
}

void NSHSendDealMessage(NSpGameReference game, NSpPlayerID recipient, const DealBody& body) {
    SendRegistered(game, BuildDealMessage(recipient, body));
}

void NSHSendHandInfoMessage(NSpGameReference game, NSpPlayerID recipient, const DealBody& body) {
    SendRegistered(game, BuildHandInfoMessage(recipient, body));
}

void NSHSendRulesMessage(NSpGameReference game, NSpPlayerID recipient, const GameRules& rules) {
    SendRegistered(game, BuildRulesMessage(recipient, rules));
}

void NSHSendLocationMessage(NSpGameReference game, NSpPlayerID recipient, std::string_view name,
                            std::int16_t word) {
    SendRegistered(game, BuildLocationMessage(recipient, name, word));
}

void NSHSendBidMessage(NSpGameReference game, NSpPlayerID recipient, NSpPlayerID playerId,
                       BidValue bid) {
    SendRegistered(game, BuildBidMessage(recipient, playerId, bid));
}

void NSHSendPlayerListMessage(NSpGameReference game, NSpPlayerID recipient,
                              const PlayerListRecord& record) {
    SendRegistered(game, BuildPlayerListMessage(recipient, record));
}

// Goes out with the Normal flag, unlike the other senders here, which use Registered.
void NSHSendRatingPointsMessage(NSpGameReference game, NSpPlayerID recipient, std::int32_t rating) {
    if (game == nullptr) return;
    NSHSendMessage(game, BuildRatingPointsMessage(recipient, rating), kNSpSendFlag_Normal);
}

void NSHSendPlayerReadyMessage(NSpGameReference game, NSpPlayerID recipient) {
    SendRegistered(game, BuildPlayerReadyMessage(recipient));
}

// The recipient is everyone; playerId names the player to take out, not the one addressed.
void NSHSendPlayerRemoveMessage(NSpGameReference game, NSpPlayerID playerId) {
    SendRegistered(game, BuildPlayerRemoveMessage(kNSpAllPlayers, playerId));
}

void NSHSendPlayerAddComputerMessage(NSpGameReference game, const PlayerAddComputerBody& body) {
    SendRegistered(game, BuildPlayerAddComputerMessage(kNSpAllPlayers, body));
}

OSStatus NSHSendWantZKPuppetMessage(NSpGameReference game, NSpPlayerID recipient, std::int32_t view,
                                    std::int32_t timestamp, std::int32_t imageIndex,
                                    std::int32_t chunkIndex) {
    if (game == nullptr) return kNSpInvalidGameRefErr;  // nothing sent
    // The body's order is timestamp, then view, the reverse of the parameters. All four are 32-bit
    // integers, so a swap would compile without complaint.
    const WantsZKPuppetBody body{timestamp, view, imageIndex, chunkIndex};
    return NSHSendMessage(game, BuildWantsZKPuppetMessage(recipient, body),
                          kNSpSendFlag_Registered);
}

void NSHSendTrumpMessage(NSpGameReference game, NSpPlayerID recipient, std::uint8_t suit,
                         NSpPlayerID playerId) {
    SendThroughLobby(game, BuildTrumpMessage(recipient, suit, playerId));
}

void NSHSendMumkinImageMessage(NSpGameReference game, NSpPlayerID recipient,
                               std::span<const std::uint8_t> jpeg) {
    if (auto message = BuildMumkinImageMessage(recipient, jpeg)) SendThroughLobby(game, *message);
}

// Views are two numbers apart because the table holds pairs: index 3 (5101) gives 5101, 5103 and
// 5105 for views 0, 1 and 2, between the 5100, 5102 and 5104 of index 2. The last index gives 6000
// whatever the view.
std::optional<std::int32_t> ZKPuppetPictureId(std::int32_t imageIndex, std::int32_t view) {
    if (imageIndex < 0 || imageIndex >= kZKPuppetImageCount || view < 0 || view >= kPuppetViewCount)
        return std::nullopt;
    const std::int32_t entry = kZKPuppetImageNumbers[static_cast<std::size_t>(imageIndex)];
    return imageIndex == kZKPuppetImageCount - 1 ? entry : entry + 2 * view;
}

bool NSHSendZKPuppetMessageForImage(NSpGameReference game, NSpPlayerID recipient,
                                    const std::filesystem::path& folder, std::int32_t pictureId,
                                    std::int32_t chunkIndex, std::int32_t imageIndex,
                                    std::int32_t timestamp, std::int32_t view, bool lastImage) {
    // A negative chunk index would turn into a huge offset in the unsigned arithmetic below, and
    // an empty folder would make the file name relative to the current directory.
    if (game == nullptr || chunkIndex < 0 || folder.empty()) return false;
    const std::filesystem::path file = folder / (std::to_string(pictureId) + ".jpg");
    // The error_code overloads report a file system failure here instead of throwing, so a file
    // that vanishes between the two calls just ends the send.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kPictureFileMaxSize) return false;
    // 64-bit: the offset of any non-negative chunk index is exact.
    const std::uint64_t offset = static_cast<std::uint64_t>(chunkIndex) * kZKPuppetChunkSize;
    // Also refuses an empty file, whose chunk 0 already starts at its end.
    if (offset >= size) return false;
    // Strictly less, so a file that ends exactly on a chunk border has no empty chunk after it.
    // With 4000 bytes, chunks 0 and 1 carry 1536 each and chunk 2 the last 928; with 3072 bytes,
    // chunk 1 is a full chunk and already the last.
    const bool more = offset + kZKPuppetChunkSize < size;
    const std::uint64_t length = more ? kZKPuppetChunkSize : size - offset;
    std::ifstream in(file, std::ios::binary);
    ZKPuppetBody body;
    body.data.resize(static_cast<std::size_t>(length));
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(body.data.data()), static_cast<std::streamsize>(length));
    // Covers a file that did not open as well as one that got shorter since its size was taken: a
    // partly filled chunk is never sent.
    if (!in) return false;
    // The terminator needs both the last image and its last chunk. Earlier chunks of that image
    // say "more", and the final chunk of any other image carries no flag.
    body.flags = more ? kZKMoreChunksFlag : (lastImage ? kZKTerminatorFlag : 0);
    body.timestamp = timestamp;
    body.view = view;
    body.imageIndex = imageIndex;
    body.imageNumber = pictureId;
    // The size of the whole file, repeated in each chunk, not the length of this one.
    body.imageSize = static_cast<std::int32_t>(size);
    body.chunkIndex = chunkIndex;
    const auto message = BuildZKPuppetMessage(recipient, body);
    if (!message) return false;
    SendThroughLobby(game, *message);
    // Tells where the chunk lies in the file, not whether it arrived: a failed send shows its box
    // but does not change the answer.
    return !more;
}

void NSHSendZKPuppetMessage(NSpGameReference game, NSpPlayerID recipient,
                            const std::filesystem::path& folder, std::int32_t chunkIndex,
                            std::int32_t imageIndex, std::int32_t timestamp, std::int32_t view) {
    const std::optional<std::int32_t> pictureId = ZKPuppetPictureId(imageIndex, view);
    if (!pictureId) return;
    // Index 10, the thumbnail, counts as the last image, so the final chunk of 6000.jpg is the one
    // that carries the terminator.
    NSHSendZKPuppetMessageForImage(game, recipient, folder, *pictureId, chunkIndex, imageIndex,
                                   timestamp, view, imageIndex == kZKPuppetImageCount - 1);
}

void NSHSendPlayerProfileMessage(NSpGameReference game, const PlayerProfileBody& profile) {
    SendThroughLobby(game, BuildPlayerProfileMessage(kNSpHostID, profile));
}

}  // namespace pallow
