// The worker's start, poll, stop and join of a modal progress dialog.
#include "widgetry/CWorkerProgressDlg.h"

namespace widgetry {

CWorkerProgressDlg::CWorkerProgressDlg(CWnd* parent, int tickMs) : CDialog(0, parent), m_tickMs(tickMs) {}

CWorkerProgressDlg::~CWorkerProgressDlg() {
    m_stop = true;
    Join();
}

INT_PTR CWorkerProgressDlg::DoModal() {
    const INT_PTR result = CDialog::DoModal();
    // Ended some other way than by its own timer or Cancel: stop the work
    // while the derived dialog still lives.
    if (m_worker.joinable()) {
        m_stop = true;
        Join();
    }
    return result;
}

BOOL CWorkerProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_stop = false;
    m_done = false;
    m_ended = false;
    m_worker = std::thread([this] {
        RunWork(m_stop);
        m_done = true;
    });
    SetTimer(kWorkerTimer, m_tickMs);
    return TRUE;
}

void CWorkerProgressDlg::OnCancel() {
    m_stop = true;
    Finish();
}

LRESULT CWorkerProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kWorkerTimer) {
        if (!m_ended) {
            OnTick();
            if (m_done)
                Finish();
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CWorkerProgressDlg::Finish() {
    KillTimer(kWorkerTimer);
    Join();
    if (m_ended)
        return;
    m_ended = true;
    EndDialog(m_stop ? IDCANCEL : IDOK);
}

void CWorkerProgressDlg::Join() {
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace widgetry
