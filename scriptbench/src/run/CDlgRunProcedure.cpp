// The Run Procedure dialog's controls and handlers. Engine events arrive on
// engine threads and are only copied and posted here; every reaction happens
// on the GUI thread, in posting order.
#include "scriptbench/CDlgRunProcedure.h"

#include "scriptbench/CDlgProcedureInput.h"

#include "scriptbench/CProcedureMultiSelectDlg.h"
#include "scriptbench/CProcedureOutputPaneDlg.h"
#include "scriptbench/CRunOptions.h"
#include "scriptbench/RunEndMessage.h"
#include "scriptbench/RunOptionsSettings.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/QVLastError.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include <utility>

#include <QCursor>
#include <QWidget>
#include <log4cpp/Category.hh>

namespace scriptbench {

// A press of Run put after the messages already on their way (see OnRun).
constexpr UINT kMsgRunAgain = kMsgRunEvent + 1;

// Runs the checked procedures on the engine's task 0 and follows the run to its end. SetTarget or
// SetTargetList gives the task its targets and refills the rows; OnRun then ties a fresh temporary
// result, the callback, the options and the rows to the task and starts it. Engine events come
// back as kMsgRunEvent messages, and OnRunEvent moves the progress and ends the running state.
// m_running means a run started here, while the manager's IsRunning covers others too. Checks live
// in the report until SyncChecks copies them into m_model.
BEGIN_MESSAGE_MAP(CDlgRunProcedure, CDialog)
ON_BN_CLICKED(IDC_RUN, &CDlgRunProcedure::OnRun)
ON_BN_CLICKED(IDC_OPTIONS, &CDlgRunProcedure::OnOptions)
ON_BN_CLICKED(IDC_ADD_MORE, &CDlgRunProcedure::OnAddMore)
ON_MESSAGE(kMsgRunEvent, &CDlgRunProcedure::OnRunEvent)
ON_MESSAGE(kMsgRunAgain, &CDlgRunProcedure::OnRunAgain)
ON_COMMAND(ID_SELECTALL, &CDlgRunProcedure::OnSelectAll)
ON_COMMAND(ID_DESELECTALL, &CDlgRunProcedure::OnDeselectAll)
ON_COMMAND(ID_ADD, &CDlgRunProcedure::OnAddMore)
ON_COMMAND(ID_REMOVE, &CDlgRunProcedure::OnRemoveRows)
ON_COMMAND(ID_INPUT, &CDlgRunProcedure::OnEditInput)
ON_NOTIFY(NM_CLICK, IDC_REPORT, &CDlgRunProcedure::OnClickReport)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCaption = "Run Procedure";

// Null is possible; the callers here test for it before use.
QVPESRunManager* Manager() {
    return QVPyPGlobalSet::Instance()->GetQVPESRunManager();
}

// The vector keeps its size and gets null entries, so a caller who holds it by reference has no
// pointer left to a deleted value.
void DeleteAll(std::vector<QVPESRunParamTypeDataBase*>& values) {
    for (auto*& v : values) {
        delete v;
        v = nullptr;
    }
}

// The library's tree of catalogs, offering what the targets can run.
bool ChooseAll(CWnd* parent, const std::set<int>& accepted, std::vector<QVPESLocation>& chosen) {
    // The list serves as the starting choice too, and is replaced only after OK.
    CProcedureMultiSelectDlg dlg(parent, accepted, chosen);
    if (dlg.DoModal() != IDOK)
        return false;
    chosen = dlg.Chosen();
    return true;
}

} // namespace

void DlgRunProcedureSubscriber::OnPublishAfter(PublishData data) {
    const HWND hwnd = m_dlg ? m_dlg->GetSafeHwnd() : nullptr;
    // The message is handled after this call has returned, so it carries a heap copy. OnRunEvent
    // deletes the copy; if there is no window or the post fails, it is deleted here.
    auto* copy = new PublishData(data);
    if (!hwnd || !::PostMessage(hwnd, kMsgRunEvent, reinterpret_cast<WPARAM>(copy), 0))
        delete copy;
}

CDlgRunProcedure::CDlgRunProcedure(CWnd* parent)
    : CDialog(kIddRunProcedure, parent), m_subscriber(new DlgRunProcedureSubscriber(this)) {
    // Registered from construction on, before there is a window. Events that come that early find
    // no handle and are dropped by the subscriber.
    EventDispatcher::Instance()->Register(taskcore::kEventRunner, m_subscriber);
    EventDispatcher::Instance()->Register(taskcore::kEventRunTask, m_subscriber);
}

