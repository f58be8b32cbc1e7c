// The players' pictures and custom puppets across machines: a picture puppet's picture sent when
// it changes and to newcomers, received into the sender's seat face; and another player's custom
// puppet pictures pulled chunk by chunk into the picture cache until its seat can show them.

#include <string>
#include <vector>

#include "common/ResourceIds.h"
#include "engine/EngineForms.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/NetCommon.h"
#include "net/game/ZKPuppetPull.h"
#include "platform/PictureFile.h"
#include "prefs/PersonaPuppet.h"
#include "rules/TickClock.h"
#include "table/PlugIns.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"

namespace pallow {

// --- Pictures
// --------------------------------------------------------------------------------------

void TfrmNetCommon::SendMumkinImage(NSpPlayerID recipient, const DibImage* picture) {
    if (gNetGame == nullptr) return;
    std::vector<std::uint8_t> jpeg;
    if (picture != nullptr) {
        std::string error;
        auto encoded = EncodeJpeg(*picture, kPictureJpegQuality, error);
        if (!encoded) return;  // what can't be encoded is not sent
        jpeg = std::move(*encoded);
    }
    NSHSendMumkinImageMessage(gNetGame, recipient, jpeg);
}

void TfrmNetCommon::BroadcastMumkinImage(const DibImage* picture) {
    if (gNetworkAvailable == 0 || gNetGame == nullptr) return;
    SendMumkinImage(kNSpAllPlayers, picture);
}

void TfrmNetCommon::SendOwnPicture(NSpPlayerID recipient) {
    const DibImage* picture = frmMumkins != nullptr ? frmMumkins->SelectedPicture() : nullptr;
    if (picture != nullptr) SendMumkinImage(recipient, picture);
}

void TfrmNetCommon::HandleMumkinImageMessage(NSpPlayerID sender, const MumkinImageBody& body) {
    const int seat = NetPlayerIndexToSeat(FindNetPlayerById(sender));
    if (seat < 2) return;
    PlayersForm& players = Players();
    const auto s = static_cast<Seat>(seat);
    if ((body.flags & kPictureFollowsFlag) == 0 || body.chunkCount != 1) {
        players.StoreSeatFace(s, std::nullopt);
    } else {
        const PictureChunk chunk{body.flags, body.chunkCount, body.chunkNumber, body.size,
                                 body.jpeg};
        Picture24 picture;
        switch (pictures_.Receive(sender, chunk, picture)) {
            case PictureReceiveCache::Result::kIncomplete:
                return;
            case PictureReceiveCache::Result::kFailed:
                // A damaged or oversized picture shows no face.
                Drop(kMumkinImageMessage);
                players.StoreSeatFace(s, std::nullopt);
                break;
            case PictureReceiveCache::Result::kComplete:
                players.StoreSeatFace(s, std::move(picture));
                break;
        }
    }
    if (players.IsMumkinSeat(s)) {
        FormOf(frmGameHelpers).PlaySoundEffect(kSoundPictureChanged);
        FormOf(frmLocation).ComposeTable();
    }
}

// --- Custom puppets: the owner ------------------------------------------------------------------

void TfrmNetCommon::HandleWantsZKPuppetMessage(NSpPlayerID sender, const WantsZKPuppetBody& body) {
    if (gNetworkAvailable == 0 || gNetGame == nullptr) return;
    // Only a player at this table other than this machine is answered.
    if (sender == myId_ || FindNetPlayerById(sender) == -1)
        return Drop(kPlayerWantsZKPuppetMessage);
    const PuppetLocation folder = Players().Folders().Locate(PersonaPuppet());
    if (folder.place != PuppetPlace::InstalledZK && folder.place != PuppetPlace::CachedZK) return;
    // The first request of a pull is stamped with this machine's time; the rest keep it.
    const bool first = body.imageIndex == 0 && body.chunkIndex == 0;
    const std::int32_t timestamp = first ? static_cast<std::int32_t>(TickCount()) : body.timestamp;
    NSHSendZKPuppetMessage(gNetGame, sender, folder.path, body.chunkIndex, body.imageIndex,
                           timestamp, body.view);
}

// --- Custom puppets: the requester ---------------------------------------------------------------

void TfrmNetCommon::NetworkGameMissingPlayerZKPuppet(int row, int view) {
    if (gNetworkAvailable == 0 || gNetGame == nullptr || IsZKPuppetRequestDone(row)) return;
    const int seat = NetPlayerIndexToSeat(row);
    if (seat < 2) return;
    SetNetPlayerZKRequested(row, 1);
    const NSpPlayerID owner = GetNetPlayerId(row);
    ZKPull pull;
    pull.owner = owner;
    pull.view = view;
    pulls_[owner] = pull;
    // Pieces of an earlier transfer never join this one's.
    plugIns_.RemoveCachedPuppetPieces(static_cast<Seat>(seat), row);
    NSHSendWantZKPuppetMessage(gNetGame, owner, view, 0, 0, 0);
}

void TfrmNetCommon::EndZKPull(NSpPlayerID owner) {
    pulls_.erase(owner);
    const int row = FindNetPlayerById(owner);
    const int seat = NetPlayerIndexToSeat(row);
    if (seat >= 2) plugIns_.RemoveCachedPuppetPieces(static_cast<Seat>(seat), row);
}

bool TfrmNetCommon::StoreZKPuppetChunk(int row, Seat seat, const ZKPuppetBody& chunk,
                                       std::int32_t pictureId) {
    if (chunk.imageSize == 0) return true;
    if (plugIns_.CachePuppetImageChunk(seat, row, chunk.data, chunk.chunkIndex, pictureId) != 0)
        return false;
    if ((chunk.flags & kZKMoreChunksFlag) != 0) return true;
    // The picture's last chunk: its pieces joined are the whole picture.
    std::vector<std::uint8_t> whole;
    if (plugIns_.ReadCachedPuppetImage(seat, row, whole, pictureId) != 0 ||
        whole.size() != static_cast<std::size_t>(chunk.imageSize))
        return false;
    return plugIns_.CachePuppetImage(seat, row, whole, pictureId) == 0;
}

void TfrmNetCommon::HandleZKPuppetMessage(NSpPlayerID sender, const ZKPuppetBody& body) {
    const auto it = pulls_.find(sender);
    const int row = FindNetPlayerById(sender);
    const int seat = NetPlayerIndexToSeat(row);
    // Only a chunk of a pull this machine started, from that pull's owner, is taken.
    if (it == pulls_.end() || seat < 2) return Drop(kPlayerZKPuppetMessage);
    ZKPull& pull = it->second;
    switch (JudgeZKChunk(pull, body)) {
        case ZKChunkVerdict::kUnasked:
            return Drop(kPlayerZKPuppetMessage);
        case ZKChunkVerdict::kBroken:
            Drop(kPlayerZKPuppetMessage);
            return EndZKPull(sender);
        case ZKChunkVerdict::kStop:
            return EndZKPull(sender);
        case ZKChunkVerdict::kStore:
            break;
    }
    const std::int32_t pictureId = *ZKPuppetPictureId(pull.imageIndex, pull.view);
    if (!StoreZKPuppetChunk(row, static_cast<Seat>(seat), body, pictureId)) {
        // What could not be kept ends the pull: it would never be whole.
        return EndZKPull(sender);
    }
    const bool lastImage = pull.imageIndex == kZKPuppetImageCount - 1;
    const bool more = (body.flags & kZKMoreChunksFlag) != 0;
    if (lastImage && !more) {
        EndZKPull(sender);
        RefreshSeatPuppets();
        FormOf(frmGameHelpers).PlaySoundEffect(kSoundPictureChanged);
        return;
    }
    if (!NextZKRequest(pull, body)) return EndZKPull(sender);
    NSHSendWantZKPuppetMessage(gNetGame, sender, pull.view, pull.timestamp, pull.imageIndex,
                               pull.chunkIndex);
}

}  // namespace pallow
