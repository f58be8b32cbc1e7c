#pragma once
// The folder of the program's caches (pictures received from other players, the lobby's icons
// and banners). Only caches go here: what is lost with it is fetched again.

#include <string>

namespace pallow {

// "$XDG_CACHE_HOME/zorrins-pallow", with "$HOME/.cache" standing in for an unset or relative
// XDG_CACHE_HOME (and the password database's home folder for an unset HOME); empty when no home
// folder is known.
std::string UserCacheFolderPath();

}  // namespace pallow
