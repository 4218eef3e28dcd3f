// The studio frame's creation, bars, panes, close and keys.
#include "scriptbench/CDPEditMainFrame.h"

#include "scriptbench/CCatalogDlg.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDlgUIOptions.h"
#include "scriptbench/CQVGDocument.h"
#include "scriptbench/ProcedurePaths.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"
#include "scriptbench/SyntaxAssistant.h"

#include "corelib/QVGuid2.h"
#include "mfc/CDocument.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

namespace scriptbench {

namespace {
// This frame's message map has no entries for these commands; it only offers them in the menu, and
// some on the toolbar.
constexpr UINT kCmdSave = 34478, kCmdCheckSyntax = 34514;
constexpr UINT kCmdUndo = 57643, kCmdRedo = 57644, kCmdCut = 57635, kCmdCopy = 57634, kCmdPaste = 57637,
               kCmdSelectAll = 33335;
} // namespace

// The three message entries let other windows drive the frame: wParam carries the tab command, the
// pane or the line.
BEGIN_MESSAGE_MAP(CDPEditMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SHOWWINDOW()
ON_COMMAND(kCmdNewProcedure, &CDPEditMainFrame::OnNewProcedure)
ON_COMMAND(kCmdOpenFile, &CDPEditMainFrame::OnOpenFile)
ON_COMMAND(34479, &CDPEditMainFrame::OnNothing)
ON_COMMAND(34509, &CDPEditMainFrame::OnNothing)
ON_COMMAND(kCmdEditorConfig, &CDPEditMainFrame::OnEditorConfig)
ON_COMMAND(kCmdNewCatalog, &CDPEditMainFrame::OnNewCatalog)
ON_COMMAND(kCmdNewProcedureGroup, &CDPEditMainFrame::OnNewProcedureGroup)
ON_COMMAND(kCmdShowPythonShell, &CDPEditMainFrame::OnShowPythonShell)
ON_MESSAGE(kMsgMdiTabCommand, &CDPEditMainFrame::OnMdiTabCommand)
ON_MESSAGE(kMsgStudioPane, &CDPEditMainFrame::OnStudioPane)
ON_MESSAGE(kMsgGotoLine, &CDPEditMainFrame::OnGotoLine)
END_MESSAGE_MAP()

namespace {
// The studio's menu (resource 3498).
void BuildStudioMenu(CMenu& bar, CMenu& file, CMenu& edit, CMenu& procedure, CMenu& tools) {
    // The text after each tab is only a label. Ctrl+N and Ctrl+O get their effect in
    // PreTranslateMessage, so a changed shortcut must be changed there too.
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kCmdNewProcedure, "&New Procedure...\tCtrl+N");
    file.AppendMenu(MF_STRING, kCmdNewCatalog, "New &Catalog");
    file.AppendMenu(MF_STRING, kCmdNewProcedureGroup, "New Procedure &Group...");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, kCmdOpenFile, "&Open...\tCtrl+O");
    file.AppendMenu(MF_STRING, kCmdSave, "&Save");
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, kCmdUndo, "&Undo\tCtrl+Z");
    edit.AppendMenu(MF_STRING, kCmdRedo, "&Redo\tCtrl+Y");
    edit.AppendMenu(MF_SEPARATOR);
    edit.AppendMenu(MF_STRING, kCmdCut, "Cu&t\tCtrl+X");
    edit.AppendMenu(MF_STRING, kCmdCopy, "&Copy\tCtrl+C");
    edit.AppendMenu(MF_STRING, kCmdPaste, "&Paste\tCtrl+V");
    edit.AppendMenu(MF_STRING, kCmdSelectAll, "Select &All\tCtrl+A");
    edit.AppendMenu(MF_SEPARATOR);
    edit.AppendMenu(MF_STRING, 57636, "&Find...\tCtrl+F");
    edit.AppendMenu(MF_STRING, 57641, "R&eplace...\tCtrl+H");
    edit.AppendMenu(MF_STRING, 34517, "Find &Next\tF3");
    procedure.CreatePopupMenu();
    procedure.AppendMenu(MF_STRING, kCmdCheckSyntax, "Check &Syntax\tF7");
    tools.CreatePopupMenu();
    tools.AppendMenu(MF_STRING, kCmdEditorConfig, "&Configuration...");
    tools.AppendMenu(MF_SEPARATOR);
    tools.AppendMenu(MF_STRING, kCmdShowPythonShell, "Procedure &Shell");
    // The bar comes last because it takes the handles of the popups, which must exist by then.
    bar.CreateMenu();
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(file)), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(edit)), "&Edit");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(procedure)), "&Procedure");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(tools)), "&Tools");
}
} // namespace

