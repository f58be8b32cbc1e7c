#pragma once
// Network > Add Player: one item per choosable puppet plug-in, by its display name; item i adds
// a computer player in the clothes of file i.

#include <string>
#include <vector>

#include "table/windows/MenuModel.h"

namespace pallow {

class TfrmPlugIns;

struct AddPlayerMenu {
    MenuModel menu;                  // item ids are the positions
    std::vector<std::string> files;  // the plug-in file behind each item
};

AddPlayerMenu BuildAddPlayerMenu(const TfrmPlugIns& plugIns);

}  // namespace pallow
