// The frame's window commands: the ribbon minimised and expanded, the floating map bar reduced and restored,
// the start page and the system menu's Exit.
#include "commands/WindowCmdTarget.h"

#include "shell/MainFrm.h"
#include "shell/FrameCommandIds.h"
#include "shell/ShellIds.h"
#include "shell/ToolBarRegistry.h"

#include "xtp/CommandBars.h"

#include <QPoint>

using namespace shell;

// These commands act on window parts that the frame owns or reaches: the ribbon, the floating map
// bar and the start page. The ribbon handlers change the minimised state, and the update handlers
// read it back from the bar to decide which of the two buttons shows. The map bar handlers pass
// the frame's anchor to the shared toolbar registry before changing the bar. Exit and the start
// page's refresh are posted, so they are handled later from the message queue.
BEGIN_MESSAGE_MAP(CFrameWindowCmdTarget, CFrameCmdTarget)
ON_COMMAND(ID_RIBBON_MINIMIZE, &CFrameWindowCmdTarget::OnMinimizeRibbon)
ON_COMMAND(ID_RIBBON_EXPAND, &CFrameWindowCmdTarget::OnExpandRibbon)
ON_UPDATE_COMMAND_UI(ID_RIBBON_MINIMIZE, &CFrameWindowCmdTarget::OnUpdateMinimizeRibbon)
ON_UPDATE_COMMAND_UI(ID_RIBBON_EXPAND, &CFrameWindowCmdTarget::OnUpdateExpandRibbon)
ON_COMMAND(CMainFrame::kCmdCollapseMapToolBar, &CFrameWindowCmdTarget::OnCollapseMapToolBar)
ON_COMMAND(CMainFrame::kCmdExpandMapToolBar, &CFrameWindowCmdTarget::OnExpandMapToolBar)
ON_COMMAND(shell::ID_EXIT, &CFrameWindowCmdTarget::OnAppExit)
ON_COMMAND(shell::ID_SHOW_START_PAGE, &CFrameWindowCmdTarget::OnShowStartPageCommand)
END_MESSAGE_MAP()

void CFrameWindowCmdTarget::OnMinimizeRibbon() {
    if (!m_frame.GetCommandBars() || !m_frame.GetCommandBars()->GetRibbonBar())
        return;
    // The frame is told first, so its own note is already set when the bar changes.
    m_frame.NoteRibbonMinimized(true);
    m_frame.GetCommandBars()->GetRibbonBar()->SetRibbonMinimized(TRUE);
}

void CFrameWindowCmdTarget::OnExpandRibbon() {
    if (!m_frame.GetCommandBars() || !m_frame.GetCommandBars()->GetRibbonBar())
        return;
    m_frame.NoteRibbonMinimized(false);
    m_frame.GetCommandBars()->GetRibbonBar()->SetRibbonMinimized(FALSE);
}

// The two buttons swap: each is shown exactly while it can act, and is
// never disabled.
void CFrameWindowCmdTarget::OnUpdateMinimizeRibbon(CCmdUI* pCmdUI) {
    // Without a ribbon the visibility is left as it was. With the ribbon minimised, this button is
    // hidden and OnUpdateExpandRibbon shows the other one.
    if (m_frame.GetCommandBars() && m_frame.GetCommandBars()->GetRibbonBar())
        m_frame.SetControlVisible(ID_RIBBON_MINIMIZE,
                                  !m_frame.GetCommandBars()->GetRibbonBar()->IsRibbonMinimized());
    pCmdUI->Enable(TRUE);
}

void CFrameWindowCmdTarget::OnUpdateExpandRibbon(CCmdUI* pCmdUI) {
    // The same state read the other way round, so the two conditions must stay opposites.
    if (m_frame.GetCommandBars() && m_frame.GetCommandBars()->GetRibbonBar())
        m_frame.SetControlVisible(ID_RIBBON_EXPAND,
                                  m_frame.GetCommandBars()->GetRibbonBar()->IsRibbonMinimized() != FALSE);
    pCmdUI->Enable(TRUE);
}

void CFrameWindowCmdTarget::OnCollapseMapToolBar() {
    QPoint anchor;
    // When the frame gives no anchor, none is set and the registry keeps what it had.
    if (m_frame.MapToolBarAnchor(anchor))
        CToolBarRegistry::Instance()->SetAnchor(anchor.x(), anchor.y());
    // The collapse command calls Maximize and the expand command calls Restore; the registry's
    // names do not follow the command's.
    CToolBarRegistry::Instance()->Maximize();
}

void CFrameWindowCmdTarget::OnExpandMapToolBar() {
    QPoint anchor;
    if (m_frame.MapToolBarAnchor(anchor))
        CToolBarRegistry::Instance()->SetAnchor(anchor.x(), anchor.y());
    CToolBarRegistry::Instance()->Restore();
}

void CFrameWindowCmdTarget::OnShowStartPageCommand() {
    m_frame.ShowStartPage();
    // Posted after the page is shown, so the refresh does not run inside this handler.
    m_frame.PostMessage(WM_QV_REFRESH_START_PAGE, 0, 0);
}

void CFrameWindowCmdTarget::OnAppExit() {
    // Posting lets this handler return before the close is processed.
    m_frame.PostMessage(WM_CLOSE);
}
