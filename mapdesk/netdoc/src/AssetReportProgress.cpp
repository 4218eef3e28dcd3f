// The worker's progress dialog: a bar that follows the worker's steps and a
// Cancel button.
#include "netdoc/AssetReportProgress.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace netdoc {

namespace {
constexpr int kTickMs = 50;
} // namespace

CThreadProgressDlg::CThreadProgressDlg(CWnd* parent) : CWorkerProgressDlg(parent, kTickMs) {}

void CThreadProgressDlg::BuildLayout() {
    SetWindowText(m_caption.c_str());
    // The controls are created with an empty rectangle because the layouts give them their size
    // and place.
    const RECT none{0, 0, 0, 0};
    auto* outer = new QVBoxLayout(GetWidget());
    m_bar.Create(WS_CHILD | WS_VISIBLE, none, this, kProgressId);
    outer->addWidget(m_bar.GetWidget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, IDCANCEL);
    buttons->addWidget(m_cancel.GetWidget());
    outer->addLayout(buttons);
    SetDialogSize(380, 100);
}

BOOL CThreadProgressDlg::OnInitDialog() {
    CWorkerProgressDlg::OnInitDialog();
    // The upper end is at least 1, so a report over no devices still has a valid range. The range
    // is read here, so the steps must be added before the dialog is shown.
    m_bar.SetRange32(0, m_range > 0 ? m_range : 1);
    m_bar.SetPos(0);
    return TRUE;
}

// The flag handed in is not used: a procedure that can be stopped gets the flag through its own
// context, as the asset report does.
void CThreadProgressDlg::RunWork(const std::atomic<bool>&) {
    if (m_proc)
        m_proc(m_context);
}

void CThreadProgressDlg::OnTick() {
    // The bar follows the counter on the dialog's tick, so the worker has no need to touch the
    // control.
    m_bar.SetPos(m_steps.load());
}

} // namespace netdoc
