#pragma once
// The lobby server's members: each a name with its password kept only as a libsodium password
// hash (crypto_pwhash_str), a role, a rank and points; and the names that are banned. They come
// from a JSON file:
//
//   {"members": [{"name": "Ann", "password": "$argon2id$v=19$...", "role": "captain",
//                 "rank": 3, "points": 1200, "email": "ann@example.org",
//                 "web": "https://example.org/ann", "notes": "Plays on Sundays.",
//                 "stats": [{"rank": 3, "points": 1200, "wins": 10, "losses": 4}]}],
//    "bans": ["Mallory"]}
//
// Roles are "member", "captain" and "admiral". The profile texts are kept as the program sends
// them (Mac Roman, each byte one character of the file's text); "stats" has one entry per
// application of the server's table. `pallow-lobby-server --hash-password` makes a hash.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pallow::lobbyserver {

enum class MemberRole : std::uint8_t { Member, Captain, Admiral };

// A member's figures in one application.
struct GameStats {
    std::int32_t rank = 0;
    std::int32_t points = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
};

// What a member's profile shows beyond the role.
struct MemberProfile {
    std::string email;  // Mac Roman, at most 255 characters each
    std::string web;
    std::string notes;
    std::vector<GameStats> stats;  // per application, at most 16
};

struct MemberAccount {
    std::string name;
    std::string passwordHash;
    MemberRole role = MemberRole::Member;
    std::int16_t rank = 0;
    std::int32_t points = 0;
    MemberProfile profile;
};

class ServerAccounts {
  public:
    // The accounts of a file; false with the reason in error when it cannot be read or does not
    // fit the form (nothing is kept then).
    bool Load(const std::string& path, std::string& error);

    const MemberAccount* Find(std::string_view name) const;
    bool IsBanned(std::string_view name) const;
    // Whether the password is that member's (in time that does not tell how close it came).
    static bool PasswordMatches(const MemberAccount& account, std::string_view password);

    void Add(MemberAccount account);
    // A member's new password hash; false for a name that is no member's.
    bool SetPasswordHash(std::string_view name, std::string hash);
    // A member's role or profile text; false for a name that is no member's.
    bool SetRole(std::string_view name, MemberRole role);
    MemberProfile* FindProfile(std::string_view name);
    // Writes the accounts back in the form Load reads (atomically); false with the reason.
    bool Save(const std::string& path, std::string& error) const;
    void Ban(std::string name) { bans_.insert(std::move(name)); }

  private:
    std::map<std::string, MemberAccount, std::less<>> members_;
    std::set<std::string, std::less<>> bans_;
};

// A libsodium password hash of the password (interactive limits); empty when hashing failed.
std::string HashPassword(std::string_view password);

std::optional<MemberRole> RoleNamed(std::string_view name);
std::string_view RoleName(MemberRole role);

}  // namespace pallow::lobbyserver
