// The progress dialog of a table window's long job; a timer notices the
// end of the job.
#include "tablekit/CTableTaskDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace devicedata {

IMPLEMENT_DYNAMIC(CTableTaskDlg, CDialog)

namespace {
constexpr UINT_PTR kTimer = 1;
constexpr UINT kBarId = 1001;
} // namespace

CTableTaskDlg::CTableTaskDlg(const std::string& title, Job job, CWnd* parent)
    : CDialog(0, parent), m_title(title), m_job(std::move(job)) {}

CTableTaskDlg::~CTableTaskDlg() {
    m_stop = true;
    Join();
}

void CTableTaskDlg::BuildLayout() {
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

BOOL CTableTaskDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bar.SetRange32(0, 0); // busy: how long the job takes is not known
    m_worker = std::thread([this] {
        if (m_job)
            m_job(m_stop);
        m_done = true;
    });
    SetTimer(kTimer, 50);
    return TRUE;
}

void CTableTaskDlg::OnCancel() {
    m_stop = true;
    m_cancelled = true;
    Join();
    KillTimer(kTimer);
    EndDialog(IDCANCEL);
}

LRESULT CTableTaskDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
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

void CTableTaskDlg::Join() {
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace devicedata
