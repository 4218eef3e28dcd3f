// The design-map frame: its body (the "Map Bar" above, the pane group and
// the map beside each other below), its creation, and what becomes of the
// main window's map controls when the map window is activated or left.
// The note area's messages, commands and timer are in CChildFrameNotes.cpp.
#include "maps/CChildFrame.h"

#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"
#include "maps/MapFramePanes.h"
#include "maps/MapNoteWindows.h"

#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"
#include "xtp/CommandBars.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QSplitter>

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(WM_MDIACTIVATE, &CChildFrame::OnMdiActivateMessage)
ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, &CChildFrame::OnDockingPaneNotify)
ON_MESSAGE(CChildFrame::kCreateControlNotify, &CChildFrame::OnCreateControl)
ON_MESSAGE(CChildFrame::kMsgOpenNoteArea, &CChildFrame::OnOpenNoteArea)
ON_MESSAGE(CChildFrame::kMsgCloseNoteArea, &CChildFrame::OnCloseNoteArea)
ON_MESSAGE(CChildFrame::kMsgCloseNoteAreaForget, &CChildFrame::OnCloseNoteAreaForget)
ON_COMMAND(CChildFrame::kCmdMapNote, &CChildFrame::OnMapNote)
ON_COMMAND(CChildFrame::kCmdMapData, &CChildFrame::OnMapData)
ON_UPDATE_COMMAND_UI(CChildFrame::kCmdMapNote, &CChildFrame::OnUpdateMapNote)
ON_UPDATE_COMMAND_UI(CChildFrame::kCmdMapData, &CChildFrame::OnUpdateMapData)
ON_COMMAND(CChildFrame::kCmdNothing, &CChildFrame::OnNothing)
ON_UPDATE_COMMAND_UI(CChildFrame::kCmdNothing, &CChildFrame::OnUpdateNothing)
ON_UPDATE_COMMAND_UI(32866, &CChildFrame::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(32867, &CChildFrame::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(32868, &CChildFrame::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

namespace {

std::shared_ptr<CChildFrame::MainWindowControls>& Controls() {
    static std::shared_ptr<CChildFrame::MainWindowControls> controls;
    return controls;
}

// The main window's controls, only while the main window exists.
CChildFrame::MainWindowControls* LiveControls() {
    return AfxGetMainWnd() != nullptr && AfxGetMainWnd()->GetSafeHwnd() != nullptr ? Controls().get()
                                                                                   : nullptr;
}

} // namespace

void CChildFrame::ShowMainZoom(double zoom) {
    if (MainWindowControls* controls = LiveControls()) {
        controls->EnableZoomBox(true);
        controls->ShowZoomRate(std::to_string(static_cast<int>(zoom * 100.0 + 0.5)) + "%");
    }
}

void CChildFrame::SetMainWindowControls(std::shared_ptr<MainWindowControls> controls) {
    Controls() = std::move(controls);
}

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.cx = 1000;
    cs.cy = 660;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CMDIChildWnd::PreCreateWindow(cs);
}

// The sub-window holds a main window of its own, so that the frame's bar and
// pane group have a place around the map.
QWidget* CChildFrame::CreateWidget(QWidget* parent, DWORD dwStyle) {
    QWidget* w = CMDIChildWnd::CreateWidget(parent, dwStyle);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        m_body = new QMainWindow;
        m_body->setObjectName("MapFrameBody");
        sub->setWidget(m_body);
    }
    return w;
}

QMainWindow* CChildFrame::GetMainWindowWidget() const {
    return m_body;
}

void CChildFrame::SetClientWidget(QWidget* w) {
    if (CQVDockingPaneSplitterContainer* c = m_paneManager ? m_paneManager->GetSplitterContainer() : nullptr)
        c->SetClient(w);
    else
        m_pendingClient = w; // the view may come before the panes
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1 || m_body == nullptr)
        return -1;
    m_commandBars = std::make_unique<CXTPCommandBars>(this);

    m_paneManager = std::make_unique<CQVDockingPaneManager>();
    if (!m_paneManager->InstallDockingPanes(this, m_body))
        return -1;
    CQVDockingPaneSplitterContainer* container = m_paneManager->GetSplitterContainer();
    m_body->setCentralWidget(container->GetSplitterWidget());
    if (m_pendingClient)
        container->SetClient(m_pendingClient);
    m_pendingClient = nullptr;

    const CRect paneRect(0, 0, 0, 120);
    CQVDockingPane* note = m_paneManager->CreatePane(kPaneMapNote, paneRect);
    CQVDockingPane* data = m_paneManager->CreatePane(kPaneMapData, paneRect, note);
    if (!note || !data)
        return -1;
    note->SetTitle(kMapNoteTitle);
    data->SetTitle(kMapDataTitle);
    // The icons of commands 32827 (map note) and 34179 (map data).
    note->SetIconId(3999);
    data->SetIconId(3993);

    // The "Map Bar": the two pane commands, which the ribbon does not hold.
    m_commandBars->SetCommandCaption(kCmdMapNote, kMapNoteTitle);
    m_commandBars->SetCommandCaption(kCmdMapData, kMapDataTitle);
    if (!m_commandBars->AddToolBar(kMapBarTitle, {kCmdMapNote, kCmdMapData}))
        return -1;
    return 0;
}

