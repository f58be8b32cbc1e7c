#pragma once
// The senders of the peer messages and the two common sends they go through, on the program's
// NetSprocket instance. Every sender does nothing without a game (a null reference).

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/wire/PeerMessages.h"
#include "platform/NetSprocket.h"

namespace pallow {

// "A network interruption has occurred, ... (NSpMessage_Send of message type %d/%d returned %d)":
// the code with its four bytes reversed, the code, the error.
std::string SendFailureText(std::int32_t code, OSStatus error);
extern const char* const kNullGameSendFailureText;

// The common send of the peer game: NSpMessage_Send, and on an error a message box with the
// failure text; nothing is retried. Returns NetSprocket's result (0 = sent).
OSStatus NSHSendMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                        NSpFlags flags);
// The lobby client's common send, which the trump, profile, picture and custom-puppet messages use
// too: the same, but without a game it shows the null-reference text and returns 1.
OSStatus SendNetMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                        NSpFlags flags);

// The messages the two sends got out, by code, since the start or the last reset (main thread).
const std::map<std::int32_t, std::uint64_t>& SentMessageCounts();
void ResetSentMessageCounts();

void NSHSendGameRestartMessage(NSpGameReference game, NSpPlayerID recipient);  // self-send
void NSHSendPlayBeginMessage(NSpGameReference game, NSpPlayerID recipient,
                             const PlayBeginBody& body);
void NSHSendPlayCardMessage(NSpGameReference game, NSpPlayerID recipient, NSpPlayerID playerId,
                            std::int16_t slot);
// The text is cut to 255 characters and converted to Mac Roman in the caller's string.
void NSHSendChatMessage(NSpGameReference game, NSpPlayerID recipient, std::string& text);
void NSHSendDealMessage(NSpGameReference game, NSpPlayerID recipient, const DealBody& body);
void NSHSendHandInfoMessage(NSpGameReference game, NSpPlayerID recipient, const DealBody& body);
void NSHSendRulesMessage(NSpGameReference game, NSpPlayerID recipient, const GameRules& rules);
void NSHSendLocationMessage(NSpGameReference game, NSpPlayerID recipient, std::string_view name,
                            std::int16_t word);
void NSHSendBidMessage(NSpGameReference game, NSpPlayerID recipient, NSpPlayerID playerId,
                       BidValue bid);
void NSHSendPlayerListMessage(NSpGameReference game, NSpPlayerID recipient,
                              const PlayerListRecord& record);
void NSHSendRatingPointsMessage(NSpGameReference game, NSpPlayerID recipient, std::int32_t rating);
void NSHSendPlayerReadyMessage(NSpGameReference game, NSpPlayerID recipient);
void NSHSendPlayerRemoveMessage(NSpGameReference game, NSpPlayerID playerId);  // to all
void NSHSendPlayerAddComputerMessage(NSpGameReference game,
                                     const PlayerAddComputerBody& body);  // to all
OSStatus NSHSendWantZKPuppetMessage(NSpGameReference game, NSpPlayerID recipient, std::int32_t view,
                                    std::int32_t timestamp, std::int32_t imageIndex,
                                    std::int32_t chunkIndex);
void NSHSendTrumpMessage(NSpGameReference game, NSpPlayerID recipient, std::uint8_t suit,
                         NSpPlayerID playerId);
// An empty picture tells the others that this player has none. A picture too long for its 16-bit
// length is not sent.
void NSHSendMumkinImageMessage(NSpGameReference game, NSpPlayerID recipient,
                               std::span<const std::uint8_t> jpeg);
// The picture ids of a custom puppet's pull by image index 0..10: entry + 2 x view position for
// the first ten, the thumbnail 6000 (the pull's last) for every view.
inline constexpr std::array<std::int32_t, 11> kZKPuppetImageNumbers = {
    5000, 5001, 5100, 5101, 5200, 5201, 5300, 5301, 5310, 5311, 6000};
// The picture id of an image index and view position; none outside 0..10 and 0..2.
std::optional<std::int32_t> ZKPuppetPictureId(std::int32_t imageIndex, std::int32_t view);
// Reads chunk `chunkIndex` (1536 bytes from chunkIndex x 1536) of the picture file
// "<pictureId>.jpg" in the custom puppet folder and sends it: 1536 bytes flagged "more" while the
// file goes on, else the rest, flagged as the terminator when it is the last image's. Nothing is
// sent for a missing or unreadable file, an offset at or past its end, or a file larger than a
// picture may be. True when the chunk sent was its picture's last.
bool NSHSendZKPuppetMessageForImage(NSpGameReference game, NSpPlayerID recipient,
                                    const std::filesystem::path& folder, std::int32_t pictureId,
                                    std::int32_t chunkIndex, std::int32_t imageIndex,
                                    std::int32_t timestamp, std::int32_t view, bool lastImage);
// The chunk a request names, from the folder: nothing for image or view indexes out of range.
void NSHSendZKPuppetMessage(NSpGameReference game, NSpPlayerID recipient,
                            const std::filesystem::path& folder, std::int32_t chunkIndex,
                            std::int32_t imageIndex, std::int32_t timestamp, std::int32_t view);

// To the host.
void NSHSendPlayerProfileMessage(NSpGameReference game, const PlayerProfileBody& profile);

}  // namespace pallow
