// The frame's status line and timers: the six status panes, the progress
// bar of long work, the connection and date panes and the timer handlers.
#include "shell/MainFrm.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "resdeck/Resdeck.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/SessionWindows.h"
#include "shell/FramePayloads.h"
#include "shell/ShellIds.h"
#include "shell/StatusLine.h"
#include "win32/Kernel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <ctime>

using namespace shell;

namespace {
// The panes stand in this order, and SetIndicators must be given the same count. The sync pane is
// missing because SetSyncState adds it later, for shared workspaces. Other code finds panes by id,
// not by position.
const UINT kIndicators[] = {kPaneStatusText, kPaneProgress, kPane158, kPaneUser, kPaneConnection, kPaneDate};
} // namespace

// The panes must exist before any text or width is set. If the progress pane isn't found,
// m_progressBar stays null and creation still succeeds, which is why the methods below test that
// pointer before use.
BOOL CMainFrame::CreateStatusBar() {
    if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 6))
        return FALSE;
    LayoutStatusBar();
    SetPaneTextById(kPaneUser, CGlobalSet::GetCurUser());
    // The progress bar lives inside its pane.
    if (QLabel* pane = statusBar_.GetPaneWidget(statusBar_.CommandToIndex(kPaneProgress))) {
        // The pane is the bar's Qt parent and deletes it, so the frame keeps only a plain pointer.
        m_progressBar = new QProgressBar(pane);
        m_progressBar->setObjectName("StatusProgress");
        m_progressBar->setRange(0, kProgressSteps);
        m_progressBar->setValue(0);
        m_progressBar->setTextVisible(false);
        m_progressBar->setMaximumHeight(14);
        auto* layout = new QHBoxLayout(pane);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(m_progressBar);
    }
    SetSyncState(0);
    SetStatusText(kReady);
    return TRUE;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    // The base class goes first so that the layout works with the frame's new size.
    CMDIFrameWnd::OnSize(nType, cx, cy);
    LayoutStatusBar();
}

void CMainFrame::LayoutStatusBar() {
    QStatusBar* bar = statusBar_.GetStatusBar();
    if (bar == nullptr)
        return;
    // The bar spans the frame; during a resize the frame has its new width
    // before the bar has.
    const QWidget* frame = GetMainWindowWidget();
    const StatusPaneWidths w = StatusPaneWidthsFor(frame ? frame->width() : bar->width());
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneDate), w.date);
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneConnection), w.connection);
    for (UINT id : {kPaneProgress, kPane158, kPaneUser})
        statusBar_.SetPaneWidth(statusBar_.CommandToIndex(id), w.other);
    // Runs after the widths above because it sets the connection pane and pane 158 again, this
    // time from their texts.
    FitStatusTextPane();
    UpdateDatePane();
    // A negative state means that none has been set yet. Otherwise the sync pane gets its look and
    // width again after the resize.
    if (m_nSyncState >= 0)
        SetSyncState(m_nSyncState);
}

void CMainFrame::SetSyncState(int state) {
    // Only shared workspaces show the indicator.
    if (!QVEnvironment::Instance()->IsShareWorkspace())
        return;
    // Kept before the checks below, so a state that arrives while there is no status bar is
    // applied by a later LayoutStatusBar.
    m_nSyncState = state;
    // Static, so it holds for the whole run of the program. The lookup gets true for state 0 until
    // that state has been shown once, and false from then on.
    static bool idleShown = false;
    const SyncStateLook* look = SyncStateLookOf(state, !idleShown && state == 0);
    if (look == nullptr || statusBar_.GetStatusBar() == nullptr)
        return;
    if (state == 0)
        idleShown = true;
    // A negative index means the pane isn't there yet. It is added at the first state shown, and
    // its index is read again afterwards.
    if (statusBar_.CommandToIndex(kPaneSync) < 0)
        statusBar_.AddIndicator(kPaneSync);
    const int index = statusBar_.CommandToIndex(kPaneSync);
    statusBar_.SetPaneIcon(index, resdeck::Icon(look->icon));
    statusBar_.SetPaneText(index, look->label);
    // Data Ready asks to be pressed: the workspace is to be updated.
    statusBar_.SetPaneButtonStyle(index, state == 2);
    statusBar_.SetPaneWidth(index, look->width);
    statusBar_.SetTipText(index, look->tooltip);
}

// ---- status line -----------------------------------------------------------

void CMainFrame::SetPaneTextById(UINT paneId, const std::string& text) {
    // An id without a pane gives a negative index, and the text is dropped silently.
    const int index = statusBar_.CommandToIndex(paneId);
    if (index >= 0)
        statusBar_.SetPaneText(index, text.c_str());
}

