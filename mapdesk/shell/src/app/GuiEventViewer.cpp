// What the event log tells the program, passed on to the event console's
// view: added and changed events are posted to it (the log may tell from
// any thread), a clear and a reload act on it directly (the GUI thread's).
// While the main frame or the console does not exist, nothing is passed on.
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "mapcommands/events/CEventReportView.h"
#endif

#include "mfc/CView.h"

CView* CGuiEventViewer::ConsoleView() const {
#ifdef MAPDESK_SHELL_HAS_MAPS
    CMainFrame* frame = m_pMainFrame.load();
    if (!frame || !::IsWindow(frame->GetSafeHwnd()))
        return nullptr;
    mapcommands::events::CEventChildFrame* console = frame->GetEventFrame();
    if (!console || !::IsWindow(console->GetSafeHwnd()))
        return nullptr;
    return console->GetActiveView();
#else
    return nullptr;
#endif
}

void CGuiEventViewer::OnEventAdded(QV_Event::EventItem* item) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CView* view = ConsoleView())
        view->PostMessage(mapcommands::events::WM_EVENT_ADDED, 0, reinterpret_cast<LPARAM>(item));
#endif
}

void CGuiEventViewer::OnEventChanged(QV_Event::EventItem* item) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (!item)
        return;
    if (CView* view = ConsoleView())
        view->PostMessage(mapcommands::events::WM_EVENT_CHANGED, 0, reinterpret_cast<LPARAM>(item));
#endif
}

void CGuiEventViewer::OnEventsCleared() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (auto* view = dynamic_cast<mapcommands::events::CEventReportView*>(ConsoleView()))
        view->RemoveAllEvents();
#endif
}

void CGuiEventViewer::OnEventsReloaded() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (auto* view = dynamic_cast<mapcommands::events::CEventReportView*>(ConsoleView()))
        view->LoadEvents();
#endif
}
