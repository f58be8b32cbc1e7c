#include "platform/CacheFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace pallow {

namespace {

std::string HomeFolder() {
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/')
        return variable;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// The XDG base folder named by the variable when it is absolute, else ~/<fallback>; our own
// folder below it, or empty when there is no home to put it in.
std::string ProgramFolderUnder(const char* variable, const char* fallback) {
    std::string base;
    if (const char* xdg = std::getenv(variable); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        base = home + "/" + fallback;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") base.clear();
    return base + "/zorrins-pallow";
}

}  // namespace

std::string UserCacheFolderPath() { return ProgramFolderUnder("XDG_CACHE_HOME", ".cache"); }

std::string UserConfigFolderPath() { return ProgramFolderUnder("XDG_CONFIG_HOME", ".config"); }

}  // namespace pallow
