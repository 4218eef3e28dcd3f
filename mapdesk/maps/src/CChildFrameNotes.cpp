// The design-map frame's note area: opening and closing it (messages
// 1225-1227, the "Map Note" and "Map Data" commands, the note timer that
// opens it for maps that ask for it), and giving its panes their windows.
#include "maps/CChildFrame.h"

#include "maps/CTopologyView.h"
#include "maps/MapFramePanes.h"
#include "maps/MapNoteWindows.h"

#include "canvas/CNetMap.h"
#include "corelib/CConf.h"
#include "corelib/QVEnvironment.h"

namespace {

// The editions that have no note area.
bool NoteAreaSkipped() {
    // Run models 2 and 3 make the open and close messages return without touching the splitter or
    // the current-pane flags.
    const int model = QVEnvironment::Instance()->GetCurrentVersion().GetRunModel();
    return model == 2 || model == 3;
}

} // namespace

// Null until the pane manager and its container exist, so callers have to test the result.
CQVDockingPaneSplitterWnd* CChildFrame::NoteSplitter() const {
    CQVDockingPaneSplitterContainer* c = m_paneManager ? m_paneManager->GetSplitterContainer() : nullptr;
    return c ? c->GetLastSplitter() : nullptr;
}

bool CChildFrame::IsNoteAreaOpen() const {
    const CQVDockingPaneSplitterWnd* splitter = NoteSplitter();
    return splitter && splitter->IsOpenFlag();
}

bool CChildFrame::HasMapNotePane() const {
    return m_paneManager && m_paneManager->FindPane(kPaneMapNote);
}

// The current flag alone is not enough: it can outlast a closing through OnCloseNoteArea, which
// does not clear it.
bool CChildFrame::IsMapNotePaneShown() const {
    return IsNoteAreaOpen() && m_bNoteCurrent;
}

bool CChildFrame::IsMapDataPaneShown() const {
    return IsNoteAreaOpen() && m_bDataCurrent;
}

void CChildFrame::ShowPane(UINT paneId, bool show) {
    if (!m_paneManager)
        return;
    if (show)
        m_paneManager->ShowPane(paneId);
    else
        m_paneManager->ClosePane(paneId);
}

// Opening and closing both send this same click, so the callers check the open state first. The
// message is sent, not posted: the splitter has handled it before the next step runs.
void CChildFrame::ClickSplitterCentre() {
    CQVDockingPaneSplitterWnd* splitter = NoteSplitter();
    if (!splitter || !::IsWindow(splitter->GetSafeHwnd()))
        return;
    CRect client;
    splitter->GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
}

LRESULT CChildFrame::OnOpenNoteArea(WPARAM, LPARAM) {
    if (NoteAreaSkipped() || IsNoteAreaOpen())
        return 0;
    CQVDockingPaneSplitterWnd* splitter = NoteSplitter();
    if (!splitter)
        return 0;
    ClickSplitterCentre();
    ShowPane(kPaneMapNote, true);
    // Set after the click and the pane's showing, so the area counts as open whatever state those
    // two left in the flag.
    splitter->SetOpenFlag(true);
    m_bNoteCurrent = true;
    m_bDataCurrent = false;
    return 0;
}

LRESULT CChildFrame::OnCloseNoteArea(WPARAM, LPARAM) {
    if (NoteAreaSkipped() || !IsNoteAreaOpen())
        return 0;
    ClickSplitterCentre();
    return 0;
}

// The flags are cleared even when the area was closed already and OnCloseNoteArea had nothing to
// do.
LRESULT CChildFrame::OnCloseNoteAreaForget(WPARAM wParam, LPARAM lParam) {
    OnCloseNoteArea(wParam, lParam);
    if (!NoteAreaSkipped()) {
        m_bNoteCurrent = false;
        m_bDataCurrent = false;
    }
    return 0;
}

// The open message always makes the note pane current, so the wanted pane is chosen after it. For
// the data pane on a closed area, the flags go first to note, then to data.
void CChildFrame::ShowInArea(UINT paneId, bool note) {
    if (!IsNoteAreaOpen())
        SendMessage(kMsgOpenNoteArea);
    if (!IsNoteAreaOpen())
        return; // this edition has no note area, or the frame has no splitter
    ShowPane(paneId, true);
    if (CQVDockingPaneSplitterWnd* splitter = NoteSplitter())
        splitter->SetOpenFlag(true);
    m_bNoteCurrent = note;
    m_bDataCurrent = !note;
}

