/*
 * Keeps the lobby's accounts in two containers ordered by name, one of members and one of bans,
 * and moves them to and from a JSON file. Load checks each entry while filling a separate object,
 * and Save writes the same keys back, with ReadProfile and ProfileJson as the two halves for a
 * profile. The setters change memory only, so a change lasts beyond the process only after Save.
 * Passwords are hashed and checked by libsodium, which SodiumReady initialises first. Nothing here
 * locks, so callers on several threads must take turns.
 */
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
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure. The
    // static runs it once, even with several threads arriving together, and a failure is
    // remembered for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Gives UTF-8, and an empty string for a value that is absent or not a string; a member without a
// role thus reaches RoleNamed as "".
std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }

constexpr std::size_t kMaxProfileText = 255;
constexpr std::size_t kMaxStats = 16;

// A profile text: its characters as bytes (Mac Roman as the program sends it).
std::string Bytes(const QJsonValue& value) { return value.toString().toLatin1().toStdString(); }
// Undoes Bytes: Latin-1 maps each byte to the code point of the same number, so byte 0x8E is
// stored as U+008E and returns as 0x8E. Reading the text as UTF-8 would damage such bytes.
QString FromBytes(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The range is tested while the value is still a double, because casting one that does not fit is
// undefined. An absent figure counts as 0, 3.7 becomes 3, and 2147483648 is refused with `to` left
// as it was.
bool Figure(const QJsonObject& object, const char* key, std::int32_t& to) {
    const double value = object.value(key).toDouble(0);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return false;
    to = static_cast<std::int32_t>(value);
    return true;
}

// May leave the profile partly filled when it returns false, so the caller must then discard it.
// Texts of exactly 255 bytes and 16 stats entries still pass.
bool ReadProfile(const QJsonObject& member, MemberProfile& profile) {
    profile.email = Bytes(member.value("email"));
    profile.web = Bytes(member.value("web"));
    profile.notes = Bytes(member.value("notes"));
    const QJsonArray stats = member.value("stats").toArray();
    if (profile.email.size() > kMaxProfileText || profile.web.size() > kMaxProfileText ||
        profile.notes.size() > kMaxProfileText ||
        static_cast<std::size_t>(stats.size()) > kMaxStats)
        return false;
    // An entry's position tells which application it belongs to. One that is no object still adds
    // a row of zeros, so those after it keep their places.
    for (const QJsonValue& entry : stats) {
        const QJsonObject figures = entry.toObject();
        GameStats game;
        if (!Figure(figures, "rank", game.rank) || !Figure(figures, "points", game.points) ||
            !Figure(figures, "wins", game.wins) || !Figure(figures, "losses", game.losses))
            return false;
        profile.stats.push_back(game);
    }
    return true;
}

// Works on its own copy of the member and leaves out empty fields, which ReadProfile reads back as
// empty.
QJsonObject ProfileJson(QJsonObject member, const MemberProfile& profile) {
    if (!profile.email.empty()) member["email"] = FromBytes(profile.email);
    if (!profile.web.empty()) member["web"] = FromBytes(profile.web);
    if (!profile.notes.empty()) member["notes"] = FromBytes(profile.notes);
    if (profile.stats.empty()) return member;
    QJsonArray stats;
    for (const GameStats& game : profile.stats) {
        QJsonObject figures;
        figures["rank"] = game.rank;
        figures["points"] = game.points;
        figures["wins"] = game.wins;
        figures["losses"] = game.losses;
        stats.append(figures);
    }
    member["stats"] = stats;
    return member;
}

}  // namespace

// Matching is exact: "Captain" gives nullopt, and Load then refuses the whole file.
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
    // Filled in place of the current accounts, so that any early return below leaves those
    // untouched.
    ServerAccounts loaded;
    const QJsonObject root = document.object();
    // An absent "members" or "bans" reads as an empty array, so a file holding just {} loads as no
    // accounts.
    for (const QJsonValue& entry : root.value("members").toArray()) {
        const QJsonObject member = entry.toObject();
        MemberAccount account;
        account.name = Text(member.value("name"));
        account.passwordHash = Text(member.value("password"));
        const std::optional<MemberRole> role = RoleNamed(Text(member.value("role")));
        // Kept as doubles until the range check: a rank of 40000 is refused there instead of being
        // cut to 16 bits.
        const double rank = member.value("rank").toDouble(0);
        const double points = member.value("points").toDouble(0);
        if (account.name.empty() || account.name.size() > kMaxNameLength) {
            error = "a member's name must have 1 to 31 characters";
            return false;
        }
        // Tests the prefix and the length only; crypto_pwhash_STRBYTES counts the terminating
        // zero, hence >=. A password written in plain text is caught here.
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
        if (!ReadProfile(member, account.profile)) {
            error = "the profile of " + account.name + " is too long or its figures out of range";
            return false;
        }
        loaded.Add(std::move(account));
    }
    for (const QJsonValue& ban : root.value("bans").toArray()) loaded.Ban(Text(ban));
    *this = std::move(loaded);
    return true;
}

// The pointer leads into the map: adding other members keeps it valid, but a successful Load
// replaces the map and ends it.
const MemberAccount* ServerAccounts::Find(std::string_view name) const {
    const auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second;
}

bool ServerAccounts::IsBanned(std::string_view name) const { return bans_.contains(name); }

// The hash string carries its own salt and cost settings, so hashes made with other limits still
// verify. Without a working libsodium no password matches.
bool ServerAccounts::PasswordMatches(const MemberAccount& account, std::string_view password) {
    if (!SodiumReady()) return false;
    return crypto_pwhash_str_verify(account.passwordHash.c_str(), password.data(),
                                    password.size()) == 0;
}

void ServerAccounts::Add(MemberAccount account) {
    // The key needs its own copy because Save writes account.name, not the key. A name already
    // present has its account replaced, so the last of two equal entries in a file wins.
    std::string name = account.name;
    members_[std::move(name)] = std::move(account);
}

bool ServerAccounts::SetPasswordHash(std::string_view name, std::string hash) {
    const auto it = members_.find(name);
    if (it == members_.end()) return false;
    it->second.passwordHash = std::move(hash);
    return true;
}

bool ServerAccounts::SetRole(std::string_view name, MemberRole role) {
    const auto it = members_.find(name);
    if (it == members_.end()) return false;
    it->second.role = role;
    return true;
}

// Edits through this pointer skip ReadProfile's checks. The caller must keep to 255 bytes a text
// and 16 stats entries, or Load will refuse the file Save writes.
MemberProfile* ServerAccounts::FindProfile(std::string_view name) {
    const auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second.profile;
}

bool ServerAccounts::Save(const std::string& path, std::string& error) const {
    QJsonArray members;
    // Members come out in name order, not the order of the file read, and keys Load does not know
    // are not carried over.
    for (const auto& [name, account] : members_) {
        QJsonObject member;
        member["name"] = QString::fromStdString(account.name);
        member["password"] = QString::fromStdString(account.passwordHash);
        member["role"] = QString::fromLatin1(RoleName(account.role).data(),
                                             static_cast<qsizetype>(RoleName(account.role).size()));
        member["rank"] = account.rank;
        member["points"] = account.points;
        members.append(ProfileJson(member, account.profile));
    }
    QJsonArray bans;
    for (const std::string& ban : bans_) bans.append(QString::fromStdString(ban));
    QJsonObject root;
    root["members"] = members;
    root["bans"] = bans;
    return WriteFileAtomically(path, QJsonDocument(root).toJson().toStdString(), error);
}

// Each call draws a new salt, so the same password gives a different string every time; compare
// with PasswordMatches, not by equality.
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
