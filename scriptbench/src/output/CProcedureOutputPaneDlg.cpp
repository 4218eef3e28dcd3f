// The output pane. Messages 1324 and 1325 each carry one read lock on their
// result; every path of their handlers gives it back, and locks of messages
// still on their way when the pane goes are given back by the pane itself.
#include "scriptbench/CProcedureOutputPaneDlg.h"

#include "scriptbench/CDlgResultManager.h"

#include "scriptbench/CDlgInputText.h"
#include "scriptbench/CProcedureShowCommandDlg.h"
#include "scriptbench/OutputTexts.h"
#include "scriptbench/PESWriteLogCallBackImp.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/QVFileSystem.h"
#include "mfc/CWinApp.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <chrono>
#include <filesystem>

namespace scriptbench {

// Four triggers keep the pane in step with a run. The end of a logger adds its pair as catalog
// rows and page items, the end of the task shows the whole result again, and the pages-written
// message and the timer only make the view read its page again. Page reading during a run goes
// through RequestRefresh, which sets the pace, and RefreshPage, which does the reading. These
// handlers share m_result, m_runEnded, m_pagesComplete and the wanted page, so a change to one of
// them has to be followed through the others.
BEGIN_MESSAGE_MAP(CProcedureOutputPaneDlg, CDialog)
ON_WM_SIZE()
ON_MESSAGE(kMsgLoggerEnd, &CProcedureOutputPaneDlg::OnLoggerEnd)
ON_MESSAGE(kMsgTaskEnd, &CProcedureOutputPaneDlg::OnTaskEnd)
ON_MESSAGE(kMsgPagesWritten, &CProcedureOutputPaneDlg::OnPagesWritten)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_TOGGLE, &CProcedureOutputPaneDlg::ToggleCatalog)
END_MESSAGE_MAP()

namespace {
// The pane has a single refresh timer. m_refreshQueued tells whether it is set, and the two must
// change together.
constexpr UINT_PTR kRefreshTimer = 1;

// A steady clock does not jump when the system time is changed, so differences between two
// readings stay true. A single reading means nothing by itself.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A dialog made a plain child of the pane: no frame, inside the pane.
void MakeChild(CDialog& dlg, CWnd& parent) {
    // The popup and frame styles have to go before the dialog can lie inside the pane. Qt hides a
    // widget when its parent changes, hence the show() after setParent.
    dlg.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    if (QWidget* w = dlg.GetWidget()) {
        w->setParent(parent.GetWidget(), Qt::Widget);
        w->show();
    }
}

// A path that ends in a separator has an empty file name, so the folder above it is asked:
// "data/live/" and "data/live" both give "live".
std::string FolderName(const std::string& path) {
    std::filesystem::path p(path);
    std::string name = p.filename().string();
    return name.empty() ? p.parent_path().filename().string() : name;
}
} // namespace

CProcedureOutputPaneDlg::CProcedureOutputPaneDlg(CWnd* parent) : CDialog(kIddOutputPane, parent) {}

// The window is destroyed here, while the members and overrides of this class still exist. The
// locks are looked up under m_ownHwnd, because GetSafeHwnd() no longer gives the handle once the
// window is gone.
CProcedureOutputPaneDlg::~CProcedureOutputPaneDlg() {
    if (GetSafeHwnd())
        DestroyWindow();
    // Messages that were on their way to this pane will never arrive.
    if (m_ownHwnd)
        ResultLeaseBoard::Instance().ReleaseAll(m_ownHwnd);
}

// MFC calls this after the handle has been detached from the object, so the copy kept since
// OnInitDialog is the one to use.
void CProcedureOutputPaneDlg::PostNcDestroy() {
    if (m_ownHwnd)
        ResultLeaseBoard::Instance().ReleaseAll(m_ownHwnd);
}

