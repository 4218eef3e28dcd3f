/*
 * Builds a popup menu for each call, waits for the answer and returns it as an enum value.
 */
#include "widgetry/ImportExportMenu.h"

#include "mfc/CMenu.h"
#include "mfc/CWnd.h"

namespace widgetry {

ImportExportChoice ChooseImportExport(CWnd* owner, POINT at, bool canImport) {
    CMenu menu;
    menu.CreatePopupMenu();
    if (canImport)
        menu.AppendMenu(MF_STRING, kMenuImport, "Import...");
    menu.AppendMenu(MF_STRING, kMenuExport, "Export...");
    // TPM_RETURNCMD makes the call return the chosen id; 0, for a menu closed without a choice,
    // becomes None.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, owner));
    if (chosen == kMenuImport)
        return ImportExportChoice::Import;
    if (chosen == kMenuExport)
        return ImportExportChoice::Export;
    return ImportExportChoice::None;
}

} // namespace widgetry
