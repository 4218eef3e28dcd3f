// The floating map toolbar that follows the active view: the bar for the
// map's selection at the top right of the map, none for other windows, and
// the bar's own buttons that collapse it to the reduced bar and back.
#include "shell/MainFrm.h"
#include "shell/ToolBarRegistry.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "maps/CTopologyView.h"
#endif

#include <QWidget>

// The point at which the active map's bar sits: the map's own anchor; false
// when no map is on screen.
bool CMainFrame::MapToolBarAnchor(QPoint& anchor) const {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyView* view = GetActiveMapView())
        return view->GetTipAnchorPoint(anchor);
#endif
    (void)anchor;
    return false;
}

void CMainFrame::UpdateFloatingMapToolBar() {
    CToolBarRegistry* registry = CToolBarRegistry::Instance();
    QPoint anchor;
    if (!MapToolBarAnchor(anchor)) {
        registry->SetKind(0);
        return;
    }
    registry->SetAnchor(anchor.x(), anchor.y());
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (QWidget* page = GetActiveMapView()->GetWidget())
        registry->SetMaxWidth(page->width());
    registry->SetKind(GetActiveMapView()->GetContextBarKind());
#endif
}