// Each action goes into m_actions under its command id, where UpdateCommands and IsCommandEnabled
// look it up. The rectangles given to the child controls are only starting values; RecalcLayout
// places them.
void CProcedureOutputPaneDlg::BuildLayout() {
    SetWindowText(kTitle);
    SetDialogSize(800, 300);
    m_toolbar = new QToolBar(QString::fromUtf8(kTitle), GetWidget());
    m_toolbar->setObjectName("ProcedureOutputPaneBar");
    // The toolbar is the context object of each connection, so the connections end with it and no
    // handler is called through a toolbar that is gone.
    auto add = [this](UINT id, const char* caption, void (CProcedureOutputPaneDlg::*handler)()) {
        QAction* a = m_toolbar->addAction(QString::fromUtf8(caption));
        a->setToolTip(QString::fromUtf8(caption));
        QObject::connect(a, &QAction::triggered, m_toolbar, [this, handler] { (this->*handler)(); });
        m_actions[id] = a;
    };
    add(kCmdOpen, "Open", &CProcedureOutputPaneDlg::OnOpen);
    add(kCmdSave, "Save", &CProcedureOutputPaneDlg::OnSave);
    add(kCmdExport, "Export", &CProcedureOutputPaneDlg::OnExport);
    add(kCmdShowCommands, "Show Commands", &CProcedureOutputPaneDlg::OnShowCommands);
    auto* option = new QMenu(m_toolbar);
    // Qt flips the tick of a checkable action by itself on a click. UpdateCommands then sets it
    // from m_showSystemLog, which is the value that counts; setChecked does not emit triggered, so
    // this does not loop.
    QAction* sys = option->addAction("Show System Log");
    sys->setCheckable(true);
    QObject::connect(sys, &QAction::triggered, m_toolbar, [this] { OnShowSystemLog(); });
    m_actions[kCmdShowSystemLog] = sys;
    // The shown page in the user's own web browser.
    QAction* web = option->addAction("Open in Web Browser");
    QObject::connect(web, &QAction::triggered, m_toolbar, [this] { OnOpenInBrowser(); });
    m_actions[kCmdOpenInBrowser] = web;
    QAction* opt = m_toolbar->addAction("Option");
    opt->setMenu(option);
    // The action has no handler of its own, so a click on the button has to open the menu at once.
    if (auto* b = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(opt)))
        b->setPopupMode(QToolButton::InstantPopup);
    m_actions[kCmdOption] = opt;

    m_toggle.Create("<", WS_CHILD | WS_VISIBLE, RECT{0, 0, 12, 40}, this, IDC_TOGGLE);
    m_firstIcon.Create("1", WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{0, 0, 20, 20}, this, IDC_FIRST_ICON);
    // Created without WS_VISIBLE, like its text: the second header appears only when ShowResult
    // finds a second data folder.
    m_secondIcon.Create("2", WS_CHILD | WS_DISABLED, RECT{0, 0, 20, 20}, this, IDC_SECOND_ICON);
    m_firstText.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 14}, this, IDC_FIRST_TEXT);
    m_secondText.Create("", WS_CHILD, RECT{0, 0, 100, 14}, this, IDC_SECOND_TEXT);
}

// Both child dialogs must exist before ResetContents, which empties the catalog and navigates the
// view, and before RecalcLayout, which does nothing without their windows.
BOOL CProcedureOutputPaneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ownHwnd = GetSafeHwnd();
    m_catalog.Create(kIddOutputCatalog, this);
    MakeChild(m_catalog, *this);
    m_catalog.SetCallBack(this);
    m_html.Create(kIddOutputHtml, this);
    MakeChild(m_html, *this);
    ResetContents();
    RecalcLayout();
    return TRUE;
}

// Besides being navigated to, this path is compared with the view's location to tell "no result
// shown" from a result page. Sample.html wins if it exists; the fallback path is returned without
// a check. With the error code, a failing lookup counts as "not there" and does not throw.
std::string CProcedureOutputPaneDlg::StartPage() const {
    const std::filesystem::path folder = QVFileSystem::GetSystemResourceFolder() / "ProcedureResultTemplate";
    std::error_code ec;
    if (std::filesystem::exists(folder / "Sample.html", ec))
        return (folder / "Sample.html").string();
    return (QVFileSystem::GetSystemRootFolder() / "taskcore" / "ProcedureResultTemplate" / "StartPage.html")
        .string();
}

