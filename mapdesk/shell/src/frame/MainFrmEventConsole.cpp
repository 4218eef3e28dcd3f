// The main frame's event console: made on first use as an MDI child titled
// "Event Console" with the report view as its first pane; the command shows
// it or hides it again, the message always shows it.
#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "mapcommands/events/CEventReportView.h"

#include "resdeck/Resdeck.h"

#include <QIcon>
#include <QWidget>

using mapcommands::events::CEventChildFrame;
using mapcommands::events::CEventReportView;

namespace {
bool Alive(const CWnd* wnd) {
    return wnd && ::IsWindow(wnd->GetSafeHwnd());
}
} // namespace

bool CMainFrame::IsEventConsoleShown() const {
    return Alive(m_pEventFrame) && m_pEventFrame->IsWindowVisible();
}

bool CMainFrame::CreateEventConsole() {
    auto* console = new CEventChildFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CEventReportView);
    m_pEventFrame = console;
    if (!console->LoadFrame(0, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, this, &context)) {
        m_pEventFrame = nullptr;
        delete console;
        return false;
    }
    console->SetWindowText(mapcommands::events::kEventConsoleTitle);
    console->SetTitle(mapcommands::events::kEventConsoleTitle);
    if (QWidget* w = console->GetWidget())
        w->setWindowIcon(resdeck::Icon(mapcommands::events::IDI_EVENTVIEW));
    auto* view = dynamic_cast<CEventReportView*>(console->GetActiveView());
    if (view) {
        view->SetOwnerSlot(&m_pEventFrame);
        console->SetActiveView(view);
        view->SendMessage(WM_INITIALUPDATE);
    }
    console->ShowWindow(SW_SHOW);
    MDIActivate(console);
    return true;
}

void CMainFrame::OnEventConsole() {
    if (IsEventConsoleShown()) {
        m_pEventFrame->ShowWindow(SW_HIDE);
        RecalcLayout();
        return;
    }
    OnShowEventConsole(0, 0);
}

void CMainFrame::OnUpdateEventConsole(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(IsEventConsoleShown() ? 1 : 0);
}

LRESULT CMainFrame::OnShowEventConsole(WPARAM, LPARAM) {
    if (!Alive(m_pEventFrame)) {
        m_pEventFrame = nullptr;
        CreateEventConsole();
        return 1;
    }
    MDIActivate(m_pEventFrame);
    m_pEventFrame->ShowWindow(SW_SHOW);
    RecalcLayout();
    return 1;
}

#else

bool CMainFrame::IsEventConsoleShown() const {
    return false;
}
bool CMainFrame::CreateEventConsole() {
    return false;
}
void CMainFrame::OnEventConsole() {}
void CMainFrame::OnUpdateEventConsole(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}
LRESULT CMainFrame::OnShowEventConsole(WPARAM, LPARAM) {
    return 1;
}

#endif
