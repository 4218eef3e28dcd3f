// "Apply to Workspace": the check on a worker thread under the progress
// dialog, the preview of its proposals and the applying of the chosen ones.
// The worker never touches a window: each of its calls is posted to the view
// and it waits for the view's answer (giving up when the view has gone).
#include "discovery/NetDefCheckDlgs.h"
#include "discovery/NetDefIds.h"
#include "discovery/NetDefWindow.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <log4cpp/Category.hh>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace discovery::netdef {

namespace {

// Takes one run from the table's rows to the stored changes. OnApply hands copies of the rows, a
// device snapshot and the pacing to a detached CheckThread, whose calls OnCheckProgress turns into
// dialog updates. OnCheckDone then opens Preview, and the proposals chosen there go to
// ApplyNDChanges on the window's thread. m_progress is set from OnApply until the close call or
// OnDestroy, so it also marks a check as running.
constexpr const char* kTitle = "Apply Network Definition";
constexpr const char* kNoChange = "No item was changed.";

// One call of the worker, answered on the window's thread.
struct WorkerCall {
    WPARAM code = 0;
    // Either a plain number or the address of an object the worker owns, depending on the message
    // and code; an address holds only while the worker waits in CallView.
    LPARAM value = 0;
    std::promise<LRESULT> answer;
};

// Posts the call and blocks until the view's handler sets the answer. The call is shared by both
// sides, so the promise outlives whichever of them lets go first.
LRESULT CallView(HWND view, UINT message, WPARAM code, LPARAM value) {
    auto call = std::make_shared<WorkerCall>();
    call->code = code;
    call->value = value;
    std::future<LRESULT> answer = call->answer.get_future();
    // A message parameter cannot hold a shared_ptr, so a heap copy travels in it; Unpack frees
    // that copy, or the branch below does when posting fails.
    auto* carried = new std::shared_ptr<WorkerCall>(call);
    if (!::PostMessage(view, message, code, reinterpret_cast<LPARAM>(carried))) {
        delete carried;
        return 0; // the view has gone: the call has no effect
    }
    // A window destroyed after the post no longer handles the message, so waiting without a limit
    // could hang; every 50 ms the window is looked up again.
    while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (!::IsWindow(view))
            return 0;
    return answer.get();
}

// Takes the call out of a posted message; the caller answers it.
std::shared_ptr<WorkerCall> Unpack(LPARAM carried) {
    // Must run exactly once per posted message, since it deletes the holder.
    auto* holder = reinterpret_cast<std::shared_ptr<WorkerCall>*>(carried);
    std::shared_ptr<WorkerCall> call = std::move(*holder);
    delete holder;
    return call;
}

// The arguments are the thread's own copies, and the view is known here only by its handle, which
// can be tested after the window has gone.
void CheckThread(HWND view, std::vector<NDTableRow> rows, std::vector<NDCheckDevice> devices,
                 NDPacing pacing) {
    log4cpp::Category::getInstance("gui").info("network definition check begins");
    CallView(view, kMsgCheckProgress, kShow, 0);
    CallView(view, kMsgCheckProgress, kRange, static_cast<LPARAM>(devices.size()));
    NDCheckHooks hooks;
    hooks.cancelled = [view] { return CallView(view, kMsgCheckProgress, kCancelQuery, 0) != 0; };
    hooks.progress = [view](int number, const std::string& text) {
        CallView(view, kMsgCheckProgress, kPosition, number);
        // Passing the address of text works because CallView returns only after the view has used
        // it or has gone.
        CallView(view, kMsgCheckProgress, kText, reinterpret_cast<LPARAM>(&text));
    };
    hooks.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    hooks.parses = [](const std::string& configFile, const std::string&, int) {
        return ConfigFileParses(configFile);
    };
    std::vector<NDDeviceChange> proposals = CheckNDTable(rows, devices, pacing, hooks);
    // Closing comes before the result, so the progress dialog is gone and the controls are enabled
    // again when the preview opens.
    CallView(view, kMsgCheckProgress, kClose, 0);
    CallView(view, kMsgCheckDone, 0, reinterpret_cast<LPARAM>(&proposals));
    log4cpp::Category::getInstance("gui").info("network definition check ends");
}

} // namespace