// The result is forgotten first, so UpdateTitle at the end finds m_result null and sets the bare
// title.
bool CProcedureOutputPaneDlg::ResetContents() {
    ForgetResult();
    m_catalog.Fill(nullptr);
    m_html.SetResult(nullptr);
    m_html.Navigate(StartPage());
    UpdateTitle();
    return true;
}

// Clears what belongs to one result but leaves the catalog rows and the page standing, which
// ShowResult relies on when it shows the same result again. The user's own choices, the system log
// and the hidden catalog, are kept.
void CProcedureOutputPaneDlg::ForgetResult() {
    CancelRefresh();
    m_pagesComplete = false;
    m_runEnded = false;
    m_result = nullptr;
    m_keptAnchorOf = nullptr;
    m_html.View().SetKeptAnchors({});
    m_lastLogger = nullptr;
    m_lastByProcedure = true;
    m_lastGroupRow = true;
    m_firstText.SetWindowText("");
    m_secondIcon.ShowWindow(SW_HIDE);
    m_secondText.ShowWindow(SW_HIDE);
    m_secondShown = false;
}

// A null result is refused and leaves the pane as it was. Both branches below clear m_runEnded and
// m_pagesComplete, so a caller that wants them set must do so after this call.
bool CProcedureOutputPaneDlg::ShowResult(PESTaskResult* result) {
    if (!result)
        return false;
    // The result shown again (as its run ends) goes straight from its old
    // rows and page to its new ones: the page that only grew is added to,
    // not read whole after the start page.
    if (result == m_result)
        ForgetResult();
    else
        ResetContents();
    m_result = result;
    bool live = false;
    const std::string first = result->GetFirstDataFolder(live);
    m_firstText.SetWindowText(DataFolderCaption(live, FolderName(first)).c_str());
    std::string second;
    bool secondLive = false;
    if (result->GetSecondDataFolder(second, secondLive)) {
        m_secondIcon.ShowWindow(SW_SHOW);
        m_secondText.ShowWindow(SW_SHOW);
        m_secondShown = true;
        m_secondText.SetWindowText(DataFolderCaption(secondLive, FolderName(second)).c_str());
    }
    // Pages are written on the result's own thread: the view reads the page
    // again once the items it was shown before they were written are there.
    const HWND hwnd = GetSafeHwnd();
    // The handler runs on the writer's thread, so it captures the plain window handle and not the
    // pane, and does no more than post. The result pointer travels as a value to be compared in
    // OnPagesWritten.
    result->SetHtmlWrittenHandler(
        [hwnd, result] { ::PostMessage(hwnd, kMsgPagesWritten, reinterpret_cast<WPARAM>(result), 0); });
    m_catalog.Fill(result);
    UpdateTitle();
    return true;
}

std::string CProcedureOutputPaneDlg::HeaderText(bool second) const {
    CString text;
    (second ? m_secondText : m_firstText).GetWindowText(text);
    return text.str();
}

bool CProcedureOutputPaneDlg::IsSecondHeaderShown() const {
    return m_secondShown;
}

// Run after each change of m_result. The main window is told with SendMessage, so it has dealt
// with the new title before this returns; the test against this keeps the pane from sending the
// command to itself.
void CProcedureOutputPaneDlg::UpdateTitle() {
    std::string title = kTitle;
    if (m_result)
        title += ": " + m_result->GetName();
    SetWindowText(title.c_str());
    UpdateCommands();
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd() && main != this)
        main->SendMessage(WM_COMMAND, kCmdOutputPaneTitle, 0);
}

