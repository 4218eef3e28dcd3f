// The map's right-click menus of paths: a drawn path or its object, a saved
// path (D-route), and the endpoint items of a point-to-point path.
#include "mapcommands/CMapContextMenu.h"

#include "CMapContextMenuTables.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/PathCommands.h"
#include "mapcommands/PathObjects.h"

#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/CGlobalSet.h"

#include <vector>

namespace mapcommands {

// A drawn path or its path object: its views, a procedure run on it, and
// taking it off the map; a drawn branch also offers saving it as a D-route,
// its texts, a fresh calculation, its log and its properties.
CMenu* CMapContextMenu::BuildPathMenu(CMenu& top) {
    CMenu* popup = top.GetSubMenu(0);
    if (!popup)
        return nullptr;
    // A path's object stands for its primary branch.
    const canvas::CCompBase* current = m_pView->GetMapEditCtrl()->GetCurrentSelect();
    const canvas::CPathLinkBezier* branch = nullptr;
    if (current && current->GetType() == canvas::kTypePathLink) {
        branch = static_cast<const canvas::CPathLinkBezier*>(current);
    } else if (current) {
        const std::vector<canvas::CPathLinkBezier*> links =
            m_pView->GetNetMap()->GetPathLinks(current->GetId());
        branch = links.empty() ? nullptr : links.front();
    }
    if (branch && HasNetworkDocument()) {
        const canvas::CCompPathlet* object = m_pView->GetNetMap()->GetPathlet(branch->GetPathId());
        const bool saved = object && FindPathletEntity(m_pView, QVGuid2(object->GetObjectGuid()));
        if (!branch->GetHops().empty() && !saved &&
            branch->GetPathType() != canvas::CPathLinkBezier::kManualPath)
            popup->AppendMenu(MF_STRING, ID_PATH_SAVE_AS_DROUTE, "Save As D-route...");
        popup->AppendMenu(MF_STRING, ID_PATH_LOG,
                          CGlobalSet::GetPathLog() ? "Hide Path Log" : "Show Path Log");
        popup->AppendMenu(MF_STRING, ID_PATH_EDIT_TEXTS, "Edit Path Texts...");
        if (branch->GetPathType() != canvas::CPathLinkBezier::kManualPath)
            popup->AppendMenu(MF_STRING, ID_PATH_CHANGE, "Recalculate Path");
        menutables::Append(popup, menutables::kDrawnPath);
    }
    popup->AppendMenu(MF_STRING, ID_PATH_SITE_MODE, "View Site Mode Path");
    popup->AppendMenu(MF_STRING, ID_PATH_L2, "View L2 Path");
    popup->AppendMenu(MF_STRING, ID_PATH_RUN_PROCEDURE, "Run Procedure on Path...");
    popup->AppendMenu(MF_SEPARATOR, 0, nullptr);
    popup->AppendMenu(MF_STRING, ID_PATH_DELETE, "Delete Path");
    // A drawn branch shows itself in the property pane; the path's object
    // has no page of its own.
    if (current && current->GetType() == canvas::kTypePathLink)
        popup->AppendMenu(MF_STRING, ID_DEVICE_PROPERTIES, "Properties...");
    return popup;
}

CMenu* CMapContextMenu::BuildSavedPathMenu(CMenu& top) {
    CMenu* popup = LoadMenuResource(top, IDR_MENU_DROUTE);
    if (!popup)
        return nullptr;
    if (!HasNetworkDocument())
        popup->DeleteMenu(ID_PATH_DELETE, MF_BYCOMMAND);
    popup->DeleteMenu(6, MF_BYPOSITION);
    popup->DeleteMenu(ID_PATH_RUN_TASK, MF_BYCOMMAND);
    popup->DeleteMenu(ID_PATH_OPEN, MF_BYCOMMAND);
    // Once drawn, the saved path's branches have their log and texts.
    const canvas::CCompBase* current = m_pView->GetMapEditCtrl()->GetCurrentSelect();
    if (current && !m_pView->GetNetMap()->GetPathLinks(current->GetId()).empty()) {
        AppendSeparator(popup);
        popup->AppendMenu(MF_STRING, ID_PATH_LOG,
                          CGlobalSet::GetPathLog() ? "Hide Path Log" : "Show Path Log");
        popup->AppendMenu(MF_STRING, ID_PATH_EDIT_TEXTS, "Edit Path Texts...");
    }
    return popup;
}

void CMapContextMenu::AddPathEndpointItems(CMenu* menu) {
    if (!menu || !m_pView->GetActivePathletID().IsValid() ||
        m_pView->GetActivePathletType() != PathletEntity::kPointToPoint)
        return;
    AppendSeparator(menu);
    menu->AppendMenu(MF_STRING, ID_PATH_SET_SOURCE, "Set as Source");
    menu->AppendMenu(MF_STRING, ID_PATH_SET_DEST, "Set as Destination");
    AppendSeparator(menu);
}

} // namespace mapcommands
