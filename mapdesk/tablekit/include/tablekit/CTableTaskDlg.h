// The progress dialog of a table window's long job (an online update, an
// import): the job runs on a worker while the dialog shows a busy bar and
// Cancel, and its own loop keeps the program answering.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace devicedata {

// Ends by itself when the job is done; Enter does not end it. Cancel sets
// the job's stop flag and waits for the job to return, so nothing of the
// job outlives the dialog.
class CTableTaskDlg : public CDialog {
    DECLARE_DYNAMIC(CTableTaskDlg)
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;
    CTableTaskDlg(const std::string& title, Job job, CWnd* parent);
    ~CTableTaskDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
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

} // namespace devicedata
