// The main frame's answer to a module asking which map view shows a path:
// the open map that already carries the path's drawing, else, when the
// module allows it, the active map view (a new working map when none is
// open).
#include "shell/MainFrm.h"

#include "canvas/CNetMap.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/CTopologyView.h"

CTopologyView* CMainFrame::FindPathView(std::uint64_t pathId, bool activeWhenNone) const {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    for (CTopologyBaseView* view : views) {
        auto* page = dynamic_cast<CTopologyView*>(view);
        if (page && page->GetNetMap() && pathId != 0 && !page->GetNetMap()->GetPathLinks(pathId).empty()) {
            if (CFrameWnd* parent = page->GetParentFrame())
                const_cast<CMainFrame*>(this)->MDIActivate(parent);
            return page;
        }
    }
    if (!activeWhenNone)
        return nullptr;
    // Without an open map the map centre makes a working map for the path.
    if (GetActiveMapView() == nullptr)
        ChartroomCenter::Instance()->NewMap(1, 0, 0);
    return GetActiveMapView();
}