// Turns a catalog row into a page. The row is remembered before the page is looked up, so
// OnShowSystemLog can repeat the choice even if no page was found this time. It returns true on
// every path.
bool CProcedureOutputPaneDlg::OnSelectLogger(PESLogger* logger, bool byProcedure, bool groupRow) {
    if (!logger)
        return true;
    m_lastLogger = logger;
    m_lastByProcedure = byProcedure;
    m_lastGroupRow = groupRow;
    PESTaskResult* owner = logger->GetOwner();
    if (!owner)
        return true;
    std::string page = byProcedure ? owner->GetHtmlNameByLocation(logger->GetLocation(), m_showSystemLog)
                                   : owner->GetHtmlFileNameByParam(logger->GetFirstParam(), m_showSystemLog);
    if (page.empty())
        return true;
    // A group row opens its page at the top, a single row at its own item: logger id 42 adds
    // "#log_42" to the page name.
    if (!groupRow)
        page += "#log_" + std::to_string(logger->GetId());
    // Set by OnLoggerEnd around AddPair. The page is only noted here, and a later row overwrites
    // it, so a burst of new rows costs one read of the last page and not one for each row.
    if (m_followingRun) {
        m_wantedPage = page;
        m_wantedResult = owner;
        RequestRefresh();
        return true;
    }
    // A refresh still queued may hold an older wanted page and would pull the view away from the
    // row just chosen.
    CancelRefresh();
    m_html.SetResult(owner);
    m_html.Navigate(page);
    if (m_html.View().IsBehind())
        RequestRefresh(); // the rest of a long page follows a share at a time
    return true;
}

// Decides whether the page is read now, later, or by a timer already set. While a timer is set, a
// request that is not yet due adds nothing: with 300 ms still to wait, the existing timer stands.
void CProcedureOutputPaneDlg::RequestRefresh() {
    // A run's end leaves only the page to finish: its shares follow each
    // other at once, each in an event of its own.
    const int64_t now = NowMs();
    const int64_t wait = m_runEnded                 ? 0
                         : m_html.View().IsBehind() ? m_refresh.WaitToReadOn(now)
                                                    : m_refresh.Wait(now);
    if (wait <= 0 && !m_runEnded) {
        // Due: read now, even with a timer set (a stream of run messages
        // can hold a timer back).
        if (m_refreshQueued)
            KillTimer(kRefreshTimer);
        m_refreshQueued = false;
        RefreshPage();
        return;
    }
    if (m_refreshQueued)
        return;
    // The wait cannot be negative here: values of zero or less were dealt with above, except after
    // the run's end, where it is exactly 0. If no timer can be had, the page is read directly so
    // that the request is not lost.
    m_refreshQueued = SetTimer(kRefreshTimer, static_cast<UINT>(wait)) != 0;
    if (!m_refreshQueued)
        RefreshPage();
}

// A window timer repeats until it is killed, so it is killed on its first tick. The flag is
// cleared before RefreshPage, which may need to queue the next share.
void CProcedureOutputPaneDlg::OnTimer(UINT_PTR id) {
    if (id != kRefreshTimer)
        return;
    KillTimer(kRefreshTimer);
    m_refreshQueued = false;
    RefreshPage();
}

// Reads the wanted page if a row asked for one, otherwise the page already shown. The view gets
// the wanted page's result before that page is read, and the start page is never refreshed.
void CProcedureOutputPaneDlg::RefreshPage() {
    const std::string page = m_wantedPage.empty() ? m_html.GetLocationURL() : m_wantedPage;
    if (!m_wantedPage.empty())
        m_html.SetResult(m_wantedResult);
    // Cleared before the read, so a follow-up request for the rest of a long page goes on with the
    // view's own location.
    m_wantedPage.clear();
    m_wantedResult = nullptr;
    if (page.empty() || page == StartPage())
        return;
    // Asked before the page is read: all written then, all read now.
    const bool written = m_runEnded && m_result && m_result->IsHtmlWritten();
    const int64_t start = NowMs();
    m_html.Refresh(page);
    m_refresh.Ran(start, NowMs());
    // The page counts as complete only if the view has caught up and all items were written before
    // the read began. From then on OnPagesWritten ignores further reports.
    if (m_html.View().IsBehind())
        RequestRefresh();
    else if (written)
        m_pagesComplete = true;
}