// Copies what the check needs into plain values, so the worker does not read the topology through
// this list. Without an open topology the list is empty.
std::vector<NDCheckDevice> SnapshotNetworkDevices() {
    std::vector<NDCheckDevice> out;
    const std::shared_ptr<GlobalDevstock> topo = GetCurrentGlobalDevstockShared();
    if (!topo)
        return out;
    const std::unique_ptr<WorkspaceTopologyManager> manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    for (int main : DeviceType::GetMainTypesOfNetworkDevices())
        for (const TopoDevice& dev : topo->GetDevicesOfType(main)) {
            NDCheckDevice d;
            d.hostName = dev.getName();
            d.subType = dev.getSubType();
            std::error_code ec;
            if (manager)
                d.configFile = manager->ConfigFileOf(d.hostName).string();
            // Without a manager the path stays empty and the flag false; the error code keeps a
            // failing file lookup from throwing.
            d.hasConfigFile = manager && std::filesystem::is_regular_file(d.configFile, ec);
            KOMPlus::Instance()->GetDriverIDByHostName(d.hostName, d.driverId);
            for (const TopoInterface& iface : topo->GetInterfaces(d.hostName)) {
                if (!iface.ip.isNull())
                    d.addresses.push_back(iface.ip.unmaskedAddress().textForm());
                for (const IpLocation& more : iface.secondaryIps)
                    if (!more.isNull())
                        d.addresses.push_back(more.unmaskedAddress().textForm());
            }
            out.push_back(std::move(d));
        }
    return out;
}

