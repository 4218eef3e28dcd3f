// The combo and list boxes (the common controls: see AfxCtrls.cpp). Each
// tells its parent with WM_COMMAND what the user chose.
#include "mfc/AfxCtrls.h"

#include "AfxCtrlsShared.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

using namespace afxctrls_detail;

// ---- CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The window comes first, since the height below is taken from the finished widget's size
    // hint.
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // The rectangle's height is the shown line and the dropped-down list
    // together; the box itself keeps the height of one line.
    if (auto* c = As<QComboBox>(this))
        c->setFixedHeight(c->sizeHint().height());
    return TRUE;
}

QWidget* CComboBox::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* c = new QComboBox(parent);
    // The low two bits hold the kind of box as a number. CBS_DROPDOWNLIST (3) contains the bits of
    // the other two kinds, so it is compared whole; the rest have an edit field.
    c->setEditable((dwStyle & 0x3) != CBS_DROPDOWNLIST);
    // This policy places entries the user types in. Strings added by the program are sorted in
    // AddString.
    if (dwStyle & CBS_SORT)
        c->setInsertPolicy(QComboBox::InsertAlphabetically);
    // The activated signal fires for a choice by the user, even of the item already current, and
    // not for setCurrentIndex. The edit text signal does fire on changes by the program, which is
    // why the methods below block signals while they alter the box.
    QObject::connect(c, &QComboBox::activated, c, [this] { NotifyCommand(this, CBN_SELCHANGE); });
    QObject::connect(c, &QComboBox::editTextChanged, c, [this] { NotifyCommand(this, CBN_EDITCHANGE); });
    return c;
}

int CComboBox::AddString(LPCTSTR s) {
    auto* c = As<QComboBox>(this);
    if (!c)
        return CB_ERR;
    // Qt makes the first item of an empty box current. In an editable box that changes the text,
    // and without the blocker the parent would get CBN_EDITCHANGE.
    QSignalBlocker block(c);
    QString text = QString::fromUtf8(s ? s : "");
    if (GetStyle() & CBS_SORT) {
        int i = 0;
        // The new text goes after items that compare equal: "apple" added to "Apple", "Bear" lands
        // at index 1. The walk relies on the items being in order already, which InsertString does
        // not ensure.
        while (i < c->count() && QString::compare(c->itemText(i), text, Qt::CaseInsensitive) <= 0)
            ++i;
        c->insertItem(i, text);
        return i;
    }
    c->addItem(text);
    return c->count() - 1;
}

int CComboBox::InsertString(int nIndex, LPCTSTR s) {
    auto* c = As<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QSignalBlocker block(c);
    // A negative index appends, and one past the end is cut to the end: 10 in a box of 3 items
    // inserts at 3. The sort style plays no part here.
    int at = nIndex < 0 ? c->count() : std::min(nIndex, c->count());
    c->insertItem(at, QString::fromUtf8(s ? s : ""));
    return at;
}

int CComboBox::DeleteString(UINT nIndex) {
    auto* c = As<QComboBox>(this);
    if (!c || static_cast<int>(nIndex) >= c->count())
        return CB_ERR;
    QSignalBlocker block(c);
    c->removeItem(static_cast<int>(nIndex));
    // Success returns the number of items left, so 0 means that the last one is gone, not that the
    // call failed.
    return c->count();
}

void CComboBox::ResetContent() {
    if (auto* c = As<QComboBox>(this)) {
        // Emptying the box also drops the current item; the blocker keeps the parent from hearing
        // of it.
        QSignalBlocker block(c);
        c->clear();
    }
}