CDlgRunProcedure::~CDlgRunProcedure() {
    // Must come before the delete, so that the dispatcher no longer knows the subscriber when it
    // goes.
    EventDispatcher::Instance()->UnRegister(m_subscriber);
    delete m_subscriber;
    // A result that still points at the callback must not call it later.
    if (PESTaskResult* temp = PESResultManager::Instance()->GetTempTaskResult(kTempResultName))
        if (temp->GetCallBack() == &m_callback)
            temp->SetCallBack(nullptr);
    // Done here, while the control members still exist; they are destroyed after this body ends.
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDlgRunProcedure::BuildLayout() {
    SetWindowText(kCaption);
    SetDialogSize(620, 320);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_label.Create("Please select and check the procedures you want to run:", child, RECT{10, 10, 480, 28},
                   this);
    m_addMore.Create("Add More", child, RECT{500, 6, 610, 30}, this, IDC_ADD_MORE);
    m_report.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{10, 36, 610, 240}, this,
                    IDC_REPORT);
    m_progress.Create(child, RECT{10, 250, 610, 266}, this, IDC_PROGRESS);
    m_run.Create("Run", child, RECT{330, 280, 420, 308}, this, IDC_RUN);
    m_options.Create("Options", child, RECT{425, 280, 515, 308}, this, IDC_OPTIONS);
    // Close carries IDOK, so it goes through OnOK, which saves the recent procedures. OnCancel
    // only hides the window.
    m_close.Create("Close", child | BS_DEFPUSHBUTTON, RECT{520, 280, 610, 308}, this, IDOK);
    SetDefID(IDOK);
}

BOOL CDlgRunProcedure::OnInitDialog() {
    CDialog::OnInitDialog();
    m_report.SetExtendedStyle(LVS_EX_CHECKBOXES);
    m_report.InsertColumn(0, "Procedure Catalog", LVCFMT_LEFT, 200);
    m_report.InsertColumn(1, "Procedure", LVCFMT_LEFT, 200);
    m_report.InsertColumn(2, "Input", LVCFMT_LEFT, 150);
    if (QWidget* w = m_report.GetWidget()) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The report's widget is the context of the connection, so Qt drops the connection when
        // the widget goes.
        QObject::connect(w, &QWidget::customContextMenuRequested, w, [this] { OnRClickReport(); });
    }
    Populate();
    SetRunningState(false);
    return TRUE;
}

void CDlgRunProcedure::OnRClickReport() {
    if (m_running)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_SELECTALL, "Select All");
    menu.AppendMenu(MF_STRING, ID_DESELECTALL, "Deselect All");
    menu.AppendMenu(MF_STRING, ID_ADD, "Add...");
    menu.AppendMenu(MF_STRING, ID_REMOVE, "Remove");
    menu.AppendMenu(MF_STRING, ID_INPUT, "Input...");
    // Input stays enabled with several rows selected, but OnEditInput acts only on exactly one.
    if (m_report.GetSelectedCount() == 0) {
        menu.EnableMenuItem(ID_REMOVE, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(ID_INPUT, MF_BYCOMMAND | MF_GRAYED);
    }
    const QPoint at = QCursor::pos();
    // TPM_RETURNCMD makes the menu return the chosen ID instead of sending it. It is then sent as
    // WM_COMMAND to reach the handlers of the message map; 0 means that the menu was dismissed.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, at.x(), at.y(), this));
    if (chosen)
        SendMessage(WM_COMMAND, chosen, 0);
}

void CDlgRunProcedure::OnEditInput() {
    if (m_running || m_report.GetSelectedCount() != 1)
        return;
    EditInputs(m_report.GetNextItem(-1, LVNI_SELECTED));
}

void CDlgRunProcedure::OnClickReport(NMHDR* pNMHDR, LRESULT*) {
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Column 2 is "Input"; a click outside the rows has a negative item index.
    if (!m_running && click->iItem >= 0 && click->iSubItem == 2)
        EditInputs(click->iItem);
}

void CDlgRunProcedure::EditInputs(int index) {
    auto& rows = m_model.Rows();
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return;
    RunProcedureRow& row = *rows[static_cast<size_t>(index)];
    if (row.values.empty())
        return; // "v": nothing to set
    // Borrowed pointers in the row's order: the row keeps owning the values, and the input dialog
    // writes into them directly.
    std::vector<QVPESRunParamTypeDataBase*> values;
    for (auto& v : row.values)
        values.push_back(v.get());
    CDlgProcedureInput dlg(this, row.location, row.procedure.get(), values);
    // The values are already written by now. OK marks them as confirmed and brings the cell up to
    // date.
    if (dlg.DoModal() == IDOK) {
        row.inputsConfirmed = true;
        m_report.SetItemText(index, 2, row.InputText().c_str());
    }
}

