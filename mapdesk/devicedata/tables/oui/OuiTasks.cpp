#include "OuiTasks.h"

#include "devicedata/DeviceDataService.h"
#include "devicedata/OuiIds.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <fstream>
#include <memory>
#include <sstream>

namespace devicedata::oui {

IMPLEMENT_DYNAMIC(COuiTaskDlg, CDialog)

namespace {
constexpr UINT_PTR kTimer = 1;
constexpr UINT kBarId = 1001;
} // namespace

COuiTaskDlg::COuiTaskDlg(const std::string& title, Job job, CWnd* parent)
    : CDialog(0, parent), m_title(title), m_job(std::move(job)) {}

COuiTaskDlg::~COuiTaskDlg() {
    m_stop = true;
    Join();
}

void COuiTaskDlg::BuildLayout() {
    SetWindowText(m_title.c_str());
    const RECT none{0, 0, 0, 0};
    auto* outer = new QVBoxLayout(GetWidget());
    m_bar.Create(WS_CHILD | WS_VISIBLE, none, this, kBarId);
    outer->addWidget(m_bar.GetWidget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, IDCANCEL);
    buttons->addWidget(m_cancelButton.GetWidget());
    outer->addLayout(buttons);
    SetDialogSize(380, 100);
}

BOOL COuiTaskDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bar.SetRange32(0, 0); // busy: the job's length is not known
    m_worker = std::thread([this] {
        if (m_job)
            m_job(m_stop);
        m_done = true;
    });
    SetTimer(kTimer, 50);
    return TRUE;
}

void COuiTaskDlg::OnCancel() {
    m_stop = true;
    m_cancelled = true;
    Join();
    KillTimer(kTimer);
    EndDialog(IDCANCEL);
}

LRESULT COuiTaskDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimer) {
        if (m_done) {
            KillTimer(kTimer);
            Join();
            if (!m_cancelled)
                EndDialog(IDOK);
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void COuiTaskDlg::Join() {
    if (m_worker.joinable())
        m_worker.join();
}

TaskResult FetchOuiList(const std::atomic<bool>& stop, bool plainHttpConfirmed) {
    TaskResult out;
    const ServiceReply reply = FetchDeviceData(kServiceType, &stop, plainHttpConfirmed);
    if (!reply.ok) {
        out.error = reply.error;
        return out;
    }
    out.parsed = ParseServiceReply(reply.body);
    out.ok = out.parsed.ok;
    out.error = out.parsed.error;
    return out;
}

TaskResult ReadOuiFile(const std::string& path) {
    TaskResult out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "the file " + path + " cannot be read.";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        out.error = "the file " + path + " cannot be read.";
        return out;
    }
    out.parsed = ParseImportFile(text.str());
    out.ok = out.parsed.ok;
    out.error = out.parsed.error;
    return out;
}

TaskResult RunOuiTask(const std::string& title, std::function<TaskResult(const std::atomic<bool>&)> job,
                      CWnd* parent) {
    auto result = std::make_shared<TaskResult>();
    COuiTaskDlg dlg(
        title, [job, result](const std::atomic<bool>& stop) { *result = job(stop); }, parent);
    dlg.DoModal();
    if (dlg.WasCancelled()) {
        TaskResult cancelled;
        cancelled.cancelled = true;
        cancelled.error = "it was cancelled.";
        return cancelled;
    }
    return *result;
}

} // namespace devicedata::oui
