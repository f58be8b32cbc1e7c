#include "ServerAccounts.h"

#include <sodium.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

#include "platform/SafeFile.h"

namespace pallow::lobbyserver {

namespace {

constexpr std::size_t kMaxAccountsFileSize = 16 * 1024 * 1024;
constexpr std::size_t kMaxNameLength = 31;

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }

}  // namespace

std::optional<MemberRole> RoleNamed(std::string_view name) {
    if (name.empty() || name == "member") return MemberRole::Member;
    if (name == "captain") return MemberRole::Captain;
    if (name == "admiral") return MemberRole::Admiral;
    return std::nullopt;
}

std::string_view RoleName(MemberRole role) {
    switch (role) {
        case MemberRole::Member:
            return "member";
        case MemberRole::Captain:
            return "captain";
        case MemberRole::Admiral:
            return "admiral";
    }
    return "member";
}

bool ServerAccounts::Load(const std::string& path, std::string& error) {
    std::string contents;
    switch (ReadFileBounded(path, kMaxAccountsFileSize, contents, error)) {
        case ReadFileResult::Read:
            break;
        case ReadFileResult::Missing:
            error = "no such file";
            return false;
        default:
            return false;
    }
    QJsonParseError parse{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(contents), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        error = "not a JSON object: " + parse.errorString().toStdString();
        return false;
    }
    ServerAccounts loaded;
    const QJsonObject root = document.object();
    for (const QJsonValue& entry : root.value("members").toArray()) {
        const QJsonObject member = entry.toObject();
        MemberAccount account;
        account.name = Text(member.value("name"));
        account.passwordHash = Text(member.value("password"));
        const std::optional<MemberRole> role = RoleNamed(Text(member.value("role")));
        const double rank = member.value("rank").toDouble(0);
        const double points = member.value("points").toDouble(0);
        if (account.name.empty() || account.name.size() > kMaxNameLength) {
            error = "a member's name must have 1 to 31 characters";
            return false;
        }
        if (account.passwordHash.rfind("$argon2", 0) != 0 ||
            account.passwordHash.size() >= crypto_pwhash_STRBYTES) {
            error = "the password of " + account.name + " is not a libsodium password hash";
            return false;
        }
        if (!role) {
            error = "the role of " + account.name + " is none of member, captain, admiral";
            return false;
        }
        if (rank < 0 || rank > std::numeric_limits<std::int16_t>::max() ||
            points < std::numeric_limits<std::int32_t>::min() ||
            points > std::numeric_limits<std::int32_t>::max()) {
            error = "the rank or points of " + account.name + " are out of range";
            return false;
        }
        account.role = *role;
        account.rank = static_cast<std::int16_t>(rank);
        account.points = static_cast<std::int32_t>(points);
        loaded.Add(std::move(account));
    }
    for (const QJsonValue& ban : root.value("bans").toArray()) loaded.Ban(Text(ban));
    *this = std::move(loaded);
    return true;
}

const MemberAccount* ServerAccounts::Find(std::string_view name) const {
    const auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second;
}

bool ServerAccounts::IsBanned(std::string_view name) const { return bans_.contains(name); }

bool ServerAccounts::PasswordMatches(const MemberAccount& account, std::string_view password) {
    if (!SodiumReady()) return false;
    return crypto_pwhash_str_verify(account.passwordHash.c_str(), password.data(),
                                    password.size()) == 0;
}

void ServerAccounts::Add(MemberAccount account) {
    std::string name = account.name;
    members_[std::move(name)] = std::move(account);
}

bool ServerAccounts::SetPasswordHash(std::string_view name, std::string hash) {
    const auto it = members_.find(name);
    if (it == members_.end()) return false;
    it->second.passwordHash = std::move(hash);
    return true;
}

bool ServerAccounts::Save(const std::string& path, std::string& error) const {
    QJsonArray members;
    for (const auto& [name, account] : members_) {
        QJsonObject member;
        member["name"] = QString::fromStdString(account.name);
        member["password"] = QString::fromStdString(account.passwordHash);
        member["role"] = QString::fromLatin1(RoleName(account.role).data(),
                                             static_cast<qsizetype>(RoleName(account.role).size()));
        member["rank"] = account.rank;
        member["points"] = account.points;
        members.append(member);
    }
    QJsonArray bans;
    for (const std::string& ban : bans_) bans.append(QString::fromStdString(ban));
    QJsonObject root;
    root["members"] = members;
    root["bans"] = bans;
    return WriteFileAtomically(path, QJsonDocument(root).toJson().toStdString(), error);
}

std::string HashPassword(std::string_view password) {
    if (!SodiumReady()) return {};
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};
    }
    return hash;
}

}  // namespace pallow::lobbyserver
