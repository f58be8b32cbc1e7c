// What the lobby server's clients ask of it: profiles (a member's figures and texts, a guest's
// bare reply, the address only for an admiral who asks), their own profile texts, the moderation
// of other players and the staff's texts. Every right is checked against the sender's account and
// the target's, never against what the sender's program shows; refusals are logged.
#include <QJsonObject>

#include "LobbyServer.h"
#include "ServerHelpers.h"

namespace pallow::lobbyserver {

namespace {

// The role of a member; none for a guest.
std::optional<MemberRole> RoleOf(NSpPlayerType type, MemberRole role) {
    if (type != 0) return std::nullopt;
    return role;
}

std::string_view ActionName(std::int32_t code) {
    switch (code) {
        case kKickPlayerMessage:
            return "kick";
        case kBanPlayerMessage:
            return "ban";
        case kPromotePlayerMessage:
            return "promote";
        case kDemotePlayerMessage:
            return "demote";
        default:
            return "";
    }
}

// How long a kicked player has for its notice before its connection goes.
constexpr auto kKickGrace = std::chrono::milliseconds(300);

}  // namespace

bool MayModerate(std::optional<MemberRole> by, std::int32_t code,
                 std::optional<MemberRole> target) {
    if (by == MemberRole::Admiral) {
        switch (code) {
            case kKickPlayerMessage:
            case kBanPlayerMessage:
                return target != MemberRole::Admiral;
            case kPromotePlayerMessage:
                return target == MemberRole::Member || target == MemberRole::Captain;
            case kDemotePlayerMessage:
                return target == MemberRole::Captain;
            default:
                return false;
        }
    }
    if (by == MemberRole::Captain)
        return (code == kKickPlayerMessage || code == kBanPlayerMessage) &&
               (!target || target == MemberRole::Member);
    return false;
}

void LobbyServer::ServeRequest(Client& client, const NSpMessage& message) {
    const std::int32_t code = message.What();
    const auto bytes = message.Bytes();
    switch (code) {
        case kProfileRequestMessage:
            if (const auto id = DecodeProfileRequestMessage(bytes))
                AnswerProfileRequest(client, *id);
            return;
        case kProfileEmailMessage:
        case kProfileWebMessage:
        case kProfileNotesMessage:
            if (const auto text = DecodeLobbyTextMessage(bytes))
                StoreProfileText(client, code, *text);
            return;
        case kKickPlayerMessage:
        case kBanPlayerMessage:
        case kPromotePlayerMessage:
        case kDemotePlayerMessage:
            if (const auto name = DecodeLobbyTextMessage(bytes, kMaxLogonTextLength))
                Moderate(client, code, *name);
            return;
        case kAdminTextMessage:
        case kModeratorTextMessage:
            if (const auto text = DecodeLobbyTextMessage(bytes)) StaffText(client, code, *text);
            return;
        case kIconRequestMessage:
            if (const auto id = DecodeIconRequestMessage(bytes)) AnswerIconRequest(client, *id);
            return;
        case kBannerRequestMessage:
            if (const auto id = DecodeBannerRequestMessage(bytes)) AnswerBannerRequest(client, *id);
            return;
        default:
            return;
    }
}

// --- Profiles ----------------------------------------------------------------------------------

std::vector<std::uint8_t> LobbyServer::ProfileReply(const Client& asker, const Client& target,
                                                    NSpPlayerID claimedId) const {
    std::string address;
    if (RoleOf(asker.logon.type, asker.logon.role) == MemberRole::Admiral) {
        NetEndpoint peer;
        net_->GetConnectionEndpoints(game_, target.id, nullptr, &peer);
        address = options_.seenAddress.empty() ? peer.address : options_.seenAddress;
    }
    if (target.logon.type != 0) {
        GuestProfileBody guest;
        guest.playerId = claimedId;
        guest.address = address;
        return BuildGuestProfileMessage(asker.id, guest);
    }
    MemberProfile profile;
    {
        std::lock_guard lock(mutex_);
        if (const MemberAccount* account = accounts_.Find(target.name)) {
            profile = account->profile;
        } else if (const auto bot = botProfiles_.find(target.name); bot != botProfiles_.end()) {
            profile = bot->second;
        }
    }
    MemberProfileBody body;
    body.playerId = claimedId;
    for (const GameStats& game : profile.stats) {
        body.ranks.push_back(static_cast<std::uint32_t>(game.rank));
        body.points.push_back(static_cast<std::uint32_t>(game.points));
        body.wins.push_back(static_cast<std::uint32_t>(game.wins));
        body.losses.push_back(static_cast<std::uint32_t>(game.losses));
    }
    body.email = profile.email;
    body.homePage = profile.web;
    body.notes = profile.notes;
    body.address = address;
    return BuildMemberProfileMessage(asker.id, body);
}

void LobbyServer::AnswerProfileRequest(const Client& asker, NSpPlayerID target) {
    const auto it = clients_.find(target);
    // An id nobody signed on has gets no answer.
    if (it == clients_.end() || profileMode_ == ProfileMode::Silent) return;
    const NSpPlayerID claimed = profileMode_ == ProfileMode::WrongId ? target + 1000 : target;
    const std::vector<std::uint8_t> reply = ProfileReply(asker, it->second, claimed);
    if (profileMode_ == ProfileMode::Late) {
        due_.emplace(std::chrono::steady_clock::now() + profileDelay_,
                     [this, asker = asker.id, reply] {
                         if (clients_.contains(asker)) SendTo(reply);
                     });
        return;
    }
    SendTo(reply);
    if (profileMode_ != ProfileMode::Duplicate) return;
    // The second copy says something else, so a client that took it would show it.
    MemberProfileBody second;
    second.playerId = claimed;
    second.email = "duplicate@example.org";
    SendTo(BuildMemberProfileMessage(asker.id, second));
}

void LobbyServer::StoreProfileText(const Client& client, std::int32_t code,
                                   const std::string& text) {
    QJsonObject line;
    line["event"] = "profile-text";
    line["player"] = Latin1(client.name);
    line["code"] = code;
    bool stored = false;
    if (client.logon.type == 0) {
        std::lock_guard lock(mutex_);
        MemberProfile* profile = accounts_.FindProfile(client.name);
        if (profile == nullptr) profile = &botProfiles_[client.name];
        std::string& field = code == kProfileEmailMessage ? profile->email
                             : code == kProfileWebMessage ? profile->web
                                                          : profile->notes;
        field = text.substr(0, kMaxProfileTextLength);
        stored = true;
        std::string error;
        if (accounts_.Find(client.name) != nullptr && !options_.accountsFile.empty() &&
            !accounts_.Save(options_.accountsFile, error))
            line["error"] = Latin1(error);
    }
    line["stored"] = stored;
    log_.Write(line);
}

// --- Moderation --------------------------------------------------------------------------------

void LobbyServer::Moderate(const Client& by, std::int32_t code, const std::string& targetName) {
    QJsonObject line;
    line["event"] = "moderation";
    line["action"] = Latin1(ActionName(code));
    line["by"] = Latin1(by.name);
    line["target"] = Latin1(targetName);
    const Client* target = FindClient(targetName);
    const std::optional<MemberRole> byRole = RoleOf(by.logon.type, by.logon.role);
    const std::optional<MemberRole> targetRole =
        target ? RoleOf(target->logon.type, target->logon.role) : std::nullopt;
    const bool allowed =
        target != nullptr && target->id != by.id && MayModerate(byRole, code, targetRole);
    line["allowed"] = allowed;
    if (!allowed) {
        line["reason"] = target == nullptr ? "no such player signed on" : "not allowed";
        log_.Write(line);
        return;
    }
    log_.Write(line);
    const NSpPlayerID id = target->id;
    const std::string name = target->name;
    std::string error;
    switch (code) {
        case kBanPlayerMessage: {
            std::lock_guard lock(mutex_);
            accounts_.Ban(name);
            if (!options_.accountsFile.empty()) accounts_.Save(options_.accountsFile, error);
        }
            [[fallthrough]];
        case kKickPlayerMessage: {
            const std::string notice =
                code == kBanPlayerMessage ? "You have been banned from VordaWorld."
                                          : "You have been removed from VordaWorld by a moderator.";
            SendTo(BuildLobbyTextMessage(kDisconnectNoticeMessage, id, notice));
            due_.emplace(std::chrono::steady_clock::now() + kKickGrace, [this, id] {
                if (clients_.contains(id)) net_->DropPlayer(game_, id, true);
            });
            return;
        }
        case kPromotePlayerMessage:
        case kDemotePlayerMessage: {
            // One step along member -> captain -> admiral, and back.
            Client& moved = clients_[id];
            MemberRole role = MemberRole::Member;
            if (code == kPromotePlayerMessage) {
                role = moved.logon.role == MemberRole::Captain ? MemberRole::Admiral
                                                               : MemberRole::Captain;
            }
            if (moved.logon.role == MemberRole::Captain)
                net_->NSpGroup_RemovePlayer(game_, kCaptainsGroupId, id);
            if (role == MemberRole::Captain) net_->NSpGroup_AddPlayer(game_, kCaptainsGroupId, id);
            if (role == MemberRole::Admiral) net_->NSpGroup_AddPlayer(game_, kAdmiralsGroupId, id);
            moved.logon.role = role;
            std::lock_guard lock(mutex_);
            if (accounts_.SetRole(name, role) && !options_.accountsFile.empty())
                accounts_.Save(options_.accountsFile, error);
            return;
        }
        default:
            return;
    }
}

// An admiral's text goes to every player as the administrator's, a captain's or an admiral's
// moderator text as a broadcast; anyone else's is only logged, refused.
void LobbyServer::StaffText(const Client& by, std::int32_t code, const std::string& text) {
    const std::optional<MemberRole> role = RoleOf(by.logon.type, by.logon.role);
    const bool allowed = code == kAdminTextMessage
                             ? role == MemberRole::Admiral
                             : role == MemberRole::Admiral || role == MemberRole::Captain;
    QJsonObject line;
    line["event"] = "staff-text";
    line["code"] = code;
    line["by"] = Latin1(by.name);
    line["text"] = Latin1(text);
    line["allowed"] = allowed;
    log_.Write(line);
    if (!allowed) return;
    SendTo(BuildLobbyTextMessage(code == kAdminTextMessage ? kAdminTextMessage : kBroadcastMessage,
                                 kNSpAllPlayers, text));
}

bool LobbyServer::ProfileCommand(const QJsonObject& command, QJsonObject& answer) {
    const std::string mode = Str(command.value("mode"));
    if (mode == "normal" || mode.empty()) {
        profileMode_ = ProfileMode::Normal;
    } else if (mode == "silent") {
        profileMode_ = ProfileMode::Silent;
    } else if (mode == "wrongid") {
        profileMode_ = ProfileMode::WrongId;
    } else if (mode == "duplicate") {
        profileMode_ = ProfileMode::Duplicate;
    } else if (mode == "late") {
        profileMode_ = ProfileMode::Late;
        profileDelay_ = std::chrono::milliseconds(command.value("ms").toInt(1000));
    } else {
        answer["text"] = "a profile mode is normal, silent, wrongid, duplicate or late";
        return false;
    }
    return true;
}

}  // namespace pallow::lobbyserver
