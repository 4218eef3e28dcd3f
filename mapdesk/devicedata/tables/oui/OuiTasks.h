// The OUI table's two long jobs, each on a worker thread under a progress
// dialog with Cancel: fetching the update service's list and reading an
// import file. The worker only fetches and reads; what it found is checked
// and stored by the window's thread once the dialog has ended, so the store
// is never used from two threads and nothing is stored after a failure or
// a cancel.
#pragma once

#include "OuiRules.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace devicedata::oui {

// Runs a job on a worker while it shows; ends by itself when the job is
// done. Cancel sets the job's stop flag and waits for the job to return.
class COuiTaskDlg : public CDialog {
    DECLARE_DYNAMIC(COuiTaskDlg)
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;
    COuiTaskDlg(const std::string& title, Job job, CWnd* parent);
    ~COuiTaskDlg() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    bool WasCancelled() const { return m_cancelled; }

protected:
    void BuildLayout() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Join();
    std::string m_title;
    Job m_job;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    bool m_cancelled = false;
    CProgressCtrl m_bar;
    CButton m_cancelButton;
};

// What a job hands back to the window.
struct TaskResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;
    ParsedOuis parsed;
};

// Fetches the service's OUI list and reads it (on the worker).
TaskResult FetchOuiList(const std::atomic<bool>& stop, bool plainHttpConfirmed);
// Reads an import file (on the worker).
TaskResult ReadOuiFile(const std::string& path);

// Runs a job under the progress dialog; the result once it has ended.
TaskResult RunOuiTask(const std::string& title, std::function<TaskResult(const std::atomic<bool>&)> job,
                      CWnd* parent);

} // namespace devicedata::oui
