// The studio frame's creation, panes, close and keys.
#include "scriptbench/CDPEditMainFrame.h"

#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/QVGuid2.h"

#include <QGuiApplication>
#include <QScreen>

namespace scriptbench {

BEGIN_MESSAGE_MAP(CDPEditMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND(kCmdNewProcedure, &CDPEditMainFrame::OnNewProcedure)
ON_COMMAND(kCmdOpenFile, &CDPEditMainFrame::OnOpenFile)
ON_COMMAND(34479, &CDPEditMainFrame::OnNothing)
ON_COMMAND(34509, &CDPEditMainFrame::OnNothing)
ON_MESSAGE(kMsgStudioPane, &CDPEditMainFrame::OnStudioPane)
END_MESSAGE_MAP()

namespace {
// Stands in for a pane whose own window is not part of the studio yet.
class CPanePlaceholder : public CDialog {
public:
    explicit CPanePlaceholder(std::string text) : m_text(std::move(text)) {}
    CString GetDialogClassName() const override { return "CPanePlaceholder"; }

protected:
    void BuildLayout() override {
        SetDialogSize(200, 120);
        m_label.Create(m_text.c_str(), WS_CHILD | WS_VISIBLE, RECT{6, 6, 194, 60}, this);
    }

private:
    std::string m_text;
    CStatic m_label;
};
} // namespace

CDPEditMainFrame::CDPEditMainFrame() = default;

CDPEditMainFrame::~CDPEditMainFrame() {
    if (m_catalogPane && m_catalogPane->GetSafeHwnd())
        m_catalogPane->DestroyWindow();
    if (m_syntaxResults && m_syntaxResults->GetSafeHwnd())
        m_syntaxResults->DestroyWindow();
    if (m_backPointer)
        *m_backPointer = nullptr;
}

int CDPEditMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_statusBar = std::make_unique<CXTPStatusBar>();
    static const UINT indicators[] = {ID_SEPARATOR, 0xE701, 0xE702, 0xE703};
    if (!m_statusBar->Create(this) || !m_statusBar->SetIndicators(indicators, 4))
        return -1;
    SetWindowText("Procedure Studio");
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        MoveWindow(work.left() + 30, work.top() + 30, work.width() - 60, work.height() - 50);
    }
    if (!m_paneManager.InstallDockingPanes(this))
        return -1;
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
    m_paneManager.ClosePane(kPaneSyntax);
    return 0;
}

CDialog* CDPEditMainFrame::GetCatalogPane() {
    if (!m_catalogPane) {
        m_catalogPane =
            std::make_unique<CPanePlaceholder>("The procedure catalog is not part of the studio yet.");
        m_catalogPane->Create(4172, this);
    }
    return m_catalogPane.get();
}

CDialog* CDPEditMainFrame::GetSyntaxResults() {
    if (!m_syntaxResults) {
        m_syntaxResults = std::make_unique<CPanePlaceholder>("No syntax check has run.");
        m_syntaxResults->Create(4183, this);
    }
    return m_syntaxResults.get();
}

void CDPEditMainFrame::OnClose() {
    if (!StudioDocManager::Instance()->QueryCloseAll())
        return;
    StudioDocManager::Instance()->ForgetMainFrame(this);
    DestroyWindow();
}

void CDPEditMainFrame::OnNewProcedure() {
    ScriptbenchCenter::Instance()->NewProcedure(QVGuid2(1));
}

void CDPEditMainFrame::OnOpenFile() {
    MessageBox("Opening procedure files is not part of the studio yet.", "Procedure Studio",
               MB_OK | MB_ICONINFORMATION);
}

LRESULT CDPEditMainFrame::OnStudioPane(WPARAM wParam, LPARAM lParam) {
    if (lParam == 1)
        m_paneManager.ShowPane(static_cast<UINT>(wParam));
    else
        m_paneManager.ClosePane(static_cast<UINT>(wParam));
    return 1;
}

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
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

} // namespace scriptbench