// Drops the timer and the wanted page together; a wanted page left behind would be opened by the
// next unrelated refresh. The flag is cleared even without a window, when there is no timer to
// kill.
void CProcedureOutputPaneDlg::CancelRefresh() {
    if (m_refreshQueued && GetSafeHwnd())
        KillTimer(kRefreshTimer);
    m_refreshQueued = false;
    m_wantedPage.clear();
    m_wantedResult = nullptr;
}

LRESULT CProcedureOutputPaneDlg::OnLoggerEnd(WPARAM wParam, LPARAM lParam) {
    auto* result = reinterpret_cast<PESTaskResult*>(wParam);
    auto* logger = reinterpret_cast<PESLogger*>(lParam);
    ResultLeaseBoard& board = ResultLeaseBoard::Instance();
    // Without its lock the result may already be gone: touch nothing.
    if (!board.Holds(GetSafeHwnd(), result))
        return 0;
    PESTaskResult::PairId pair;
    // An empty list means there is nothing to add for this logger yet; the lock is still given
    // back below.
    const std::vector<PESLogger*> logs = result->GetPairLogger(logger, pair);
    if (!logs.empty()) {
        // The items are written even when the pane shows another result, since the pages belong to
        // the result and not to the view.
        result->AddLogItemToHtml(logs);
        m_pagesComplete = false;
        if (result == m_result) {
            // Must come before AddPair, whose focused row leads to OnSelectLogger and from there
            // to a page read.
            KeepFirstPairAnchor();
            // The new row is focused at once; its page follows at the pace.
            m_followingRun = true;
            m_catalog.AddPair(logs, true);
            m_followingRun = false;
        }
    }
    // Given back last: the result and its loggers may go once the lock is released.
    board.Release(GetSafeHwnd(), result);
    return 0;
}

LRESULT CProcedureOutputPaneDlg::OnTaskEnd(WPARAM wParam, LPARAM) {
    auto* result = reinterpret_cast<PESTaskResult*>(wParam);
    ResultLeaseBoard& board = ResultLeaseBoard::Instance();
    if (!board.Holds(GetSafeHwnd(), result))
        return 0;
    // Done whether or not this result is the one shown, as its run is over in both cases.
    result->SetCallBack(nullptr);
    // The writer may still be at the last items: the window does not wait
    // for it (saving, exporting and the browser have the pages flushed).
    if (result == m_result) {
        // Asked before the page is read: written now, it is read whole.
        const bool written = result->IsHtmlWritten();
        ShowResult(result);
        // Set only after ShowResult, which clears it on its way through ForgetResult.
        m_runEnded = true;
        // Complete if everything was written before the read and the view took it all in, or if no
        // result page is shown. If items were still unwritten and the view is not behind, nothing
        // is queued here; OnPagesWritten starts the last read.
        m_pagesComplete = (written && !m_html.View().IsBehind()) || ShownPageFile().empty();
        if (!m_pagesComplete && m_html.View().IsBehind()) {
            CancelRefresh(); // asked at the run's pace while the result was shown again
            RequestRefresh();
        }
    }
    board.Release(GetSafeHwnd(), result);
    return 0;
}

LRESULT CProcedureOutputPaneDlg::OnPagesWritten(WPARAM wParam, LPARAM) {
    // The message carries no lock, so the pointer in wParam is only compared with m_result and
    // never followed. A report for a result no longer shown ends here.
    const std::string shown = m_html.GetLocationURL();
    if (!m_result || reinterpret_cast<PESTaskResult*>(wParam) != m_result || m_pagesComplete ||
        shown.empty() || shown == StartPage())
        return 0;
    if (!m_runEnded) {
        RequestRefresh();
        return 0;
    }
    // After the run's end the last items are read once all of them are
    // written; until then another report is on its way.
    if (m_result->IsHtmlWritten())
        RequestRefresh();
    return 0;
}