void CChildFrame::OnClose() {
    if (m_nNoteTimer != 0) {
        KillTimer(m_nNoteTimer);
        m_nNoteTimer = 0;
    }
    CMDIChildWnd::OnClose();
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
    if (!m_bFirstActivation)
        return;
    m_bFirstActivation = false;
    if (CTopologyView* view = GetMapView(); view && view->GetNetMap())
        StartNoteTimer();
}

LRESULT CChildFrame::OnMdiActivateMessage(WPARAM, LPARAM lParam) {
    OnMDIActivate(reinterpret_cast<HWND>(lParam) == m_hWnd ? TRUE : FALSE);
    return 0;
}

void CChildFrame::OnMDIActivate(BOOL bActivate) {
    MainWindowControls* controls = LiveControls();
    CTopologyView* view = GetMapView();
    // A frame that is going has lost its views already.
    if (view && !::IsWindow(view->GetSafeHwnd()))
        view = nullptr;
    if (bActivate) {
        if (view == nullptr) {
            if (controls)
                controls->EnableZoomBox(false);
            return;
        }
        if (auto* doc = view->GetDocument())
            ChartroomCenter::Instance()->SetCurrentMapDocument(doc);
        ChartroomCenter::Instance()->OnViewActivated(view);
        view->FollowSelectionInPane(true);
        view->ShowChildWnd(TRUE);
        if (controls)
            controls->EnableZoomBox(true);
        view->SetZoomComboValue();
        GuiCenter::Instance()->ValidateActiveMap(view, false);
        if (view->IsMonitorChartActive())
            view->SendMessage(WM_COMMAND, kCmdShowMonitorChart, 0);
        view->Invalidate(FALSE);
        view->UpdateWindow();
        return;
    }
    if (view != nullptr) {
        view->LetGoOfPane();
        view->HideFloatingWindows();
        // The view keeps no instant monitor on this platform.
        WatchpaneCenter::Instance()->SetActiveMonitor(nullptr);
        if (controls)
            controls->CloseMainPane(kMainMapPane);
    }
    if (controls)
        controls->EnableZoomBox(false);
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

CPoint CChildFrame::GetTopRightAnchor() {
    CRect client;
    GetClientRect(&client);
    int scrollBar = 0;
    if (CTopologyView* view = GetMapView())
        scrollBar = view->GetScrollBarAllowance();
    CPoint anchor(client.right - scrollBar, client.top + 28);
    ClientToScreen(&anchor);
    return anchor;
}

void CChildFrame::PostMapWindowMessage() {
    CTopologyView* view = GetMapView();
    CMapDataWnd* data = view ? view->GetMapDataWnd() : nullptr;
    if (data && ::IsWindow(data->GetSafeHwnd()))
        data->PostMessage(kMsgMapWindowRefresh, 0, 0);
}

LRESULT CChildFrame::OnCreateControl(WPARAM, LPARAM) {
    return 0; // every control of the frame's bar is the toolkit's default
}

void CChildFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}

void CChildFrame::OnUpdateNothing(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(0);
}
