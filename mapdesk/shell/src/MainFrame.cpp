// The main frame's creation: ribbon, status bar, tab client.
#include "shell/MainFrame.h"

#include "mfc/AfxRes.h"
#include "shell/MapdeskApp.h"

#include <QApplication>
#include <QStyle>

// Builds the main window in one pass during its creation: the base MDI frame first, then title and
// size, ribbon, status bar, tab client and docking panes. A failing step returns -1, which makes
// the framework abandon the window, so each step can count on the earlier ones.
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
const UINT kIndicators[] = {ID_SEPARATOR};
}

CMainFrame::CMainFrame() {
    m_strTitle = kProductTitle;
}
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText(kProductTitle);
    // The object name and the starting size are set only when a widget exists; the creation goes
    // on without one.
    if (GetWidget() != nullptr) {
        GetWidget()->setObjectName("Quorvane Draftyard");
        GetWidget()->resize(1200, 800);
    }
    if (!CreateRibbonBar())
        return -1;
    if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 1))
        return -1;
    statusBar_.SetPaneText(0, "Ready");
    if (!tabClient_.Attach(this, TRUE))
        return -1;
    // Comes last and has no result to check: from here on the creation counts as successful.
    paneManager_.InstallDockingPanes(this);
    return 0;
}

BOOL CMainFrame::CreateRibbonBar() {
    commandBars_ = std::make_unique<CXTPCommandBars>(this);
    CXTPRibbonBar* ribbon = commandBars_->AddRibbonBar("The Ribbon");
    if (ribbon == nullptr)
        return FALSE;
    QStyle* style = QApplication::style();
    // Icons are stored under command IDs, and each button below picks its own by passing the same
    // ID to SetIconId.
    commandBars_->SetIcon(ID_APP_EXIT, style->standardIcon(QStyle::SP_DialogCloseButton));
    commandBars_->SetIcon(ID_FILE_OPEN, style->standardIcon(QStyle::SP_DialogOpenButton));
    CXTPRibbonTab* home = ribbon->AddTab("Home");
    CXTPRibbonGroup* file = home->AddGroup("File");
    CXTPControl* open = file->Add(xtpControlButton, ID_FILE_OPEN);
    open->SetCaption("Open");
    open->SetIconId(ID_FILE_OPEN);
    CXTPControl* exit = file->Add(xtpControlButton, ID_APP_EXIT);
    exit->SetCaption("Exit");
    exit->SetIconId(ID_APP_EXIT);
    ribbon->AddQuickAccessControl(xtpControlButton, ID_FILE_OPEN);
    return TRUE;
}
