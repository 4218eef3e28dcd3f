// The progress window over a long change of the settings store, and its worker.
#include "discovery/CStoreProgressDlg.h"

#include "dataport/KOMPlus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace discovery {

int CStoreProgressDlg::RecountSeconds(std::size_t devices) {
    return static_cast<int>(static_cast<double>(devices) / 18000.0 * 60.0);
}

CStoreProgressDlg::CStoreProgressDlg(CWnd* parent, std::string caption, int seconds,
                                     std::function<bool()> work)
    : CDialog(0, parent), m_caption(std::move(caption)), m_seconds(seconds > 0 ? seconds : 1),
      m_work(std::move(work)) {}

CStoreProgressDlg::~CStoreProgressDlg() {
    m_stop = true;
    JoinWorker();
}

void CStoreProgressDlg::BuildLayout() {
    SetWindowText(m_caption.c_str());
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    m_text.Create("Please wait...", child, none, this);
    outer->addWidget(m_text.GetWidget());
    m_bar.Create(child, none, this, kBarId);
    outer->addWidget(m_bar.GetWidget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel.Create("Cancel", child | WS_TABSTOP, none, this, IDCANCEL);
    buttons->addWidget(m_cancel.GetWidget());
    outer->addLayout(buttons);
    SetDialogSize(380, 120);
}

BOOL CStoreProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bar.SetRange32(0, m_seconds * 1000 / kTickMs);
    m_bar.SetPos(0);
    m_worker = std::thread([this] {
        KOMPlus& store = *KOMPlus::Instance();
        // One write: a cancel seen after the work rolls all of it back.
        m_ok = store.SaveTogether([&] { return m_work && m_work() && !m_stop; });
        m_done = true;
    });
    SetTimer(kTimer, kTickMs);
    return TRUE;
}

void CStoreProgressDlg::OnCancel() {
    m_stop = true;
    m_cancel.EnableWindow(FALSE);
    m_text.SetWindowText("Stopping...");
    // The window ends when the worker has returned (see WindowProc).
}

LRESULT CStoreProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimer) {
        // The bar walks through the estimate and waits short of its end.
        int lower = 0, upper = 0;
        m_bar.GetRange(lower, upper);
        m_bar.SetPos(std::min(++m_ticks, upper - 1));
        if (m_done) {
            KillTimer(kTimer);
            JoinWorker();
            m_stored = m_ok;
            EndDialog(m_stop ? IDCANCEL : IDOK);
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CStoreProgressDlg::JoinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace discovery
