/*
 * Fills the menu and the parallel file list in one pass, so position i in both comes from the same
 * puppet.
 */
#include "net/game/AddPlayerMenu.h"

#include "table/PlugIns.h"

namespace pallow {

AddPlayerMenu BuildAddPlayerMenu(const TfrmPlugIns& plugIns) {
    AddPlayerMenu result;
    result.menu.Clear();
    for (const InstalledPuppet& puppet : plugIns.InstalledPuppets()) {
        MenuItemModel item;
        item.caption = puppet.displayName;
        // Taken before the push below, so the first item gets id 0.
        item.id = static_cast<int>(result.files.size());
        result.menu.Add(std::move(item));
        result.files.push_back(puppet.file);
    }
    return result;
}

}  // namespace pallow
