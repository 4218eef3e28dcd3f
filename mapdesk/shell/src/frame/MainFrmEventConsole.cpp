// The main frame's event console: made on first use as an MDI child titled
// "Event Console" with the report view as its first pane; the command shows
// it or puts it away again, the message always shows it.
#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "mapcommands/events/CEventReportView.h"

#include "resdeck/Resdeck.h"

#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

using mapcommands::events::CEventChildFrame;
using mapcommands::events::CEventReportView;

namespace {
bool Alive(const CWnd* wnd) {
    return wnd && ::IsWindow(wnd->GetSafeHwnd());
}

// The MDI window the engineer used last before the given one.
CWnd* WindowUsedBefore(CMDIFrameWnd& frame, const CWnd* child) {
    QMdiArea* area = frame.GetMdiArea();
    if (!area)
        return nullptr;
    const QList<QMdiSubWindow*> used = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        if (CWnd* wnd = CWnd::FromWidget(*it); wnd && wnd != child && Alive(wnd))
            return wnd;
    return nullptr;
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
    // The icon first: the tab takes it up with the title.
    if (QWidget* w = console->GetWidget())
        w->setWindowIcon(resdeck::Icon(mapcommands::events::IDI_EVENTVIEW));
    console->SetWindowText(mapcommands::events::kEventConsoleTitle);
    console->SetTitle(mapcommands::events::kEventConsoleTitle);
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

// The windows of the tab groups always stay shown, each with its tab, so the
// console is put away by closing it, with its field chooser: the next press
// makes it again from the viewer's events, and the window under it comes to
// the front.
void CMainFrame::OnEventConsole() {
    if (IsEventConsoleShown()) {
        CWnd* before = WindowUsedBefore(*this, m_pEventFrame);
        m_pEventFrame->SendMessage(WM_CLOSE);
        if (Alive(before))
            MDIActivate(before);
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
