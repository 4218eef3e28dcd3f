// The main frame's side of the map windows: the map-view requests of the
// modules (0x424, 0x425), and the zoom box and right-hand map pane that a
// design-map frame switches as it is activated and left.
#include "frame/MainFrmShared.h"
#include "shell/FrameMapMessages.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "chartroom/ChartroomCenter.h"
#include "maps/CChildFrame.h"
#include "maps/CTopologyView.h"
#include "outside/modhub/GuiCenter.h"
#include "xtp/CommandBars.h"

#include "canvas/CNetMap.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "xtp/TabClientWnd.h"

#include <QAction>
#include <QMdiArea>

#include <memory>

using namespace shell;

namespace {

CMainFrame* LiveFrame() {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame && frame->GetSafeHwnd() ? frame : nullptr;
}

// What a design-map frame does to the main window.
class FrameMapControls : public CChildFrame::MainWindowControls {
public:
    void EnableZoomBox(bool enable) override {
        if (CMainFrame* frame = LiveFrame())
            frame->EnableZoomBox(enable);
    }
    void ShowZoomRate(const std::string& rate) override {
        if (CMainFrame* frame = LiveFrame(); frame && frame->GetZoomBox())
            frame->GetZoomBox()->SetEditText(rate.c_str());
    }
    void CloseMainPane(UINT paneId) override {
        if (CMainFrame* frame = LiveFrame())
            frame->GetDockingPaneManager().ClosePane(paneId);
    }
};

// The program's main frame is the one owner of the map frames' controls.
const bool kControlsInstalled = [] {
    CChildFrame::SetMainWindowControls(std::make_shared<FrameMapControls>());
    return true;
}();

// How often a request asks the map centre for a working map before it gives
// up (a map centre that cannot make one would be asked for ever).
constexpr int kWorkingMapTries = 3;

} // namespace

void CMainFrame::EnableZoomBox(bool enable) {
    m_bZoomBoxEnabled = enable;
    if (commandBars_ && commandBars_->HasAction(ID_ZOOM_COMBO))
        commandBars_->GetAction(ID_ZOOM_COMBO)->setEnabled(enable);
}

LRESULT CMainFrame::OnMapViewRequest(WPARAM wParam, LPARAM lParam) {
    return AnswerMapViewRequest(WM_QV_MAP_VIEW_REQUEST, wParam, lParam);
}

// The map centre keeps no kind of its own here, so any map view serves; a
// request with a path's id asks for the view that shows that path.
LRESULT CMainFrame::OnMapViewRequestOfKind(WPARAM wParam, LPARAM lParam) {
    return AnswerMapViewRequest(WM_QV_MAP_VIEW_REQUEST_OF_KIND, wParam, lParam);
}

// Both records are the sender's, lent for the call; a value that names
// neither 0 nor a live record of its kind drops the request untouched.
LRESULT CMainFrame::AnswerMapViewRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    MapViewRequest* request = nullptr;
    MapViewAnswer* answer = nullptr;
    if (!mainframe::LentOrNone(static_cast<uintptr_t>(wParam), message, request) ||
        !mainframe::LentOrNone(static_cast<uintptr_t>(lParam), message, answer))
        return 0;
    CView** out = answer ? &answer->value : nullptr;
    if (request == nullptr) {
        if (out)
            *out = GetActiveMapView();
        return 0;
    }
    if (message == WM_QV_MAP_VIEW_REQUEST_OF_KIND && request->pathId != 0) {
        CTopologyView* view = FindPathView(request->pathId, request->pathOrActive);
        if (out)
            *out = view;
        return 0;
    }
    CTopologyView* view = nullptr;
    if (request->activeView) {
        view = GetActiveMapView();
    } else {
        const QVGuid2 ids[2] = {request->secondFirst ? request->second : request->first,
                                request->secondFirst ? request->first : request->second};
        for (const QVGuid2& id : ids) {
            if (!id.IsValid())
                continue;
            view = dynamic_cast<CTopologyView*>(GuiCenter::Instance()->FindMapViewByGuid(id));
            if (view)
                break;
        }
    }
    for (int i = 0; view == nullptr && i < kWorkingMapTries; ++i) {
        ChartroomCenter::Instance()->NewMap(1, 0, 0);
        view = GetActiveMapView();
    }
    if (view == nullptr) {
        mainframe::GuiLog().info("No map view for the request: the map centre made no map");
        if (out)
            *out = nullptr;
        return 0;
    }
    if (CFrameWnd* parent = view->GetParentFrame())
        MDIActivate(parent);
    if (out)
        *out = view;
    if (canvas::CNetMap* map = view->GetNetMap())
        request->found = QVGuid2(map->GetId());
    return 0;
}

LRESULT CMainFrame::OnTabClientMouse(WPARAM wParam, LPARAM lParam) {
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CMDIChildWnd* tab = tabClient_.HitTest(point);
    if (tab == nullptr)
        return 0;
    if (wParam == WM_LBUTTONDOWN) {
        auto* map = dynamic_cast<CChildFrame*>(tab);
        EnableZoomBox(map != nullptr && map->GetMapView() != nullptr);
        return 0;
    }
    if (wParam != WM_RBUTTONDOWN)
        return 0; // a double click undocks nothing here: no tab window can float
    MDIActivate(tab);
    CMenu menu;
    menu.CreatePopupMenu();
    if (GetActiveMapView() != nullptr)
        menu.AppendMenu(MF_STRING, kCmdTabSaveMap, "Save Map");
    menu.AppendMenu(MF_STRING, kCmdTabClose, "Close");
    menu.AppendMenu(MF_STRING, kCmdTabCloseAll, "Close All");
    CPoint screen = point;
    if (QMdiArea* area = GetMdiArea()) {
        const QPoint g = area->mapToGlobal(QPoint(point.x, point.y));
        screen = CPoint(g.x(), g.y());
    }
    // The menu belongs to the tab client, not to the frame: its items are not
    // put through the frame's command update.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, screen.x, screen.y, nullptr));
    HWND tabHwnd = tab->GetSafeHwnd();
    if (chosen == kCmdTabClose) {
        if (::IsWindow(tabHwnd))
            ::SendMessage(tabHwnd, WM_CLOSE, 0, 0);
    } else if (chosen == kCmdTabCloseAll) {
        // Ends when no tab is left or a window refuses to close.
        for (;;) {
            const std::vector<CMDIChildWnd*> children = GetChildFrames();
            if (children.empty())
                break;
            children.front()->SendMessage(WM_CLOSE);
            if (GetChildFrames().size() == children.size())
                break;
        }
    } else if (chosen == kCmdTabSaveMap) {
        if (CTopologyView* view = GetActiveMapView())
            view->SendMessage(WM_COMMAND, kCmdTabSaveMap, 0);
    } else if (chosen != 0) {
        SendMessage(WM_COMMAND, chosen, 0);
    }
    return 1;
}
