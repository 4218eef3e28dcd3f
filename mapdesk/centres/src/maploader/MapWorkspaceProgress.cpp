// The progress of a map workspace's work: the driver that turns positions
// of one or two phases into a percent, and the window that shows it.
#include "centres/MapWorkspaceLoader.h"

#include "mfc/CWnd.h"

#include <QProgressDialog>

#include <algorithm>
#include <cstdlib>
#include <ctime>

CDlgProgressEx::CDlgProgressEx(CWnd* parent)
    : m_dialog(std::make_unique<QProgressDialog>(parent ? parent->GetWidget() : nullptr)) {
    m_dialog->setCancelButton(nullptr);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setRange(0, 100);
}

CDlgProgressEx::~CDlgProgressEx() = default;

void CDlgProgressEx::SetRange(int upper) {
    m_dialog->setRange(0, upper);
}

void CDlgProgressEx::SetPos(int percent) {
    m_pos = percent;
    // QProgressDialog shows itself once the work has lasted its minimum
    // duration, so a quick open never shows a window.
    m_dialog->setValue(std::clamp(percent, m_dialog->minimum(), m_dialog->maximum()));
}

CProgressInfoEx::CProgressInfoEx() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

CProgressInfoEx::~CProgressInfoEx() {
    if (m_pDlg == m_ownDlg.get())
        m_pDlg = nullptr;
}

void CProgressInfoEx::CreateOwnDialog(CWnd* parent) {
    m_ownDlg = std::make_unique<CDlgProgressEx>(parent);
    m_pDlg = m_ownDlg.get();
}

int CProgressInfoEx::ReportPosition(int64_t pos) {
    if (pos == -1) {
        m_nRandomPos += std::rand() % 8;
        pos = m_nRandomPos;
    }
    int64_t percent = 0;
    if (!m_bTwoPhase) {
        percent = m_nTotalPhase1 > 0 ? pos * 100 / m_nTotalPhase1 : 100;
    } else if (!m_bSecondPhase) {
        percent = m_nTotalPhase1 > 0 ? pos * 70 / m_nTotalPhase1 : 70;
    } else if (m_nTotalPhase2 > 0) {
        percent = 70 + std::min(pos, m_nTotalPhase2) * 30 / m_nTotalPhase2;
    } else {
        percent = 100;
    }
    if (m_pDlg)
        m_pDlg->SetPos(static_cast<int>(percent));
    return static_cast<int>(percent);
}