// Sets the anchor once for each result shown. While there is no first logger it returns without
// marking the result, so the next pair tries again. The name has the form OnSelectLogger uses
// after the "#": id 7 gives "log_7".
void CProcedureOutputPaneDlg::KeepFirstPairAnchor() {
    if (m_keptAnchorOf == m_result || !m_result)
        return;
    const auto& pairs = m_result->GetAllOrderLogger();
    if (pairs.empty() || pairs.begin()->second.empty() || !pairs.begin()->second.front())
        return;
    m_keptAnchorOf = m_result;
    m_html.View().SetKeptAnchors({"log_" + std::to_string(pairs.begin()->second.front()->GetId())});
}

// Gives the file without its anchor, "a.html#log_7" becoming "a.html", and an empty string for the
// start page. OnTaskEnd and OnOpenInBrowser take empty to mean that no result page is shown.
std::string CProcedureOutputPaneDlg::ShownPageFile() const {
    std::string page = m_html.GetLocationURL();
    if (const size_t hash = page.find('#'); hash != std::string::npos)
        page.erase(hash);
    return page == StartPage() ? std::string() : page;
}

bool CProcedureOutputPaneDlg::OnOpenInBrowser() {
    const std::string page = ShownPageFile();
    if (page.empty()) {
        MessageBox("No result page is shown. Run a procedure or open a result first.", kTitle,
                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The browser reads the file itself: every item is written first.
    if (PESTaskResult* shown = m_html.GetResult())
        shown->FlushHtml();
    // If no program takes the file, the message names its path so the user can open it by hand.
    if (QVFileSystem::ShellOpen(page))
        return true;
    MessageBox(("No program could open the result page. Open this file in a web browser:\n" + page).c_str(),
               kTitle, MB_OK | MB_ICONWARNING);
    return false;
}

// An id without an action counts as disabled. The handlers of Open, Save and Export ask this too,
// so a call that does not come from the button obeys the same state.
bool CProcedureOutputPaneDlg::IsCommandEnabled(UINT id) const {
    auto it = m_actions.find(id);
    return it != m_actions.end() && it->second->isEnabled();
}

// Open, Save and Export need a shown result and no run in progress. The state is worked out at the
// time of the call, so the start or end of a run shows on the buttons only after the next call.
void CProcedureOutputPaneDlg::UpdateCommands() {
    const bool idleWithResult = m_result && !ScriptbenchCenter::Instance()->IsRunning();
    for (UINT id : {kCmdOpen, kCmdSave, kCmdExport})
        if (auto it = m_actions.find(id); it != m_actions.end())
            it->second->setEnabled(idleWithResult);
    if (auto it = m_actions.find(kCmdShowSystemLog); it != m_actions.end())
        it->second->setChecked(m_showSystemLog);
}

void CProcedureOutputPaneDlg::OnOpen() {
    if (!IsCommandEnabled(kCmdOpen))
        return;
    ScriptbenchCenter::Instance()->ShowResultManager(nullptr);
}

void CProcedureOutputPaneDlg::OnSave() {
    if (!m_result || !IsCommandEnabled(kCmdSave))
        return;
    CDlgInputText dlg(AfxGetMainWnd(), "Input Name", "Name", "", kResultNameCue,
                      [](const std::string& text, bool& refused) { return CheckResultName(text, refused); });
    if (dlg.DoModal() != IDOK)
        return;
    // Null means nothing was stored; the pane then goes on showing the unsaved result.
    PESTaskResult* saved = PESResultManager::Instance()->AddToTaskResult(m_result, dlg.GetText().c_str());
    if (!saved)
        return;
    // The saved result is a stored one now: the result manager lists it.
    if (auto* manager =
            dynamic_cast<CDlgResultManager*>(ScriptbenchCenter::Instance()->GetResultManager(nullptr)))
        manager->AddResultRow(saved);
    // From here on the pane works on the stored result, so its title and later commands refer to
    // the saved one.
    ShowResult(saved);
}

void CProcedureOutputPaneDlg::OnExport() {
    if (!m_result || !IsCommandEnabled(kCmdExport))
        return;
    const std::string initial = (QVFileSystem::GetUserDataFolder() / (m_result->GetName() + ".pes")).string();
    CDlgInputText dlg(AfxGetMainWnd(), "Export", "Procedure Result File (*.pes)", initial, "",
                      [](const std::string& text, bool& refused) {
                          refused = text.empty();
                          return std::string();
                      });
    if (dlg.DoModal() != IDOK)
        return;
    std::string path = dlg.GetText();
    // The extension is added, not exchanged: "run" becomes "run.pes" and "run.txt" becomes
    // "run.txt.pes".
    if (std::filesystem::path(path).extension() != ".pes")
        path += ".pes";
    std::string error;
    // Success is read from the error text: if it stays empty, the export ends without a message.
    PESResultManager::Instance()->ExportTaskResult(path.c_str(), m_result, error);
    if (!error.empty())
        MessageBox(error.c_str(), kTitle, MB_OK | MB_ICONWARNING);
}

// Does not ask IsCommandEnabled, so the list can also be opened during a run. SetResult comes
// before the window exists and only stores the pointer; the dialog fills itself when it opens.
void CProcedureOutputPaneDlg::OnShowCommands() {
    if (!m_result)
        return;
    CProcedureShowCommandDlg dlg(AfxGetMainWnd());
    dlg.SetResult(m_result);
    dlg.DoModal();
}

// The system log is part of the page lookup, so the last chosen row is selected again with the new
// setting. With no row chosen yet, the null logger makes that call do nothing.
void CProcedureOutputPaneDlg::OnShowSystemLog() {
    m_showSystemLog = !m_showSystemLog;
    UpdateCommands();
    OnSelectLogger(m_lastLogger, m_lastByProcedure, m_lastGroupRow);
}

void CProcedureOutputPaneDlg::ToggleCatalog() {
    m_catalogHidden = !m_catalogHidden;
    RecalcLayout();
}

void CProcedureOutputPaneDlg::OnSize(UINT, int, int) {
    RecalcLayout();
}

void CProcedureOutputPaneDlg::RecalcLayout() {
    // Size messages can arrive before the toolbar and the two child dialogs have been created.
    if (!m_toolbar || !m_catalog.GetSafeHwnd() || !m_html.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int barHeight = m_toolbar->sizeHint().height();
    m_toolbar->setGeometry(0, 0, client.Width(), barHeight);
    CRect w(client.left + 1, client.top + barHeight + 1, client.right - 1, client.bottom - 1);
    const int toggleWidth = 12, toggleHeight = 40;
    // The toggle stands a third of the way across, or at the left edge when the catalog is hidden.
    // In a client area 800 wide, w runs from 1 to 799 and toggleLeft is 1 + 786 / 3 = 263; the
    // catalog gets 260 pixels and the space right of the toggle starts at 275.
    const int toggleLeft = m_catalogHidden ? w.left + 1 : w.left + (w.Width() - toggleWidth) / 3;
    m_toggle.MoveWindow(toggleLeft, w.top + (w.Height() - toggleHeight) / 2, toggleWidth, toggleHeight);
    m_toggle.SetWindowText(m_catalogHidden ? ">" : "<");
    m_catalog.ShowWindow(m_catalogHidden ? SW_HIDE : SW_SHOW);
    if (!m_catalogHidden)
        m_catalog.MoveWindow(w.left + 1, w.top + 1, toggleLeft - 1 - (w.left + 1), w.Height() - 2);
    const int x = toggleLeft + toggleWidth;
    // The middle of the space right of the toggle splits the header line between the two data
    // folders: from 275 to 799 it is 537. The page view starts 25 pixels down to leave room for
    // that line.
    const int m = x + (w.right - x) / 2;
    m_firstIcon.MoveWindow(x + 4, w.top + 5, 20, 20);
    m_firstText.MoveWindow(x + 28, w.top + 8, m - (x + 28), 14);
    m_secondIcon.MoveWindow(m + 4, w.top + 5, 20, 20);
    m_secondText.MoveWindow(m + 28, w.top + 8, w.right - (m + 28), 14);
    m_html.MoveWindow(x + 1, w.top + 25, w.right - 1 - (x + 1), w.bottom - 1 - (w.top + 25));
}

} // namespace scriptbench
