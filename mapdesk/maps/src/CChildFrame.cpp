// The design-map frame: its size, and the map centre told of the active map
// document whenever the frame becomes active.
#include "maps/CChildFrame.h"

#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"

#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"

#include "mfc/CDocument.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.cx = 1000;
    cs.cy = 660;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CMDIChildWnd::PreCreateWindow(cs);
}

CTopologyView* CChildFrame::GetMapView() const {
    CView* active = GetActiveView();
    if (auto* view = dynamic_cast<CTopologyView*>(active))
        return view;
    if (auto* tabs = dynamic_cast<CExcelTabView*>(active))
        return dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow());
    // Before a page view has been made active, the frame's tabbed view.
    if (CDocument* doc = const_cast<CChildFrame*>(this)->GetActiveDocument())
        if (!doc->Views().empty())
            if (auto* tabs = dynamic_cast<CExcelTabView*>(doc->Views().front()))
                return dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow());
    return nullptr;
}

void CChildFrame::ActivateFrame(int nCmdShow) {
    CMDIChildWnd::ActivateFrame(nCmdShow);
    if (CTopologyView* view = GetMapView()) {
        if (auto* doc = view->GetDocument())
            ChartroomCenter::Instance()->SetCurrentMapDocument(doc);
        ChartroomCenter::Instance()->OnViewActivated(view);
        view->Invalidate(FALSE);
    }
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Commands reach the page shown first, so that its command targets
    // answer them even while the tab row has the focus.
    if (CTopologyView* view = GetMapView(); view && view != GetActiveView())
        if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CDocument* doc = GetActiveDocument();
    if (!doc || !bAddToTitle) {
        CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
        return;
    }
    CString title = doc->GetTitle();
    if (doc->IsModified())
        title += kModifiedMark;
    SetWindowText(title);
}
