#pragma once
// The program's own folders under the user's XDG base folders: the caches (pictures received from
// other players, the lobby's icons and banners; what is lost there is fetched again) and the
// configuration (the registry file, the secret key).

#include <string>

namespace pallow {

// "$XDG_CACHE_HOME/zorrins-pallow", with "$HOME/.cache" standing in for an unset or relative
// XDG_CACHE_HOME (and the password database's home folder for an unset HOME); empty when no home
// folder is known.
std::string UserCacheFolderPath();

// $XDG_CONFIG_HOME/zorrins-pallow (falling back to $HOME/.config), or empty without a home.
std::string UserConfigFolderPath();

}  // namespace pallow
