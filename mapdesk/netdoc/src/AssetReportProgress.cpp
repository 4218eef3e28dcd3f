// The worker's progress dialog: a bar that follows the worker's steps and a
// Cancel button.
#include "netdoc/AssetReportProgress.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace netdoc {

CThreadProgressDlg::CThreadProgressDlg(CWnd* parent) : CDialog(0, parent) {}

CThreadProgressDlg::~CThreadProgressDlg() {
    m_stop = true;
    JoinWorker();
}

void CThreadProgressDlg::BuildLayout() {
    SetWindowText(m_caption.c_str());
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
    CDialog::OnInitDialog();
    m_bar.SetRange32(0, m_range > 0 ? m_range : 1);
    m_bar.SetPos(0);
    m_stop = false;
    m_done = false;
    m_cancelled = false;
    if (m_proc) {
        m_worker = std::thread([this] {
            m_proc(m_context);
            m_done = true;
        });
    } else {
        m_done = true;
    }
    SetTimer(kTimer, 50);
    return TRUE;
}

void CThreadProgressDlg::OnCancel() {
    m_stop = true;
    m_cancelled = true;
    JoinWorker();
    KillTimer(kTimer);
    EndDialog(IDCANCEL);
}

LRESULT CThreadProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimer) {
        m_bar.SetPos(m_steps.load());
        if (m_done) {
            KillTimer(kTimer);
            JoinWorker();
            if (!m_cancelled)
                EndDialog(IDOK);
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CThreadProgressDlg::JoinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace netdoc
