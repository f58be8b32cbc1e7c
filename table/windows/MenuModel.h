#pragma once
// A menu as plain data, filled by the hidden forms and bound by the main window, which builds its
// menu items from it and hands a clicked item back by its id.

#include <cstdint>
#include <string>
#include <vector>

namespace pallow {

struct MenuItemModel {
    std::string caption;
    bool checked = false;
    bool enabled = true;
    int id = 0;  // what the click handler reads back (the item's hint)
};

struct MenuModel {
    std::vector<MenuItemModel> items;
    bool enabled = true;
    // Goes up with every change, so a binder knows when to rebuild its items.
    std::uint32_t revision = 0;

    void Clear() {
        items.clear();
        ++revision;
    }
    void Add(MenuItemModel item) {
        items.push_back(std::move(item));
        ++revision;
    }
};

}  // namespace pallow