CString CMainFrame::GetPaneText(UINT paneId) const {
    const int index = statusBar_.CommandToIndex(paneId);
    return index >= 0 ? statusBar_.GetPaneText(index) : CString();
}

void CMainFrame::SetStatusText(const char* text) {
    // This copy is the lasting one: OnStatusProgress and the animation timer write it back over
    // whatever the pane shows. A null text becomes empty, which also sends the timer into its idle
    // branch.
    m_strStatusText = text ? text : "";
    SetPaneTextById(kPaneStatusText, m_strStatusText.GetString());
    FitStatusTextPane();
}

// A status text is read whole: the pane takes the width its text needs.
void CMainFrame::FitStatusTextPane() {
    QStatusBar* bar = statusBar_.GetStatusBar();
    const int index = statusBar_.CommandToIndex(kPaneStatusText);
    if (bar == nullptr || index < 0)
        return;
    const QWidget* frame = GetMainWindowWidget();
    const QFontMetrics metrics = bar->fontMetrics();
    // The texts are measured in pixels with the bar's own font. The status text comes from the
    // stored copy, the other two from what their panes show now.
    const StatusTextWidths widths =
        StatusTextPaneWidths(metrics.horizontalAdvance(QString::fromUtf8(m_strStatusText.GetString())),
                             metrics.horizontalAdvance(GetPaneText(kPaneConnection).GetString()),
                             metrics.horizontalAdvance(GetPaneText(kPane158).GetString()),
                             frame ? frame->width() : bar->width(), statusBar_.GetLayoutRoom());
    statusBar_.SetPaneWidth(index, widths.text);
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPaneConnection), widths.connection);
    statusBar_.SetPaneWidth(statusBar_.CommandToIndex(kPane158), widths.spare);
}

int CMainFrame::GetProgressPos() const {
    return m_progressBar ? m_progressBar->value() : 0;
}

// Each timer's member holds what SetTimer returned and is set back to 0 wherever this file kills
// the timer, so non-zero means running. Unknown ids count as not running.
bool CMainFrame::IsTimerRunning(UINT_PTR id) const {
    switch (id) {
    case kTimerAnimation:
        return m_nTimerAnimation != 0;
    case kTimerConnection:
        return m_nTimerConnection != 0;
    case kTimerDate:
        return m_nTimerDate != 0;
    case kTimer5206:
        return m_nTimer5206 != 0;
    case kTimer5207:
        return m_nTimer5207 != 0;
    case kTimerStartup:
        return m_nTimerStartup != 0;
    case kTimerCommandBars:
        return m_nTimerCommandBars != 0;
    default:
        return false;
    }
}

// One call serves three steps: a negative done begins, done different from total moves the bar,
// and equal values end. So (-1, 0) starts the work, (3, 10) reports it and (10, 10) finishes it;
// (0, 0) finishes too.
void CMainFrame::ShowProgress(int done, int total) {
    if (done < 0) {
        m_progress.Begin();
        // Work that begins while the timer already runs shares it.
        if (m_nTimerAnimation == 0)
            m_nTimerAnimation = SetTimer(kTimerAnimation, 1000);
        // The setting is cut to 16 bits: 65536 becomes 0 and falls back to kProgressSteps, while
        // -1 becomes 65535.
        const int configured = static_cast<unsigned short>(
            CGlobalSet::GetConf().GetIntValue("global", "ProgressRange", kProgressSteps));
        m_progressMax = configured > 0 ? configured : kProgressSteps;
        if (m_progressBar) {
            m_progressBar->setRange(0, m_progressMax);
            m_progressBar->setValue(0);
        }
    } else if (done != total) {
        if (m_progressBar) {
            m_progressBar->setValue(ProgressPosition(done, total));
            // Work on the GUI thread reports between its steps; the bar is
            // drawn at once, not after the work.
            m_progressBar->repaint();
        }
    } else {
        // End() stands first so that it is called even when no timer runs. The timer stops only if
        // End() returns true, but the bar is reset either way.
        if (m_progress.End() && m_nTimerAnimation != 0) {
            KillTimer(kTimerAnimation);
            m_nTimerAnimation = 0;
        }
        if (m_progressBar) {
            m_progressBar->setRange(0, kProgressSteps);
            m_progressBar->setValue(0);
        }
    }
}