// Builds the report anew from the model, so that report index i is also index i in m_model.Rows();
// EditInputs, SyncChecks and OnRemoveRows count on that. Checks set only in the report are
// overwritten, so a caller that wants to keep them runs SyncChecks first.
void CDlgRunProcedure::Populate() {
    m_report.DeleteAllItems();
    int i = 0;
    for (const auto& row : m_model.Rows()) {
        // The check box sits with the first column here; it stands for the
        // procedure as the "Procedure" item's box does.
        m_report.InsertItem(i, row->CatalogText().c_str());
        m_report.SetItemText(i, 1, row->NameText().c_str());
        m_report.SetItemText(i, 2, row->InputText().c_str());
        m_report.SetCheck(i, row->checked);
        ++i;
    }
}

void CDlgRunProcedure::SyncChecks() {
    auto& rows = m_model.Rows();
    // Stops at the shorter of the two lists, so neither index can run past its end.
    for (int i = 0; i < m_report.GetItemCount() && i < static_cast<int>(rows.size()); ++i)
        rows[static_cast<size_t>(i)]->checked = m_report.GetCheck(i) != FALSE;
}

int CDlgRunProcedure::RowCount() const {
    return m_report.GetItemCount();
}

std::string CDlgRunProcedure::RowText(int row, int column) const {
    return m_report.GetItemText(row, column).str();
}

// Changes the report alone; the model learns of it at the next SyncChecks.
void CDlgRunProcedure::SetRowChecked(int row, bool checked) {
    m_report.SetCheck(row, checked);
}

// Both callers clear the model and set its target type before this.
void CDlgRunProcedure::FillFromRecent() {
    RecentProcedureStore store;
    store.Load();
    m_model.FillFromRecent(store);
    Populate();
}

// Takes over the values whatever the outcome: on success the task owns them, otherwise they are
// deleted here. The entries are null afterwards in both cases, so the caller must not count on
// reading them.
bool CDlgRunProcedure::SetTargetList(std::vector<QVPESRunParamTypeDataBase*>& values) {
    QVPESRunManager* manager = Manager();
    QVPESRunTask* task = manager ? manager->GetRunTask(0) : nullptr;
    if (!task || manager->IsRunning()) {
        if (task)
            MessageBox("The procedure is running, please try later.", kCaption, MB_OK | MB_ICONERROR);
        DeleteAll(values);
        return false;
    }
    // Deleting after a refusal rests on the task having kept none of the values.
    if (!task->SetTargetDatas(values, true)) {
        DeleteAll(values);
        return false;
    }
    // Read before the pointers are cleared below. The first value stands for the whole list; an
    // empty list or a null first entry gives type 0.
    const int type = values.empty() || !values.front() ? 0 : values.front()->GetParamType();
    for (auto*& v : values)
        v = nullptr; // the task owns them now
    m_model.Clear();
    m_model.SetTargetType(type);
    FillFromRecent();
    return true;
}

// Takes over one value in the same way. Null is allowed: it removes the task's targets, sets type
// 0 and returns true.
bool CDlgRunProcedure::SetTarget(QVPESRunParamTypeDataBase* value) {
    QVPESRunManager* manager = Manager();
    QVPESRunTask* task = manager ? manager->GetRunTask(0) : nullptr;
    if (!task || manager->IsRunning()) {
        if (task)
            MessageBox("The procedure is running, please try later.", kCaption, MB_OK | MB_ICONERROR);
        delete value;
        return false;
    }
    m_model.Clear();
    m_model.SetTargetType(value ? value->GetParamType() : 0);
    task->RemoveAllTargetData();
    bool taken = true;
    // A refused value is deleted, but the rows are still filled for its type, which was read
    // before; only the return value tells of the refusal.
    if (value && !task->AddTargetData(value, true)) {
        delete value;
        taken = false;
    }
    FillFromRecent();
    return taken;
}

