// Any bytes as a received peer message: the first byte picks the decoder (or a wire-text
// function), the rest is the message from the start of its header. Decoded or refused, never read
// outside; a decoded message's texts stay within their fields.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/wire/PeerMessages.h"
#include "net/wire/WireText.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// Runs one decoder or text function on each input and traps when a decoded result breaks its
// bounds. The fuzzer entry splits off the first byte as selector and passes the rest to Decode,
// which hands it on and puts what must hold for the result to Check. Where a result is dropped,
// the call only has to get through the bytes without a fault. No state is kept between inputs.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void Decode(std::uint8_t selector, Bytes m) {
    using namespace pallow;
    // Remainders 0 to 22 have their own case and 23 falls to default, so a selector of 28 picks
    // the chat decoder (28 % 24 = 4) and 47 the text functions.
    switch (selector % 24) {
        case 0:
            DecodeGameRestartMessage(m);
            break;
        case 1:
            DecodePlayBeginMessage(m);
            break;
        case 2:
            DecodePlayCardMessage(m);
            break;
        case 3:
            DecodeDealMessage(m);
            break;
        case 4:
            if (auto text = DecodeChatMessage(m)) Check(text->size() <= kMaxChatLength);
            break;
        case 5:
            DecodeHandInfoMessage(m);
            break;
        case 6:
            DecodeRulesMessage(m);
            break;
        case 7:
            if (auto location = DecodeLocationMessage(m))
                Check(location->name.size() < kLocationNameField);
            break;
        case 8:
            DecodeTrumpMessage(m);
            break;
        case 9:
            DecodeBidMessage(m);
            break;
        case 10:
            if (auto list = DecodePlayerListMessage(m)) {
                for (const PlayerListEntry& e : list->record.entries) {
                    Check(e.name.size() < kPlayerListNameField &&
                          e.initials.size() < kPlayerListInitialsField &&
                          e.puppet.size() < kPlayerListPuppetField);
                }
            }
            break;
        case 11:
            if (auto profile = DecodePlayerProfileMessage(m)) {
                Check(profile->profile.initials.size() < kProfileInitialsField &&
                      profile->profile.puppet.size() < kProfilePuppetField);
            }
            break;
        case 12:
            DecodePlayerReadyMessage(m);
            break;
        case 13:
            DecodePlayerRemoveMessage(m);
            break;
        case 14:
            DecodePlayerAddComputerMessage(m);
            break;
        case 15:
            DecodeRatingPointsMessage(m);
            break;
        case 16:
            if (auto picture = DecodeMumkinImageMessage(m))
                Check(picture->jpeg.size() + kMumkinImageLengthBase <= m.size());
            break;
        case 17:
            DecodeWantsZKPuppetMessage(m);
            break;
        case 18:
            if (auto chunk = DecodeZKPuppetMessage(m))
                Check(chunk->data.size() + kZKPuppetLengthBase <= m.size());
            break;
        case 19:
            DecodeHumanPlayerJoined(m);
            break;
        case 20:
            DecodeHumanPlayerDropped(m);
            break;
        case 21:
            // Shorter messages skip the call; the loop alone would need only four bytes.
            if (m.size() >= 28) {
                std::int32_t code = 0;
                // Puts the first four bytes together with the highest first: 00 00 01 02 gives
                // 258.
                for (int i = 0; i < 4; ++i) code = (code << 8) | m[i];
                IsAcceptableSender(code, m, 2, 1);
            }
            break;
        case 22: {
            // The conversions get a writable copy because the fuzzer's input is const. The second
            // works on what the first left in the field.
            std::vector<std::uint8_t> field(m.begin(), m.end());
            LengthPrefixedToTerminated(std::span(field));
            TerminatedToLengthPrefixed(std::span(field));
            break;
        }
        default: {
            // Built from the whole range, so zero bytes stay inside the text instead of ending it.
            std::string text(m.begin(), m.end());
            WindowsToMacRomanFiltered(text);
            MacRomanToWindowsFiltered(text);
            FindChatEmote(text);
            FindNoCase(text, "shit");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no selector. A single byte is enough: Decode then gets an
    // empty message.
    if (size == 0) return 0;
    Decode(data[0], Bytes(data + 1, size - 1));
    return 0;
}
