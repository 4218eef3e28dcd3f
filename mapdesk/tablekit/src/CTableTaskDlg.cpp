// The progress dialog of a table window's long job.
#include "tablekit/CTableTaskDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace devicedata {

IMPLEMENT_DYNAMIC(CTableTaskDlg, CDialog)

namespace {
constexpr int kTickMs = 50;
constexpr UINT kBarId = 1001;
} // namespace

// The title and the job are only stored here; BuildLayout and RunWork use them later.
CTableTaskDlg::CTableTaskDlg(const std::string& title, Job job, CWnd* parent)
    : CWorkerProgressDlg(parent, kTickMs), m_title(title), m_job(std::move(job)) {}

void CTableTaskDlg::BuildLayout() {
    SetWindowText(m_title.c_str());
    // The controls are created with an empty rectangle because the Qt layouts give them their
    // place and size.
    const RECT none{0, 0, 0, 0};
    auto* outer = new QVBoxLayout(GetWidget());
    m_bar.Create(WS_CHILD | WS_VISIBLE, none, this, kBarId);
    outer->addWidget(m_bar.GetWidget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The button carries IDCANCEL, so this class needs no handler of its own for it.
    m_cancelButton.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, IDCANCEL);
    buttons->addWidget(m_cancelButton.GetWidget());
    outer->addLayout(buttons);
    SetDialogSize(380, 100);
}

BOOL CTableTaskDlg::OnInitDialog() {
    CWorkerProgressDlg::OnInitDialog();
    m_bar.SetRange32(0, 0); // busy: how long the job takes is not known
    return TRUE;
}

// An empty job counts as done at once, since calling an empty std::function would throw. A running
// job gets the flag by reference and has to look at it itself, otherwise Cancel waits until the
// job ends on its own.
void CTableTaskDlg::RunWork(const std::atomic<bool>& stop) {
    if (m_job)
        m_job(stop);
}

} // namespace devicedata