// Serves both faces of one button. During a run it asks the engine to stop and leaves m_running
// set, since only the run-end event ends the running state; otherwise it prepares and starts a
// run.
void CDlgRunProcedure::OnRun() {
    if (m_running) {
        if (QVPESRunManager* manager = Manager()) {
            // The window waits a moment only: scripts that do not stop by then
            // are named in the end message and keep the engine until they end.
            QVLastError::Instance()->Clear();
            manager->StopWithin(kStopWaitMs);
            // The last error was cleared before the stop, so the text comes from this attempt. It
            // is kept only if the engine is still running, and OnRunEvent adds it to the end
            // message.
            m_stopNote = manager->IsRunning() ? QVLastError::Instance()->GetLastErrorText() : std::string();
        }
        return;
    }
    QVPESRunManager* manager = Manager();
    QVPESRunTask* task = manager ? manager->GetRunTask(0) : nullptr;
    if (!task)
        return;
    // A script that did not stop (blocked outside Python) still holds the
    // engine and its result: the run is refused, and the old result stays.
    if (manager->IsRunning()) {
        // A refused press ends the series, so the next one may again be put off the full number of
        // times.
        m_runsPutOff = 0;
        MessageBox("The procedure is running, please try later.", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    PESResultManager* results = PESResultManager::Instance();
    // True means that the press has been posted again and will come back through OnRunAgain.
    if (RunAfterHeldMessages(results->GetTempTaskResult(kTempResultName)))
        return;
    m_runsPutOff = 0;
    SyncChecks();
    CWnd* paneWnd = ScriptbenchCenter::Instance()->GetOutputPane(AfxGetMainWnd());
    auto* pane = dynamic_cast<CProcedureOutputPaneDlg*>(paneWnd);
    // Compared before the new result is made, because afterwards the old pointer may belong to a
    // freed result.
    const bool paneShowsTemp = pane && pane->GetCurrentResult() &&
                               pane->GetCurrentResult() == results->GetTempTaskResult(kTempResultName);
    PESTaskResult* result = results->CreateTempTaskResult(kTempResultName);
    if (!result) {
        // Refused within its bound while a reader still holds the old one,
        // which is kept, and the pane goes on showing it.
        if (results->GetTempTaskResult(kTempResultName))
            MessageBox("The procedure is running, please try later.", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The old temporary result was freed: the pane must not keep showing it.
    if (paneShowsTemp)
        pane->ResetContents();
    // Without an output pane this sets a null window, and the callback then posts nothing.
    m_callback.SetWnd(pane);
    result->SetCallBack(&m_callback);
    // The result, options and decorators are all in place before Run, because engine threads may
    // use them as soon as it starts.
    task->SetTaskResult(result);
    RunOptionsSettings::ApplyTo(*task, RunOptionsSettings::LoadForRun());
    m_model.BuildDecorators(*task);
    m_progress.SetPos(0);
    // Returns with m_running still 0, so a run-end event of this failed start is not reported as a
    // finished run.
    if (!manager->Run(0)) {
        MessageBox("Failed to run procedure.", "Run Procedue", MB_OK | MB_ICONERROR);
        return;
    }
    const int n = static_cast<int>(task->GetRunners().size());
    // One step more than there are runners, because the start itself counts as one: with 3 runners
    // the range is 0 to 4, and the bar goes from 1 to 4 as they end. The bound is the largest
    // value of a 16-bit short.
    m_progress.SetRange(0, static_cast<short>(n + 1 > 32767 ? 32767 : n + 1));
    m_progress.SetStep(1);
    m_progress.SetPos(1);
    // Events posted since Run wait on this thread's message queue, so OnRunEvent finds the flag
    // set when it gets them.
    m_running = 1;
    SetRunningState(true);
}

// True tells OnRun to leave, as the press is on its way again. False lets it go on: there is no
// old result, no message holds it, the limit is reached, or the post failed.
bool CDlgRunProcedure::RunAfterHeldMessages(PESTaskResult* old) {
    // The engine is free, but the last logs of a run that ended late were
    // posted to the output pane just before, each holding the old result:
    // they are on this thread's queue, and waiting for them here would only
    // hold them back. The press is put behind them, a few times at most.
    if (!old || !ResultLeaseBoard::Instance().Leased(old) || m_runsPutOff >= kMaxRunsPutOff)
        return false;
    // Counted across presses that come back; OnRun sets it to zero once it gets past this check.
    ++m_runsPutOff;
    return ::PostMessage(GetSafeHwnd(), kMsgRunAgain, 0, 0) != FALSE;
}

LRESULT CDlgRunProcedure::OnRunAgain(WPARAM, LPARAM) {
    // A run may have begun while the message was waiting. OnRun would then take this press as
    // Stop.
    if (!m_running)
        OnRun();
    return 1;
}

LRESULT CDlgRunProcedure::OnRunEvent(WPARAM wParam, LPARAM) {
    auto* record = reinterpret_cast<PublishData*>(wParam);
    if (!record)
        return 1;
    // Copied and freed at once, so that none of the returns below has to think of the record.
    const PublishData data = *record;
    delete record;
    if (data.nPublisherID == taskcore::kEventRunner) {
        // Only the end of a runner moves the bar; its other events are dropped.
        if (data.nCode == taskcore::kCodeRunnerEnd)
            m_progress.StepIt();
        return 1;
    }
    if (data.nPublisherID != taskcore::kEventRunTask)
        return 1;
    // Does not look at m_running, so a run begun elsewhere is shown in the same way.
    if (data.nCode == taskcore::kCodeRunBegin) {
        auto* task = static_cast<QVPESRunTask*>(data.pSender);
        if (task)
            ScriptbenchCenter::Instance()->ShowTaskResult(task->GetPESTaskResult());
    } else if (data.nCode == taskcore::kCodeRunEnd) {
        // The end of a run this dialog did not start (one that failed to
        // start, or another window's) is not this dialog's to report.
        if (!m_running)
            return 1;
        // Fills the bar even if skipped or stopped procedures left some of its steps untaken.
        int lower = 0, upper = 0;
        m_progress.GetRange(lower, upper);
        m_progress.SetPos(upper);
        // The running state ends before the message box, which handles messages while it is open;
        // whatever arrives then finds the dialog idle.
        m_running = 0;
        SetRunningState(false);
        auto* task = static_cast<QVPESRunTask*>(data.pSender);
        std::string text =
            RunEndText(task ? task->GetSkippedProcedures() : std::vector<QVPESRunTask::SkippedProcedure>{});
        // The exchange empties the note, so the next run's message does not repeat it.
        if (!m_stopNote.empty())
            text += "\n\n" + std::exchange(m_stopNote, std::string());
        MessageBox(text.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
        // The bar stays full while the message is open and goes back to zero once it is closed.
        m_progress.SetPos(0);
    }
    return 1;
}

void CDlgRunProcedure::SetRunningState(bool running) {
    m_run.SetWindowText(running ? "Stop" : "Run");
    // This button stays enabled because it is the way to stop a run. The other controls are locked
    // meanwhile, so that rows and options cannot change under the run.
    m_run.EnableWindow(TRUE);
    m_addMore.EnableWindow(!running);
    m_options.EnableWindow(!running);
    m_close.EnableWindow(!running);
    m_report.EnableWindow(!running);
}

void CDlgRunProcedure::OnOptions() {
    if (m_running)
        return;
    CRunOptions dlg(this);
    dlg.DoModal();
}

void CDlgRunProcedure::OnAddMore() {
    if (m_running)
        return;
    // The loop below reads the checks from the model, so those made in the report must be copied
    // first.
    SyncChecks();
    std::vector<QVPESLocation> chosen;
    for (const auto& row : m_model.Rows())
        if (row->checked)
            chosen.push_back(row->location);
    if (!ChooseAll(this, m_model.GetAcceptedTypes(), chosen))
        return;
    // The list can name procedures that already have a row, since the checked rows went into it as
    // the starting choice.
    for (const QVPESLocation& loc : chosen)
        m_model.AddProcedureRow(loc, true);
    Populate();
}

// Sets every row, so earlier checks in the report need no SyncChecks before they are overwritten.
void CDlgRunProcedure::OnSelectAll() {
    for (auto& row : m_model.Rows())
        row->checked = true;
    Populate();
}

void CDlgRunProcedure::OnDeselectAll() {
    for (auto& row : m_model.Rows())
        row->checked = false;
    Populate();
}

void CDlgRunProcedure::OnRemoveRows() {
    if (m_running)
        return;
    // Without this, Populate would put the model's older checks back on the rows that stay.
    SyncChecks();
    // Goes from the last row to the first, because a removal moves the rows behind it down by one:
    // with rows 1 and 3 selected, taking out 1 first would turn 3 into 2.
    for (int i = m_report.GetItemCount() - 1; i >= 0; --i)
        if (m_report.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            m_model.RemoveRow(static_cast<size_t>(i));
    Populate();
}

// Hides the window instead of ending it, so the rows are still there when it is shown again.
void CDlgRunProcedure::OnOK() {
    SyncChecks();
    RecentProcedureStore store;
    // The stored list is read first and then given the entries of this target type, so the save
    // starts from what was kept before.
    store.Load();
    store.SetEntries(m_model.GetTargetType(), m_model.RecentEntries());
    // Without a workspace there is nowhere to keep the list.
    if (!store.GetPath().empty() && !store.Save())
        MessageBox("Failed to save the recent procedures.", kCaption, MB_OK | MB_ICONERROR);
    ShowWindow(SW_HIDE);
}

// Neither copies the checks nor saves, so the stored list of recent procedures stays as it is.
void CDlgRunProcedure::OnCancel() {
    ShowWindow(SW_HIDE);
}

} // namespace scriptbench
