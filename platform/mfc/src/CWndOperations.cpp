// What a window does to its widget: drops, visibility, text, geometry,
// painting, focus, its parents, its dialog items, timers and message boxes.
#include "mfc/CWnd.h"

#include "CWndShared.h"

#include "mfc/CFrameWnd.h"
#include "win32/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

using namespace cwnd_detail;

// Both settings are needed. setAcceptDrops makes Qt deliver drag events to the widget at all, and
// the property is what the event filter checks before it turns a drop into WM_DROPFILES.
void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (QWidget* w = GetWidget()) {
        w->setProperty(kAcceptFilesProperty, bAccept != FALSE);
        w->setAcceptDrops(bAccept != FALSE);
    }
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!widget_)
        return FALSE;
    // The result is the earlier visibility, not success, so it is read before the switch changes
    // it. Qt also reports a widget as not visible while one of its parents is hidden.
    BOOL wasVisible = widget_->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        widget_->hide();
        break;
    case SW_SHOWMAXIMIZED:
        widget_->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        widget_->showMinimized();
        break;
    case SW_RESTORE:
        widget_->showNormal();
        break;
    default:
        widget_->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return widget_ && widget_->isVisible();
}

// Returns whether the window was disabled before the call, as Windows does, so a caller can
// restore the former state.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!widget_)
        return FALSE;
    BOOL wasDisabled = !widget_->isEnabled();
    widget_->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return widget_ && widget_->isEnabled();
}

// The widget's class decides where the text goes, and a widget of no listed class gets it as its
// window title. The bytes are read as UTF-8 and null counts as empty. A combo box that is not
// editable matches whole items regardless of case; text that matches none sets index -1, which
// clears the selection.
void CWnd::SetWindowText(LPCTSTR lpszString) {
    if (!widget_)
        return;
    QString text = QString::fromUtf8(lpszString ? lpszString : "");
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(widget_))
        p->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(widget_))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(widget_))
        g->setTitle(text);
    else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        // A drop-down list has no free text: the text selects its item.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
    } else
        widget_->setWindowTitle(text);
}

void CWnd::GetWindowText(CString& rString) const {
    rString = GetWindowText();
}

// Tests the same classes as SetWindowText, so text is read back from where it was put. A control
// class added to one must be added to the other.
CString CWnd::GetWindowText() const {
    if (!widget_)
        return CString();
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return CString(e->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(widget_))
        return CString(p->toPlainText());
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        return CString(b->text());
    if (auto* l = qobject_cast<QLabel*>(widget_))
        return CString(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(widget_))
        return CString(g->title());
    if (auto* c = qobject_cast<QComboBox*>(widget_))
        return CString(c->currentText());
    return CString(widget_->windowTitle());
}

int CWnd::GetWindowTextLength() const {
    return GetWindowText().GetLength();
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    QWidget* w = GetPaintWidget();
    *lpRect = w ? CRect(0, 0, w->width(), w->height()) : CRect();
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    if (!widget_) {
        *lpRect = CRect();
        return;
    }
    // Right and bottom lie one past the last pixel: a 200 by 80 widget at screen position 100,50
    // gives 100,50,300,130.
    QPoint tl = widget_->mapToGlobal(QPoint(0, 0));
    *lpRect = CRect(tl.x(), tl.y(), tl.x() + widget_->width(), tl.y() + widget_->height());
}

// Client coordinates start at the paint widget's corner, the same origin the event filter uses for
// mouse messages. Without a paint widget the point stays as it was.
void CWnd::ClientToScreen(LPPOINT p) const {
    if (QWidget* w = GetPaintWidget()) {
        QPoint g = w->mapToGlobal(QPoint(p->x, p->y));
        *p = POINT{g.x(), g.y()};
    }
}

void CWnd::ScreenToClient(LPPOINT p) const {
    if (QWidget* w = GetPaintWidget()) {
        QPoint l = w->mapFromGlobal(QPoint(p->x, p->y));
        *p = POINT{l.x(), l.y()};
    }
}

void CWnd::ClientToScreen(LPRECT r) const {
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *r = CRect(tl.x, tl.y, br.x, br.y);
}

void CWnd::ScreenToClient(LPRECT r) const {
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *r = CRect(tl.x, tl.y, br.x, br.y);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL) {
    if (widget_)
        widget_->setGeometry(x, y, nWidth, nHeight);
}

// Turns edges into a size: 10,20,110,70 becomes position 10,20 with width 100 and height 50.
void CWnd::MoveWindow(LPCRECT r, BOOL b) {
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, b);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    if (!widget_)
        return FALSE;
    // Flags are tested one by one and the NO bits suppress a step. For example 0x0041 keeps the
    // size, moves the widget to x,y and then shows it. If both show and hide are set, hide comes
    // last and wins.
    constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_SHOWWINDOW = 0x0040, SWP_HIDEWINDOW = 0x0080;
    if (!(nFlags & SWP_NOMOVE))
        widget_->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        widget_->resize(cx, cy);
    if (nFlags & SWP_SHOWWINDOW)
        widget_->show();
    if (nFlags & SWP_HIDEWINDOW)
        widget_->hide();
    return TRUE;
}

void CWnd::Invalidate(BOOL) {
    if (QWidget* w = GetPaintWidget())
        w->update();
}