CDPEditMainFrame::CDPEditMainFrame() {
    m_strTitle = "Procedure Studio";
}

// The frame owns both dialogs, so their windows are destroyed here while the objects still exist;
// one without a window is passed over. Clearing the back pointer keeps its holder from using a
// frame that is gone.
CDPEditMainFrame::~CDPEditMainFrame() {
    if (m_catalogPane && m_catalogPane->GetSafeHwnd())
        m_catalogPane->DestroyWindow();
    if (m_syntaxResults && m_syntaxResults->GetSafeHwnd())
        m_syntaxResults->DestroyWindow();
    if (m_backPointer)
        *m_backPointer = nullptr;
}

// Builds the frame from the outside in: status bar, menu and toolbar, position, then the panes and
// the tab client. A result of -1 makes the creation of the window fail.
int CDPEditMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_statusBar = std::make_unique<CXTPStatusBar>();
    static const UINT indicators[] = {ID_SEPARATOR, 0xE701, 0xE702, 0xE703};
    if (!m_statusBar->Create(this) || !m_statusBar->SetIndicators(indicators, 4))
        return -1;
    m_commandBars = std::make_unique<CXTPCommandBars>(this);
    CMenu bar, file, edit, procedure, tools;
    BuildStudioMenu(bar, file, edit, procedure, tools);
    if (!m_commandBars->AddMenuBar("Menu Bar", bar))
        return -1;
    if (!m_commandBars->AddToolBar("File Bar",
                                   {kCmdNewProcedure, kCmdOpenFile, kCmdSave, 0, kCmdCheckSyntax}))
        return -1;
    SetWindowText(m_strTitle);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // Leaves 30 pixels free at the left, top and right and 20 at the bottom: a work area of
        // 1920 by 1040 gives 1860 by 990.
        QRect rect(work.left() + 30, work.top() + 30, work.width() - 60, work.height() - 50);
        // The studio opens over the program's window and never reaches past
        // it, so its status bar is not hidden below the program's.
        CWnd* main = AfxGetMainWnd();
        // The frame may itself be the main window, and then there is nothing to clip against.
        if (QWidget* w = main && main != this ? main->GetWidget() : nullptr; w && w->isVisible()) {
            const QRect clipped = rect.intersected(w->frameGeometry());
            // A small overlap, as with a program window mostly off this screen, would leave the
            // studio too small to use, so the unclipped rectangle stays unless both sides exceed
            // 200 pixels.
            if (clipped.width() > 200 && clipped.height() > 200)
                rect = clipped;
        }
        MoveWindow(rect.left(), rect.top(), rect.width(), rect.height());
    }
    // The manager must be installed in the frame before it can create panes.
    if (!m_paneManager.InstallDockingPanes(this))
        return -1;
    // Used when no screen is reported. The catalog starts with 40 percent of the height, 432 of
    // 1080 pixels.
    int screenHeight = 800;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screenHeight = screen->geometry().height();
    CXTPDockingPane* catalog =
        m_paneManager.CreatePane(kPaneCatalog, RECT{0, 0, 200, screenHeight * 40 / 100}, xtpPaneDockLeft);
    CXTPDockingPane* syntax = m_paneManager.CreatePane(kPaneSyntax, RECT{0, 0, 550, 140}, xtpPaneDockBottom);
    if (!catalog || !syntax)
        return -1;
    catalog->SetTitle("Procedure Catalog");
    catalog->Attach(GetCatalogPane());
    syntax->SetTitle("Syntax Check Results");
    syntax->Attach(GetSyntaxResults());
    // The results pane is filled but starts closed; OnStudioPane opens it on request.
    m_paneManager.ClosePane(kPaneSyntax);
    m_tabClient.Attach(this);
    // The area is the context object of the connection, so the connection ends with it.
    if (QMdiArea* area = GetMdiArea())
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [this] { RefreshTitle(); });
    return 0;
}