LRESULT CMainFrame::OnStatusProgress(WPARAM wParam, LPARAM lParam) {
    SetPaneTextById(kPaneStatusText, m_strStatusText.GetString());
    // The cast to int restores the sign: a -1 sent as wParam arrives as a huge unsigned number and
    // becomes -1 again, which ShowProgress reads as a start.
    ShowProgress(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

// The sign and value of wParam choose the action: negative sets the text, 0 the bar's maximum, 1
// its position; other values do nothing. Only the negative case treats lParam as a payload, the
// other two as a plain number.
LRESULT CMainFrame::OnStatusSet(WPARAM wParam, LPARAM lParam) {
    const auto w = static_cast<LONG_PTR>(wParam);
    if (w < 0) {
        if (const auto text = TakeFramePayload<TextPayload>(static_cast<uintptr_t>(lParam), WM_QV_STATUS_SET))
            SetStatusText(text->value.c_str());
    } else if (w == 0) {
        if (m_progressBar)
            m_progressBar->setRange(0, static_cast<int>(lParam));
    } else if (w == 1) {
        if (m_progressBar)
            m_progressBar->setValue(static_cast<int>(lParam));
    }
    return 0;
}

LRESULT CMainFrame::OnConnectionPane(WPARAM, LPARAM lParam) {
    const int state = static_cast<int>(lParam);
    ConnectionPane pane;
    // State 0 also means local when the environment says so, which covers the connection timer: it
    // always passes 0.
    if (state == 4 || (state == 0 && QVEnvironment::Instance()->IsLocalMode())) {
        // Local mode: the session announces it with state 4.
        pane.text = "Local Workspace";
    } else {
        pane = ConnectionPaneFor(state, QVEnvironment::Instance()->IsOffline(), CGlobalSet::GetSvrIP());
    }
    m_bAppliance = pane.appliance;
    // A pane without a text leaves the old one standing, but m_bAppliance has been updated
    // already.
    if (pane.text && statusBar_.GetStatusBar())
        SetPaneTextById(kPaneConnection, *pane.text);
    return 0;
}

void CMainFrame::UpdateDatePane() {
    SetPaneTextById(kPaneDate, DatePaneText(std::time(nullptr)));
}

// The animation, connection, date and command bar timers repeat; 5206, 5207 and the startup timer
// kill themselves the first time they fire.
void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kTimerAnimation:
        if (m_strStatusText.IsEmpty()) {
            // With no status text the timer lives on only while work is counted as busy.
            if (m_progress.Busy() <= 0) {
                KillTimer(kTimerAnimation);
                m_nTimerAnimation = 0;
            }
            SetPaneTextById(kPaneStatusText, "");
            if (m_progressBar)
                m_progressBar->setValue(0);
        } else {
            SetPaneTextById(kPaneStatusText, m_strStatusText.GetString());
            // The remainder makes the bar start over: with a maximum of 100, 99 goes to 100 and
            // 100 goes to 0.
            if (m_progressBar)
                m_progressBar->setValue((m_progressBar->value() + 1) % (m_progressBar->maximum() + 1));
        }
        break;
    case kTimerConnection:
        // Not while the session is being logged in again: it is not online.
        if (!m_pSessionWindows || !m_pSessionWindows->ReloginOpen())
            OnConnectionPane(0, 0);
        break;
    case kTimerDate:
        UpdateDatePane();
        break;
    case kTimerCommandBars:
        if (commandBars_ && commandBars_->GetRibbonBar())
            commandBars_->UpdateCommandBars();
        UpdateFloatingMapToolBar();
        break;
    case kTimer5206:
        // Stopped and cleared before the operation, so the timer can't fire again during it, and a
        // restart from within the operation isn't wiped out.
        KillTimer(kTimer5206);
        m_nTimer5206 = 0;
        BenchpanelCenter::Instance()->DelayedOperation();
        break;
    case kTimer5207:
        KillTimer(kTimer5207);
        m_nTimer5207 = 0;
        BringWindowToTop();
        break;
    case kTimerStartup:
        KillTimer(kTimerStartup);
        m_nTimerStartup = 0;
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnStartTimer5206(WPARAM, LPARAM) {
    // Setting a timer with the same id replaces the running one, so repeated requests don't pile
    // up: the operation runs once, about a second after the last request.
    m_nTimer5206 = SetTimer(kTimer5206, 1000);
    return 0;
}

LRESULT CMainFrame::OnStartTimer5207(WPARAM, LPARAM) {
    // Half a second later OnTimer brings the frame to the top, once.
    m_nTimer5207 = SetTimer(kTimer5207, 500);
    return 0;
}
