// The progress dialog of a table window's long job (an online update, an
// import): the job runs on a worker while the dialog shows a busy bar and
// Cancel, and its own loop keeps the program answering.
#pragma once

#include "mfc/AfxCtrls.h"
#include "widgetry/CWorkerProgressDlg.h"

#include <atomic>
#include <functional>
#include <string>

namespace devicedata {

// Ends by itself when the job is done; Enter does not end it. Cancel sets
// the job's stop flag and waits for the job to return, so nothing of the
// job outlives the dialog.
class CTableTaskDlg : public widgetry::CWorkerProgressDlg {
    DECLARE_DYNAMIC(CTableTaskDlg)
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;
    CTableTaskDlg(const std::string& title, Job job, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    void BuildLayout() override;
    void RunWork(const std::atomic<bool>& stop) override;

private:
    std::string m_title;
    Job m_job;
    CProgressCtrl m_bar;
    CButton m_cancelButton;
};

} // namespace devicedata