// A null rectangle means the whole client area. update only schedules painting, so several calls
// before the next paint are merged into one.
void CWnd::InvalidateRect(LPCRECT r, BOOL) {
    QWidget* w = GetPaintWidget();
    if (w == nullptr)
        return;
    if (r == nullptr)
        w->update();
    else
        w->update(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CWnd::UpdateWindow() {
    // repaint paints before it returns, unlike the update used by Invalidate, which waits for the
    // event loop.
    if (QWidget* w = GetPaintWidget())
        w->repaint();
}

CWnd* CWnd::SetFocus() {
    // Must be read before setFocus, which changes the answer.
    CWnd* old = GetFocus();
    if (widget_)
        widget_->setFocus();
    return old;
}

CWnd* CWnd::GetFocus() {
    return FromWidget(QApplication::focusWidget(), true);
}

CWnd* CWnd::GetParent() const {
    if (!widget_)
        return nullptr;
    return FromWidget(widget_->parentWidget(), true);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The walk starts at the parent, so a frame never gets itself as the result. GetTopLevelFrame
    // relies on this for its loop to move outwards and end.
    for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent()) {
        if (auto* f = dynamic_cast<CFrameWnd*>(w))
            return f;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    // A frame with no frame above it is its own top level. Each frame found further out replaces
    // this start value, and the result is null if there is none at all.
    CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
    for (CFrameWnd* f = GetParentFrame(); f != nullptr; f = f->GetParentFrame())
        top = f;
    return top;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    // Counts descendants at any depth, but not the window itself, nor widgets in a separate
    // top-level window such as an owned dialog.
    return pWnd && widget_ && pWnd->widget_ && widget_->isAncestorOf(pWnd->widget_);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    DWORD old = style_;
    // Bits are removed first and then added, so a bit given in both ends up set.
    style_ = (style_ & ~dwRemove) | dwAdd;
    // The exclusive or leaves just the bits that changed, so the widget is touched only when
    // WS_VISIBLE really flipped.
    if (widget_ && ((old ^ style_) & WS_VISIBLE))
        widget_->setVisible(style_ & WS_VISIBLE);
    return old != style_;
}

int CWnd::SetDlgCtrlID(int nID) {
    int old = static_cast<int>(nID_);
    nID_ = static_cast<UINT>(nID);
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!widget_)
        return nullptr;
    // The search is recursive, so controls nested in group boxes or panels are found too. With
    // duplicate IDs the first match is returned.
    for (QWidget* child : widget_->findChildren<QWidget*>()) {
        CWnd* c = FromWidget(child);
        // A window may own inner widgets that also lead back to it. Only the one that is its main
        // widget counts, and this window's own inner widgets are skipped.
        if (c != nullptr && c != this && c->GetWidget() == child && c->GetDlgCtrlID() == nID)
            return c;
    }
    return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (CWnd* c = GetDlgItem(nID))
        c->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    CWnd* c = GetDlgItem(nID);
    rString = c ? c->GetWindowText() : CString();
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString s;
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    if (bSigned)
        s.Format("%d", static_cast<int>(nValue));
    else
        s.Format("%u", nValue);
    SetDlgItemText(nID, s);
}

// Empty text, stray characters and values out of range all give 0, so only lpTrans tells a failure
// from a real zero. "-5" converts when bSigned is set and fails otherwise.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString s;
    GetDlgItemText(nID, s);
    s.Trim();
    bool ok = false;
    UINT v = bSigned ? static_cast<UINT>(s.ToQString().toInt(&ok)) : s.ToQString().toUInt(&ok);
    if (lpTrans)
        *lpTrans = ok;
    return ok ? v : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (CWnd* c = GetDlgItem(nIDButton)) {
        if (auto* b = qobject_cast<QAbstractButton*>(c->GetWidget()))
            b->setChecked(nCheck != 0);
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    if (CWnd* c = GetDlgItem(nIDButton)) {
        if (auto* b = qobject_cast<QAbstractButton*>(c->GetWidget()))
            return b->isChecked() ? 1 : 0;
    }
    return 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Both ends of the range are included. In an exclusive group Qt refuses to uncheck the checked
    // button, so clearing an earlier one may do nothing until the loop checks the wanted button,
    // which then clears the old one.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

// Returns the lowest checked ID, or 0 when none in the range is checked or exists.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

BOOL CWnd::IsIconic() const {
    return widget_ && widget_->isMinimized();
}
BOOL CWnd::IsZoomed() const {
    return widget_ && widget_->isMaximized();
}

void CWnd::BringWindowToTop() {
    if (widget_) {
        widget_->raise();
        widget_->activateWindow();
    }
}

void CWnd::SetRedraw(BOOL bRedraw) {
    // Turning updates back on makes Qt schedule a repaint itself, so changes made meanwhile become
    // visible.
    if (widget_)
        widget_->setUpdatesEnabled(bRedraw != FALSE);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    if (!widget_)
        return;
    // The alternate owner goes before the parent. With neither, the window is centred in the
    // screen's available area.
    QWidget* ref = pAlternateOwner && pAlternateOwner->widget_ ? pAlternateOwner->widget_.data()
                                                               : widget_->parentWidget();
    QRect area = ref ? QRect(ref->mapToGlobal(QPoint(0, 0)), ref->size())
                     : (widget_->screen() ? widget_->screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    // The frame is included so that a title bar counts towards the centring. Only the size matters
    // here, as moveCenter replaces the position: 200 by 100 in an area of 1000 by 800 at 0,0 lands
    // at 400,350.
    QRect g = widget_->frameGeometry();
    g.moveCenter(area.center());
    // The computed position is in screen coordinates, which move expects for a top-level window. A
    // child is placed relative to its parent, so the point is converted first.
    widget_->move(widget_->isWindow() ? g.topLeft() : widget_->parentWidget()->mapFromGlobal(g.topLeft()));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    // The leading :: picks the global function; the plain name would find this member instead.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