// Composes the caption anew from m_strTitle, which stays unchanged, so document names do not pile
// up. Without an active document the caption is the bare title.
void CDPEditMainFrame::RefreshTitle() {
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    SetWindowText(doc ? doc->GetTitle() + " - " + m_strTitle : m_strTitle);
}

// Creates the dialog on first use and returns the same one afterwards, so callers need not care
// whether the pane was set up yet.
CCatalogDlg* CDPEditMainFrame::GetCatalogPane() {
    if (!m_catalogPane) {
        m_catalogPane = std::make_unique<CCatalogDlg>();
        m_catalogPane->Create(CCatalogDlg::kIdd, this);
    }
    return m_catalogPane.get();
}

// Asks only an existing pane: being const, it does not create one as GetCatalogPane does, and it
// answers with an empty name instead.
std::string CDPEditMainFrame::GetCurrentCatalogText() const {
    return m_catalogPane ? m_catalogPane->GetSelectedCatalogName() : std::string();
}

void CDPEditMainFrame::OnNewCatalog() {
    GetCatalogPane()->NewCatalog();
}

void CDPEditMainFrame::OnNewProcedureGroup() {
    GetCatalogPane()->NewProcedureGroup();
}

LRESULT CDPEditMainFrame::OnMdiTabCommand(WPARAM wParam, LPARAM) {
    m_tabClient.RunWorkspaceCommand(static_cast<UINT>(wParam));
    return 1;
}

// Created on first use and then kept, like the catalog pane.
CDialog* CDPEditMainFrame::GetSyntaxResults() {
    if (!m_syntaxResults) {
        m_syntaxResults = std::make_unique<CDlgSyntaxCheck>();
        m_syntaxResults->Create(CDlgSyntaxCheck::kIdd, this);
    }
    return m_syntaxResults.get();
}

// Null when no child is active or the active child shows another kind of view, so callers must
// test the result.
CDPEView* CDPEditMainFrame::GetActiveScriptView() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? dynamic_cast<CDPEView*>(child->GetActiveView()) : nullptr;
}

void CDPEditMainFrame::OnClose() {
    // A refusal here leaves the frame open and untouched.
    if (!StudioDocManager::Instance()->QueryCloseAll())
        return;
    // The manager must drop its pointer before the window goes. DestroyWindow comes last because
    // an MFC frame normally deletes itself with its window, after which no member may be used.
    StudioDocManager::Instance()->ForgetMainFrame(this);
    DestroyWindow();
}

void CDPEditMainFrame::OnShowWindow(BOOL bShow, UINT) {
    // The bars follow the frame when it is shown or hidden. The test covers a message that arrives
    // before OnCreate has made them.
    if (m_commandBars)
        m_commandBars->ShowBars(bShow);
    if (bShow && GetWidget()) {
        SizePane(kPaneCatalog);
        // The docks settle their sizes when the window is first laid out; the
        // catalog takes its width again after that.
        QTimer::singleShot(0, GetWidget(), [this] { SizePane(kPaneCatalog); });
    }
}

// Does nothing for an unknown or closed pane, which has no place in the layout to resize.
void CDPEditMainFrame::SizePane(UINT id) {
    // A docked pane takes the width (left) or height (bottom) of its initial
    // rectangle.
    QMainWindow* mw = GetMainWindowWidget();
    CXTPDockingPane* pane = m_paneManager.FindPane(id);
    if (!mw || !pane || pane->IsClosed())
        return;
    // The 200 and 140 repeat the width and height given to CreatePane in OnCreate, so change them
    // together.
    if (id == kPaneCatalog)
        mw->resizeDocks({pane->GetDockWidget()}, {200}, Qt::Horizontal);
    else if (id == kPaneSyntax)
        mw->resizeDocks({pane->GetDockWidget()}, {140}, Qt::Vertical);
}

