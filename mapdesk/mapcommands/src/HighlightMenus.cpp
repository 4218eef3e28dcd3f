// Which menu the Highlight button's bar takes, and the kind remembered.
#include "mapcommands/HighlightMenus.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/HighlightCommands.h"
#include "mapcommands/MapCmdTargetBase.h"

#include "mfc/CMenu.h"

namespace mapcommands {

// Chooses the Highlight menu by map kind, lists the command ids of that menu's first submenu, and
// holds one remembered kind. Entries takes its menu from MenuOf, so both agree for a given map
// type.
unsigned HighlightMenus::MenuOf(int mapType) {
    return KindOf(mapType) == kLayer2Menu ? highlight::IDR_MENU_L2_HIGHLIGHT : IDR_MENU_HIGHLIGHT;
}

std::vector<unsigned> HighlightMenus::Entries(int mapType) {
    std::vector<unsigned> ids;
    CMenu menu;
    if (!LoadMapMenu(menu, MenuOf(mapType)) || !menu.GetSubMenu(0))
        return ids;
    CMenu* sub = menu.GetSubMenu(0);
    for (UINT i = 0; i < sub->GetMenuItemCount(); ++i) {
        const UINT id = sub->GetMenuItemID(static_cast<int>(i));
        // A separator reports id 0 and a nested submenu reports -1, so neither is listed as a
        // command.
        if (id != 0 && id != static_cast<UINT>(-1))
            ids.push_back(id);
    }
    return ids;
}

int& HighlightMenus::Remembered() {
    // One value shared by the whole process, 0 at the start; callers write it through the returned
    // reference.
    static int kind = 0;
    return kind;
}

} // namespace mapcommands