void CNetworkDefinitionView::OnApply() {
    if (m_rows.empty() || m_progress)
        return;
    // The selected rows are checked, or the whole table when nothing is selected.
    std::vector<NDTableRow> rows;
    for (int row : SelectedRows())
        rows.push_back(m_rows[row]);
    if (rows.empty())
        rows = m_rows;
    NDPacing pacing;
    std::string error;
    if (!ReadNDPacing(pacing, error)) {
        Message(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!GetCurrentGlobalDevstockShared()) {
        Message("No workspace topology is open.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The dialog must exist before the thread starts, because OnCheckProgress ignores the show
    // call while m_progress is null.
    m_progress = new CNDTableProgressDlg;
    m_progress->Create(kProgressDialogId, this);
    // The snapshot is taken here, on the window's thread, before the worker starts.
    std::thread(CheckThread, GetSafeHwnd(), std::move(rows), SnapshotNetworkDevices(), pacing).detach();
}

LRESULT CNetworkDefinitionView::OnCheckProgress(WPARAM code, LPARAM carried) {
    const std::shared_ptr<WorkerCall> call = Unpack(carried);
    LRESULT result = 0;
    // After OnDestroy there is no dialog left, but a call still gets its answer of 0.
    if (m_progress) {
        switch (static_cast<int>(code)) {
        case kShow:
            m_progress->ShowWindow(SW_SHOW);
            m_progress->ShowExitButton(true);
            m_progress->SetText(kTitle);
            m_progress->CenterWindow(this);
            EnableControls(false);
            break;
        case kPosition:
            m_progress->SetPos(static_cast<double>(call->value));
            break;
        case kClose:
            m_progress->Close();
            m_progress->DestroyWindow();
            delete m_progress;
            // Setting this to null lets OnApply start another check.
            m_progress = nullptr;
            EnableControls(true);
            break;
        case kText:
            m_progress->SetText(reinterpret_cast<const std::string*>(call->value)->c_str());
            break;
        case kRange:
            m_progress->SetRange(static_cast<int>(call->value));
            break;
        case kCancelQuery:
            result = m_progress->IsCancelled() ? 1 : 0;
            break;
        default:
            break;
        }
    }
    // Each code, unknown ones included, must end here: the worker waits for this answer as long as
    // the window exists.
    call->answer.set_value(result);
    return result;
}

LRESULT CNetworkDefinitionView::OnCheckDone(WPARAM, LPARAM carried) {
    const std::shared_ptr<WorkerCall> call = Unpack(carried);
    const auto* proposals = reinterpret_cast<const std::vector<NDDeviceChange>*>(call->value);
    // The conditional yields a copy of the worker's list, so the preview keeps its data even if
    // the worker gives up waiting while the dialog is open.
    Preview(proposals ? *proposals : std::vector<NDDeviceChange>{});
    // Answered only after the preview and any applying are done, so the worker's closing log entry
    // comes after them too.
    call->answer.set_value(0);
    return 0;
}

void CNetworkDefinitionView::Preview(const std::vector<NDDeviceChange>& proposals) {
    if (proposals.empty()) {
        Message(kNoChange, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<NDDeviceChange> chosen;
    CNDPreviewDlg dlg(this, proposals, chosen);
    m_openDialog = &dlg;
    // Kept in a local because the modal loop can destroy the view; after that, members must not be
    // touched.
    const HWND self = GetSafeHwnd();
    const INT_PTR answer = dlg.DoModal();
    if (!::IsWindow(self))
        return; // the window closed meanwhile and took the view with it
    m_openDialog = nullptr;
    if (answer == IDOK && !chosen.empty())
        ApplyNDChanges(chosen, this);
}

void CNetworkDefinitionView::OnDestroy() {
    if (m_progress) {
        m_progress->DestroyWindow();
        delete m_progress;
        m_progress = nullptr;
    }
    CView::OnDestroy();
}

// Applies the changes one by one and carries on after a failure, collecting the error lines for
// one message at the end. What was stored before a failure stays stored.
void ApplyNDChanges(const std::vector<NDDeviceChange>& changes, CWnd* parent) {
    const std::unique_ptr<WorkspaceTopologyManager> manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    CBaseline* baseline = CBaseline::Instance();
    if (!manager || !baseline)
        return;
    CNDTableProgressDlg progress;
    progress.Create(kProgressDialogId, parent);
    progress.SetWindowText(kTitle);
    progress.ShowExitButton(false);
    progress.ShowWindow(SW_SHOW);
    CWaitCursor wait;
    progress.SetText(kTitle);
    progress.SetRange(static_cast<int>(changes.size()));
    std::string errors;
    int position = 0;
    for (const NDDeviceChange& change : changes) {
        progress.SetPos(++position);
        progress.SetText(("Applying " + change.hostName + "'s driver ID or device type...").c_str());
        std::string error;
        bool ok = true;
        // Only what differs is written: with type 2 to 2 and driver 5 to 9, the type step is
        // skipped and driver 9 is stored.
        if (change.newType != change.currentType) {
            DeviceTypeChange record;
            record.hostName = change.hostName;
            record.deviceType = change.newType;
            ok = manager->ChangeDeviceType(record, error);
        }
        // A failed type change skips the driver of the same device, so its reason is the one
        // reported.
        if (ok && change.newDriver != change.currentDriver) {
            DeviceSetting setting;
            // The stored setting is read first so that its other values survive the write; a
            // device without one starts from the defaults with its host name.
            if (!KOMPlus::Instance()->GetDeviceSetting(change.hostName, setting))
                setting.hostName = change.hostName;
            setting.driverId = change.newDriver;
            ok = KOMPlus::Instance()->SetDeviceSetting(setting);
            if (!ok)
                error = "The device's settings cannot be stored.";
        }
        if (!ok) {
            const std::string line =
                "Failed to change " + change.hostName + "'s driver or device type. " + error;
            errors += line + "\n";
            progress.SetText(line.c_str());
        }
    }
    progress.SetText("Begin rebuilding topology...");
    // One rebuild serves the whole batch and also runs when some devices failed, since others may
    // have changed.
    baseline->GetNetwork()->Rebuild(true);
    progress.SetText("Applying Network Definition completed.");
    progress.SetPos(100);
    progress.DestroyWindow();
    if (!errors.empty())
        AfxMessageBox(errors.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace discovery::netdef