int CComboBox::GetCount() const {
    auto* c = As<QComboBox>(this);
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const {
    auto* c = As<QComboBox>(this);
    if (!c || c->currentIndex() < 0)
        return CB_ERR;
    // An edited text that matches no item selects nothing.
    if (c->isEditable() && c->currentText() != c->itemText(c->currentIndex()))
        return CB_ERR;
    return c->currentIndex();
}

int CComboBox::SetCurSel(int nSelect) {
    auto* c = As<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QSignalBlocker block(c);
    // An index of -1 is the usual way to clear the selection, so CB_ERR is the expected answer
    // then, not a sign of failure.
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    auto* c = As<QComboBox>(this);
    // A bad index gives an empty string, which looks the same as an item with no text.
    rString = c && nIndex >= 0 && nIndex < c->count() ? CString(c->itemText(nIndex)) : CString();
}

int CComboBox::GetLBTextLen(int nIndex) const {
    CString s;
    GetLBText(nIndex, s);
    return s.GetLength();
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    auto* c = As<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QString what = QString::fromUtf8(lpszFind ? lpszFind : "");
    int n = c->count();
    // The loop tries every item once, the start item last: with 3 items and a start of 1 the order
    // is 2, 0, 1, and a start of -1 gives 0, 1, 2. An empty box skips the loop, so there is no
    // division by zero.
    for (int k = 1; k <= n; ++k) {
        int i = (nIndexStart + k + n) % n; // the search starts after nIndexStart and wraps
        if (QString::compare(c->itemText(i), what, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    auto* c = As<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QString prefix = QString::fromUtf8(lpszString ? lpszString : "");
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        int i = (nStartAfter + k + n) % n;
        // A matching beginning is enough here, unlike in FindStringExact, and an empty string
        // matches the first item tried. SetCurSel then selects without notifying the parent.
        if (c->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return SetCurSel(i);
    }
    return CB_ERR;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    auto* c = As<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    // The value is stored under a role of its own beside the item's text, so it moves and
    // disappears with the item. It is widened to 64 bits to hold a pointer.
    c->setItemData(nIndex, QVariant::fromValue(static_cast<qulonglong>(dwItemData)), kDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    auto* c = As<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    // An item whose data was never set gives 0. The CB_ERR above, cast to unsigned, has all bits
    // set and equals a stored value of -1.
    return static_cast<DWORD_PTR>(c->itemData(nIndex, kDataRole).toULongLong());
}

// ---- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CListBox::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* l = new QListWidget(parent);
    // Without either style the list keeps Qt's single selection. Extended selection uses Shift and
    // Ctrl; multiple selection toggles an item with a plain click.
    if (dwStyle & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (dwStyle & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    // This signal also fires when the program changes the selection, so the methods that change
    // items or selection block signals to keep LBN_SELCHANGE for the user's choices.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                     [this] { NotifyCommand(this, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { NotifyCommand(this, LBN_DBLCLK); });
    return l;
}

int CListBox::AddString(LPCTSTR s) {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
    QString text = QString::fromUtf8(s ? s : "");
    int at = l->count();
    if (GetStyle() & LBS_SORT) {
        at = 0;
        // As in the combo box, equal texts keep the order in which they were added, and the result
        // is right only for a list already in order.
        while (at < l->count() && QString::compare(l->item(at)->text(), text, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    l->insertItem(at, text);
    return at;
}

int CListBox::InsertString(int nIndex, LPCTSTR s) {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
    // The given position wins over LBS_SORT; negative values and values past the end append.
    int at = nIndex < 0 ? l->count() : std::min(nIndex, l->count());
    l->insertItem(at, QString::fromUtf8(s ? s : ""));
    return at;
}

int CListBox::DeleteString(UINT nIndex) {
    auto* l = As<QListWidget>(this);
    if (!l || static_cast<int>(nIndex) >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    // QListWidget::takeItem removes the item and hands over its ownership, so it has to be deleted
    // here.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent() {
    if (auto* l = As<QListWidget>(this)) {
        QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::GetCount() const {
    auto* l = As<QListWidget>(this);
    return l ? l->count() : 0;
}

int CListBox::GetCurSel() const {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    // The selection is asked, not Qt's current row, which may exist without being selected. With
    // several items selected, use GetSelItems to get them in row order.
    auto sel = l->selectedItems();
    return sel.isEmpty() ? LB_ERR : l->row(sel.front());
}

int CListBox::SetCurSel(int nSelect) {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
    // The old selection goes before the index is checked, so -1 or a bad index leaves nothing
    // selected and returns LB_ERR.
    l->clearSelection();
    if (nSelect < 0 || nSelect >= l->count())
        return LB_ERR;
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

int CListBox::GetSel(int nIndex) const {
    auto* l = As<QListWidget>(this);
    // QListWidget::item returns null for an index out of range, so a bad index counts as not
    // selected.
    return l && l->item(nIndex) && l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
    // An index of -1 applies the change to the whole list.
    if (nIndex == -1) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(bSelect);
        return 0;
    }
    if (!l->item(nIndex))
        return LB_ERR;
    l->item(nIndex)->setSelected(bSelect);
    return 0;
}

int CListBox::GetSelCount() const {
    auto* l = As<QListWidget>(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    int n = 0;
    // The caller's array needs room for nMaxItems entries. With rows 1, 4 and 6 selected and a
    // maximum of 2, it receives 1 and 4 and the result is 2.
    for (int i = 0; i < l->count() && n < nMaxItems; ++i)
        if (l->item(i)->isSelected())
            rgIndex[n++] = i;
    return n;
}

void CListBox::GetText(int nIndex, CString& rString) const {
    auto* l = As<QListWidget>(this);
    rString = l && l->item(nIndex) ? CString(l->item(nIndex)->text()) : CString();
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QString what = QString::fromUtf8(lpszFind ? lpszFind : "");
    int n = l->count();
    // The search wraps as in the combo box: with 4 items and a start of 2 the order is 3, 0, 1, 2.
    for (int k = 1; k <= n; ++k) {
        int i = (nIndexStart + k + n) % n;
        if (QString::compare(l->item(i)->text(), what, Qt::CaseInsensitive) == 0)
            return i;
    }
    return LB_ERR;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    auto* l = As<QListWidget>(this);
    if (!l || !l->item(nIndex))
        return LB_ERR;
    // The data stays with the item when rows inserted or deleted above it change its index.
    l->item(nIndex)->setData(kDataRole, QVariant::fromValue(static_cast<qulonglong>(dwItemData)));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    auto* l = As<QListWidget>(this);
    // LB_ERR marks a missing row, while 0 is what a row without stored data returns.
    if (!l || !l->item(nIndex))
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(kDataRole).toULongLong());
}
