// Status bar panes as labels in a QStatusBar; ID_SEPARATOR is the wide
// message pane that stretches.
#include "xtp/StatusBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

BOOL CXTPStatusBar::Create(CFrameWnd* pParentWnd) {
    QMainWindow* mw = pParentWnd ? pParentWnd->GetMainWindowWidget() : nullptr;
    if (mw == nullptr)
        return FALSE;
    bar_ = mw->statusBar();
    return TRUE;
}

BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (bar_ == nullptr)
        return FALSE;
    for (Pane& p : panes_)
        delete p.label;
    panes_.clear();
    for (int i = 0; i < nIDCount; ++i)
        AddIndicator(lpIDArray[i]);
    return TRUE;
}

BOOL CXTPStatusBar::AddIndicator(UINT nID, int nIndex) {
    if (bar_ == nullptr)
        return FALSE;
    auto* label = new QLabel(bar_);
    label->setObjectName(QString("Pane%1").arg(nID));
    CString text;
    if (nID != ID_SEPARATOR && AfxLoadString(nID, text))
        label->setText(text.ToQString());
    int at = nIndex < 0 || nIndex > GetCount() ? GetCount() : nIndex;
    // Qt places permanent widgets in insertion order; rebuild after an insert.
    panes_.insert(panes_.begin() + at, Pane{nID, label});
    for (Pane& p : panes_)
        bar_->removeWidget(p.label);
    for (Pane& p : panes_) {
        if (p.id == ID_SEPARATOR)
            bar_->addWidget(p.label, 1);
        else
            bar_->addPermanentWidget(p.label);
        p.label->show();
    }
    return TRUE;
}

int CXTPStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CXTPStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? panes_[static_cast<size_t>(nIndex)].id : 0;
}

BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    panes_[static_cast<size_t>(nIndex)].label->setText(QString::fromUtf8(lpszNewText ? lpszNewText : ""));
    return TRUE;
}

CString CXTPStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? CString(panes_[static_cast<size_t>(nIndex)].label->text())
                                              : CString();
}

BOOL CXTPStatusBar::SetPaneWidth(int nIndex, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    panes_[static_cast<size_t>(nIndex)].label->setFixedWidth(cxWidth);
    return TRUE;
}

int CXTPStatusBar::GetPaneWidth(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? panes_[static_cast<size_t>(nIndex)].label->width() : 0;
}

BOOL CXTPStatusBar::SetTipText(int nIndex, LPCTSTR lpszTipText) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    panes_[static_cast<size_t>(nIndex)].label->setToolTip(QString::fromUtf8(lpszTipText ? lpszTipText : ""));
    return TRUE;
}

QLabel* CXTPStatusBar::GetPaneWidget(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? panes_[static_cast<size_t>(nIndex)].label : nullptr;
}