void CDPEditMainFrame::OnNewProcedure() {
    ScriptbenchCenter::Instance()->NewProcedure(QVGuid2(1));
}

// Opens the chosen file by one of three ways: a library file through its location, a procedure
// group outside the library not at all, and another file as a plain document of the script
// template.
void CDPEditMainFrame::OnOpenFile() {
    CFileDialog dlg(TRUE, "py", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Procedure Files (*.py;*.qvpc)|*.py;*.qvpc|Procedure Group Files (*.qvpc)|*.qvpc||",
                    this);
    dlg.SetTitle("Open");
    const std::string folder = DefaultProcedureFolder();
    // With no default folder known, the dialog picks its own starting place.
    if (!folder.empty())
        dlg.SetInitialFolder(folder.c_str());
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().str();
    // A file of the procedure library opens as its procedure, so that it is
    // saved through the library and found again when it is opened elsewhere.
    QVPESLocation location;
    StudioDocManager* docs = StudioDocManager::Instance();
    // The library test comes before the suffix test, so a group inside the library still opens and
    // only one outside it meets the message.
    if (LocationFromPath(path, location))
        docs->OpenOrActivate(QVGuid2(1), &location, 1, true);
    else if (QFileInfo(QString::fromStdString(path)).suffix() == "qvpc")
        // A group is read and written through its library location only.
        MessageBox(("Procedure groups open from the procedure library only: " + path).c_str(), "Open",
                   MB_OK | MB_ICONEXCLAMATION);
    else
        docs->ScriptTemplate()->OpenDocumentFile(path.c_str(), TRUE);
}

void CDPEditMainFrame::OnShowPythonShell() {
    ScriptbenchCenter::Instance()->ShowPythonShell();
}

void CDPEditMainFrame::OnEditorConfig() {
    CDlgUIOptions dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The accepted settings reach the open editor at once; with no script view active there is no
    // editor to update.
    if (CDPEView* view = GetActiveScriptView())
        view->GetEditor().ApplySettings();
}

// wParam names the pane; an lParam of 1 shows it and any other value closes it.
LRESULT CDPEditMainFrame::OnStudioPane(WPARAM wParam, LPARAM lParam) {
    if (lParam == 1) {
        // Read before ShowPane, which changes the state. Only a pane that was closed gets its
        // starting size; one already open keeps the size the user gave it.
        const bool wasClosed = m_paneManager.FindPane(static_cast<UINT>(wParam)) &&
                               m_paneManager.FindPane(static_cast<UINT>(wParam))->IsClosed();
        m_paneManager.ShowPane(static_cast<UINT>(wParam));
        if (wasClosed)
            SizePane(static_cast<UINT>(wParam));
    } else
        m_paneManager.ClosePane(static_cast<UINT>(wParam));
    return 1;
}

// Without an active script view the request is dropped, but the message still counts as handled.
LRESULT CDPEditMainFrame::OnGotoLine(WPARAM wParam, LPARAM) {
    if (CDPEView* view = GetActiveScriptView())
        view->GetEditor().GoToLine(static_cast<int>(wParam));
    return 1;
}

// Sees key messages before they are dispatched; TRUE ends their handling, so the focused editor
// does not get the key as well. Letter keys arrive as their capital letters, whatever the shift
// state.
BOOL CDPEditMainFrame::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)) {
        switch (pMsg->wParam) {
        case 'O':
            OnOpenFile();
            return TRUE;
        case 'N':
            OnNewProcedure();
            return TRUE;
        case 'S':
            return TRUE;
        default:
            break;
        }
    }
    // Keys not taken above go on to the base class, so its own key handling keeps working.
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

} // namespace scriptbench