// Works as a three-way switch: a closed area opens on the note, an open one showing the note
// closes, and one showing the data changes to the note.
void CChildFrame::OnMapNote() {
    if (!IsNoteAreaOpen())
        SendMessage(kMsgOpenNoteArea);
    else if (m_bNoteCurrent)
        SendMessage(kMsgCloseNoteAreaForget);
    else
        ShowInArea(kPaneMapNote, true);
}

// A closed area needs no case of its own here, because ShowInArea opens it before it selects the
// data pane.
void CChildFrame::OnMapData() {
    if (IsNoteAreaOpen() && m_bDataCurrent)
        SendMessage(kMsgCloseNoteAreaForget);
    else
        ShowInArea(kPaneMapData, false);
}

void CChildFrame::OnUpdateMapNote(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(IsMapNotePaneShown() ? 1 : 0);
}

void CChildFrame::OnUpdateMapData(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(IsMapDataPaneShown() ? 1 : 0);
}

// The panes get the map view's windows when they are first shown; a user's
// click on a pane's tab makes it the current one.
LRESULT CChildFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == XTP_DPN_SHOWWINDOW) {
        auto* pane = reinterpret_cast<CQVDockingPane*>(lParam);
        // A pane that is already valid is left alone, so repeated show notifications do not make
        // and attach another window.
        if (pane == nullptr || pane->IsValid())
            return 1;
        CTopologyView* view = GetMapView();
        // Without a map view the pane stays unattached, though the notification still counts as
        // handled.
        if (view == nullptr)
            return 1;
        if (pane->GetID() == kPaneMapNote) {
            if (CWnd* note = view->MakeMapNoteWnd(this)) {
                pane->Attach(note);
                pane->SetTitle(kMapNoteTitle);
            }
        } else if (pane->GetID() == kPaneMapData) {
            if (CWnd* data = view->MakeMapDataWnd(this)) {
                pane->Attach(data);
                pane->SetTitle(kMapDataTitle);
            }
        }
        return 1;
    }
    if (wParam == XTP_DPN_ACTION) {
        auto* action = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
        // Activation only records which pane is current, so that the command checks and the next
        // toggle follow the user's tab click; it neither opens nor closes the area.
        if (action && action->action == xtpPaneActionActivated && action->pPane) {
            if (action->pPane->GetID() == kPaneMapData) {
                m_bDataCurrent = true;
                m_bNoteCurrent = false;
            } else if (action->pPane->GetID() == kPaneMapNote) {
                m_bNoteCurrent = true;
                m_bDataCurrent = false;
            }
        }
        return 1;
    }
    return 0;
}

int CChildFrame::GetNoteTimerPeriod() const {
    return CConf("canvas.ini").GetIntValue("MapNote", "ShowTimer", kDefaultNoteTimer);
}

void CChildFrame::StartNoteTimer() {
    const int period = GetNoteTimerPeriod();
    // A configured period of zero or less falls back to the default as well, not just a missing
    // entry.
    m_nNoteTimer = SetTimer(kNoteTimerId, static_cast<UINT>(period > 0 ? period : kDefaultNoteTimer));
}

void CChildFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kNoteTimerId) {
        CMDIChildWnd::OnTimer(nIDEvent);
        return;
    }
    // The timer is used as a one-shot: it is stopped before the map is looked at, and only the
    // branch for an empty client area starts it again. Clearing m_nNoteTimer keeps OnClose from
    // stopping it a second time.
    KillTimer(kNoteTimerId);
    m_nNoteTimer = 0;
    CTopologyView* view = GetMapView();
    if (view == nullptr)
        return;
    CRect client;
    view->GetClientRect(&client);
    // A map that has no size yet is asked again a period later.
    if (client.IsRectEmpty()) {
        StartNoteTimer();
        return;
    }
    canvas::CNetMap* map = view->GetNetMap();
    // A missing map is treated like one that does not ask for the note pane. The close message
    // then does nothing if the area is not open.
    SendMessage(map && map->IsShowNotePane() ? kMsgOpenNoteArea : kMsgCloseNoteArea);
}
