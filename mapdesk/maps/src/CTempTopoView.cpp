// The off-screen map view: the base view's initial update, then the
// document's map bound to the view and its edit control.
#include "maps/CTempTopoView.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"

#include "mfc/CDC.h"

IMPLEMENT_DYNCREATE(CTempTopoView, CTopologyView)

BEGIN_MESSAGE_MAP(CTempTopoView, CTopologyView)
END_MESSAGE_MAP()

CTempTopoView::CTempTopoView() = default;
CTempTopoView::~CTempTopoView() = default;

void CTempTopoView::OnInitialUpdate() {
    // The base view's update, not the map view's: a hidden frame has no
    // user to give tips, a zoom box or drops to.
    CTopologyBaseView::OnInitialUpdate();
    CTopologyBaseDoc* doc = GetDocument();
    AttachNetMap(doc ? doc->GetNetMap() : nullptr);
    SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    SyncScrollBar();
}
