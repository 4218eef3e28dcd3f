// The floating map toolbar that follows the active view: the bar for the
// map's selection at the top right of the map, none for other windows, and
// the bar's own buttons that collapse it to the reduced bar and back.
#include "shell/MainFrm.h"
#include "shell/ToolBarRegistry.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "maps/CTopologyView.h"
#endif

#include <QWidget>

namespace {

#ifdef MAPDESK_SHELL_HAS_MAPS
// The bar kind for the view's selection (0: no bar).
int ContextBarKind(CTopologyView& view) {
    using namespace canvas;
    CNetMap* map = view.GetNetMap();
    CMapEditCtrl* edit = view.GetMapEditCtrl();
    if (!map || !edit || CBaseline::Instance() == nullptr)
        return 0;
    const bool layer2 = map->GetNetMapType() == kMapL2;
    if (edit->GetSelectCount() == 0)
        return layer2 ? 2 : view.IsOverviewSiteMap() ? 11 : 1;
    if (edit->GetSelectCount() > 1)
        return 0;
    const CCompBase* o = edit->GetCurrentSelect();
    if (!o)
        return 0;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (o->GetBaseType() == kBasePath)
        return map->GetNetMapType() == kMapL3 ? 5 : 6;
    const int type = o->GetType();
    if (type == kTypeLan || type == kTypeWan || type == kTypeWanCloud) {
        const auto* device = dynamic_cast<const CCompDevice*>(o);
        if (!topo || !device || !topo->FindDevice(device->GetDevNmgrID()).isValid())
            return 0;
        return type == kTypeLan ? 7 : 8;
    }
    if (type == kTypeDeviceGroup || type == kTypeSite)
        return type == kTypeSite && view.IsOverviewSiteMap() ? 0 : 10;
    const auto* device = dynamic_cast<const CCompDevice*>(o);
    if (o->GetBaseType() != kBaseDevice || !device || type == 1023 || type == 1026 || type == 1037 ||
        type == kTypeEndSystem || type == 1006)
        return 0;
    if (type == kTypeMplsCloud)
        return layer2 ? 0 : 9;
    const TopoDevice known = topo ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
    if (!known.isValid())
        return 0;
    if (DeviceType::IsEndSystemDevice(known.getSubType()) ||
        (known.getMainType() == kTypeRouter && known.getSubType() == 2021))
        return 0;
    return known.isRouter() ? 4 : known.isSwitch() ? 3 : 0;
}
#endif

} // namespace

// The point at which the active map's bar sits: the top-right corner of the
// map, 28 pixels down; false when no map is on screen.
bool CMainFrame::MapToolBarAnchor(QPoint& anchor) const {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CTopologyView* view = GetActiveMapView();
    if (QWidget* w = view ? view->GetWidget() : nullptr; w && w->isVisible()) {
        anchor = w->mapToGlobal(QPoint(w->width(), 28));
        return true;
    }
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
    registry->SetKind(ContextBarKind(*GetActiveMapView()));
#endif
}

