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
    : CWorkerProgressDlg(parent, kTickMs), m_caption(std::move(caption)),
      m_seconds(seconds > 0 ? seconds : 1), m_work(std::move(work)) {}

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
    CWorkerProgressDlg::OnInitDialog();
    m_bar.SetRange32(0, m_seconds * 1000 / kTickMs);
    m_bar.SetPos(0);
    return TRUE;
}

void CStoreProgressDlg::RunWork(const std::atomic<bool>& stop) {
    KOMPlus& store = *KOMPlus::Instance();
    // One write: a cancel seen after the work rolls all of it back.
    m_ok = store.SaveTogether([&] { return m_work && m_work() && !stop; });
}

void CStoreProgressDlg::OnCancel() {
    RequestStop();
    m_cancel.EnableWindow(FALSE);
    m_text.SetWindowText("Stopping...");
}

void CStoreProgressDlg::OnTick() {
    // The bar walks through the estimate and waits short of its end.
    int lower = 0, upper = 0;
    m_bar.GetRange(lower, upper);
    m_bar.SetPos(std::min(++m_ticks, upper - 1));
}

} // namespace discovery
