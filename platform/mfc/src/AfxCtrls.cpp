// The common controls. Each tells its parent what the user did with the
// codes the handlers expect: WM_COMMAND for buttons, edits, combo and list
// boxes; WM_NOTIFY for list views and trees. Programmatic changes notify only
// where Windows does too (edits, list views, trees).
#include "mfc/AfxCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

constexpr int kDataRole = Qt::UserRole + 1;

void NotifyCommand(CWnd* ctrl, UINT code) {
    if (ctrl->m_hWnd == nullptr)
        return;
    if (CWnd* parent = ctrl->GetParent())
        parent->SendMessage(WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(ctrl->GetDlgCtrlID()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(ctrl->m_hWnd));
}

void NotifyParent(CWnd* ctrl, NMHDR& hdr, UINT code) {
    if (ctrl->m_hWnd == nullptr)
        return;
    hdr.hwndFrom = ctrl->m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(ctrl->GetDlgCtrlID());
    hdr.code = code;
    if (CWnd* parent = ctrl->GetParent())
        parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

template <class W> W* As(const CWnd* c) {
    return qobject_cast<W*>(c->GetWidget());
}

} // namespace

// ---- CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CStatic::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* l = new QLabel(parent);
    l->setAlignment((dwStyle & SS_CENTER) ? Qt::AlignHCenter | Qt::AlignTop
                                          : ((dwStyle & SS_RIGHT) ? Qt::AlignRight | Qt::AlignTop
                                                                  : Qt::AlignLeft | Qt::AlignTop));
    l->setWordWrap(true);
    return l;
}

// ---- CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CButton::CreateWidget(QWidget* parent, DWORD dwStyle) {
    DWORD kind = dwStyle & BS_TYPEMASK;
    if (kind == BS_GROUPBOX)
        return new QGroupBox(parent);
    QAbstractButton* b = nullptr;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE) {
        auto* c = new QCheckBox(parent);
        c->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        b = c;
    } else if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        auto* r = new QRadioButton(parent);
        r->setAutoExclusive(kind == BS_AUTORADIOBUTTON);
        b = r;
    } else {
        auto* p = new QPushButton(parent);
        p->setDefault(kind == BS_DEFPUSHBUTTON);
        p->setAutoDefault(kind == BS_DEFPUSHBUTTON);
        b = p;
    }
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { NotifyCommand(this, BN_CLICKED); });
    return b;
}

int CButton::GetCheck() const {
    if (auto* c = As<QCheckBox>(this))
        return c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
    auto* b = As<QAbstractButton>(this);
    return b && b->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int nCheck) {
    if (auto* c = As<QCheckBox>(this)) {
        c->setCheckState(nCheck == 2 ? Qt::PartiallyChecked : (nCheck ? Qt::Checked : Qt::Unchecked));
        return;
    }
    if (auto* b = As<QAbstractButton>(this))
        b->setChecked(nCheck != 0);
}

void CButton::Click() {
    if (auto* b = As<QAbstractButton>(this))
        b->click();
}

// ---- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CEdit::CreateWidget(QWidget* parent, DWORD dwStyle) {
    if (dwStyle & ES_MULTILINE) {
        auto* p = new QPlainTextEdit(parent);
        p->setReadOnly(dwStyle & ES_READONLY);
        QObject::connect(p, &QPlainTextEdit::textChanged, p, [this] { NotifyCommand(this, EN_CHANGE); });
        return p;
    }
    auto* e = new QLineEdit(parent);
    e->setReadOnly(dwStyle & ES_READONLY);
    if (dwStyle & ES_PASSWORD)
        e->setEchoMode(QLineEdit::Password);
    if (dwStyle & ES_NUMBER)
        e->setValidator(new QIntValidator(0, INT_MAX, e));
    if (dwStyle & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter);
    else if (dwStyle & ES_RIGHT)
        e->setAlignment(Qt::AlignRight);
    QObject::connect(e, &QLineEdit::textChanged, e, [this] { NotifyCommand(this, EN_CHANGE); });
    return e;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    if (auto* e = As<QLineEdit>(this)) {
        if (nStartChar == 0 && nEndChar == -1)
            e->selectAll();
        else if (nStartChar == -1)
            e->deselect();
        else if (nEndChar < 0)
            e->setSelection(nStartChar, static_cast<int>(e->text().size()) - nStartChar);
        else
            e->setSelection(nStartChar, nEndChar - nStartChar);
    } else if (auto* p = As<QPlainTextEdit>(this)) {
        QTextCursor c = p->textCursor();
        if (nStartChar < 0) {
            c.movePosition(QTextCursor::End);
        } else if (nEndChar < 0) {
            // From the start to the end of the text: (0, -1) selects it all.
            c.setPosition(nStartChar);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        } else {
            c.setPosition(std::max(nStartChar, 0));
            c.setPosition(nEndChar, QTextCursor::KeepAnchor);
        }
        p->setTextCursor(c);
    }
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL) {
    QString t = QString::fromUtf8(lpszNewText ? lpszNewText : "");
    if (auto* e = As<QLineEdit>(this))
        e->insert(t);
    else if (auto* p = As<QPlainTextEdit>(this))
        p->insertPlainText(t);
}

void CEdit::SetReadOnly(BOOL bReadOnly) {
    if (auto* e = As<QLineEdit>(this))
        e->setReadOnly(bReadOnly);
    else if (auto* p = As<QPlainTextEdit>(this))
        p->setReadOnly(bReadOnly);
}

void CEdit::SetLimitText(UINT nMax) {
    if (auto* e = As<QLineEdit>(this))
        e->setMaxLength(nMax == 0 ? 32767 : static_cast<int>(nMax));
}

int CEdit::GetLineCount() const {
    if (auto* p = As<QPlainTextEdit>(this))
        return p->document()->blockCount();
    return 1;
}

// ---- CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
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
    c->setEditable((dwStyle & 0x3) != CBS_DROPDOWNLIST);
    if (dwStyle & CBS_SORT)
        c->setInsertPolicy(QComboBox::InsertAlphabetically);
    QObject::connect(c, &QComboBox::activated, c, [this] { NotifyCommand(this, CBN_SELCHANGE); });
    QObject::connect(c, &QComboBox::editTextChanged, c, [this] { NotifyCommand(this, CBN_EDITCHANGE); });
    return c;
}

int CComboBox::AddString(LPCTSTR s) {
    auto* c = As<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QSignalBlocker block(c);
    QString text = QString::fromUtf8(s ? s : "");
    if (GetStyle() & CBS_SORT) {
        int i = 0;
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
    return c->count();
}

void CComboBox::ResetContent() {
    if (auto* c = As<QComboBox>(this)) {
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
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    auto* c = As<QComboBox>(this);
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
        if (c->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return SetCurSel(i);
    }
    return CB_ERR;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    auto* c = As<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    c->setItemData(nIndex, QVariant::fromValue(static_cast<qulonglong>(dwItemData)), kDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    auto* c = As<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(nIndex, kDataRole).toULongLong());
}

// ---- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CListBox::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* l = new QListWidget(parent);
    if (dwStyle & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (dwStyle & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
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
    int at = nIndex < 0 ? l->count() : std::min(nIndex, l->count());
    l->insertItem(at, QString::fromUtf8(s ? s : ""));
    return at;
}

int CListBox::DeleteString(UINT nIndex) {
    auto* l = As<QListWidget>(this);
    if (!l || static_cast<int>(nIndex) >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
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
    auto sel = l->selectedItems();
    return sel.isEmpty() ? LB_ERR : l->row(sel.front());
}

int CListBox::SetCurSel(int nSelect) {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
    l->clearSelection();
    if (nSelect < 0 || nSelect >= l->count())
        return LB_ERR;
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

int CListBox::GetSel(int nIndex) const {
    auto* l = As<QListWidget>(this);
    return l && l->item(nIndex) && l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    auto* l = As<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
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
    l->item(nIndex)->setData(kDataRole, QVariant::fromValue(static_cast<qulonglong>(dwItemData)));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    auto* l = As<QListWidget>(this);
    if (!l || !l->item(nIndex))
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(kDataRole).toULongLong());
}

// ---- CListCtrl (report view)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CListCtrl::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setColumnCount(0);
    t->setSelectionMode((dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One LVN_ITEMCHANGED per item whose selection changed, as the list
    // view reports it.
    auto selected = std::make_shared<std::vector<QTreeWidgetItem*>>();
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this, t, selected] {
        std::vector<QTreeWidgetItem*> now;
        for (QTreeWidgetItem* it : t->selectedItems())
            now.push_back(it);
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = t->topLevelItem(i);
            bool was = std::find(selected->begin(), selected->end(), it) != selected->end();
            bool is = std::find(now.begin(), now.end(), it) != now.end();
            if (was == is)
                continue;
            NMLISTVIEW nm;
            nm.iItem = i;
            nm.uNewState = is ? LVIS_SELECTED : 0;
            nm.uOldState = was ? LVIS_SELECTED : 0;
            nm.uChanged = 0x8; // LVIF_STATE
            nm.lParam = static_cast<LPARAM>(it->data(0, kDataRole).toULongLong());
            NotifyParent(this, nm.hdr, LVN_ITEMCHANGED);
        }
        *selected = std::move(now);
    });
    QObject::connect(t, &QTreeWidget::itemClicked, t, [this, t](QTreeWidgetItem* item, int col) {
        NMLISTVIEW nm;
        nm.iItem = t->indexOfTopLevelItem(item);
        nm.iSubItem = col;
        NotifyParent(this, nm.hdr, NM_CLICK);
    });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this, t](QTreeWidgetItem* item, int col) {
        NMLISTVIEW nm;
        nm.iItem = t->indexOfTopLevelItem(item);
        nm.iSubItem = col;
        NotifyParent(this, nm.hdr, NM_DBLCLK);
    });
    return t;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    if (auto* t = As<QTreeWidget>(this)) {
        if (dwNewStyle & LVS_EX_CHECKBOXES) {
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                t->topLevelItem(i)->setCheckState(0, t->topLevelItem(i)->checkState(0));
            t->setProperty("mapdeskChecks", true);
        }
    }
    return 0;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return -1;
    QStringList headers;
    for (int i = 0; i < t->columnCount(); ++i)
        headers << t->headerItem()->text(i);
    int at = std::clamp(nCol, 0, static_cast<int>(headers.size()));
    headers.insert(at, QString::fromUtf8(heading ? heading : ""));
    t->setColumnCount(static_cast<int>(headers.size()));
    t->setHeaderLabels(headers);
    if (nWidth > 0)
        t->setColumnWidth(at, nWidth);
    Qt::Alignment align = nFormat == LVCFMT_RIGHT
                              ? Qt::AlignRight
                              : (nFormat == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    t->headerItem()->setTextAlignment(at, align | Qt::AlignVCenter);
    return at;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    auto* t = As<QTreeWidget>(this);
    if (!t || nCol < 0 || nCol >= t->columnCount())
        return FALSE;
    QStringList headers;
    for (int i = 0; i < t->columnCount(); ++i)
        if (i != nCol)
            headers << t->headerItem()->text(i);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        for (int c = nCol; c + 1 < t->columnCount(); ++c)
            it->setText(c, it->text(c + 1));
    }
    t->setColumnCount(static_cast<int>(headers.size()));
    t->setHeaderLabels(headers);
    return TRUE;
}

int CListCtrl::GetColumnCount() const {
    auto* t = As<QTreeWidget>(this);
    return t ? t->columnCount() : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return FALSE;
    if (cx < 0)
        t->resizeColumnToContents(nCol);
    else
        t->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return -1;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    if (t->property("mapdeskChecks").toBool())
        item->setCheckState(0, Qt::Unchecked);
    int at = nItem < 0 ? t->topLevelItemCount() : std::min(nItem, t->topLevelItemCount());
    t->insertTopLevelItem(at, item);
    return at;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it || nSubItem < 0 || nSubItem >= std::max(t->columnCount(), 1))
        return FALSE;
    it->setText(nSubItem, QString::fromUtf8(lpszText ? lpszText : ""));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    return it ? CString(it->text(nSubItem)) : CString();
}

BOOL CListCtrl::DeleteItem(int nItem) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->takeTopLevelItem(nItem) : nullptr;
    delete it;
    return it != nullptr;
}

BOOL CListCtrl::DeleteAllItems() {
    if (auto* t = As<QTreeWidget>(this)) {
        t->clear();
        return TRUE;
    }
    return FALSE;
}

int CListCtrl::GetItemCount() const {
    auto* t = As<QTreeWidget>(this);
    return t ? t->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return FALSE;
    it->setData(0, kDataRole, QVariant::fromValue(static_cast<qulonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    return it ? static_cast<DWORD_PTR>(it->data(0, kDataRole).toULongLong()) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return -1;
    for (int i = nItem + 1; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        if ((nFlags & LVNI_SELECTED) && !it->isSelected())
            continue;
        if ((nFlags & LVNI_FOCUSED) && t->currentItem() != it)
            continue;
        return i;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const {
    auto* t = As<QTreeWidget>(this);
    return t ? static_cast<UINT>(t->selectedItems().size()) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return FALSE;
    auto apply = [&](QTreeWidgetItem* it) {
        if (nMask & LVIS_SELECTED)
            it->setSelected(nState & LVIS_SELECTED);
        if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
            t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    };
    if (nItem == -1) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            apply(t->topLevelItem(i));
        return TRUE;
    }
    QTreeWidgetItem* it = t->topLevelItem(nItem);
    if (!it)
        return FALSE;
    apply(it);
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return 0;
    UINT s = 0;
    if (it->isSelected())
        s |= LVIS_SELECTED;
    if (t->currentItem() == it)
        s |= LVIS_FOCUSED;
    return s & nMask;
}

BOOL CListCtrl::GetCheck(int nItem) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    return it && it->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return FALSE;
    it->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (it)
        t->scrollToItem(it);
    return it != nullptr;
}

// ---- CTreeCtrl

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CTreeCtrl::CreateWidget(QWidget* parent, DWORD dwStyle) {
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setRootIsDecorated(dwStyle & TVS_LINESATROOT);
    if (dwStyle & TVS_CHECKBOXES)
        t->setProperty("mapdeskChecks", true);
    QObject::connect(
        t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
            NMTREEVIEW nm;
            nm.itemNew.hItem = HandleOf(now);
            nm.itemNew.lParam = now ? static_cast<LPARAM>(now->data(0, kDataRole).toULongLong()) : 0;
            nm.itemOld.hItem = HandleOf(before);
            nm.itemOld.lParam = before ? static_cast<LPARAM>(before->data(0, kDataRole).toULongLong()) : 0;
            NotifyParent(this, nm.hdr, TVN_SELCHANGED);
        });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this] {
        NMHDR hdr;
        NotifyParent(this, hdr, NM_DBLCLK);
    });
    QObject::connect(t, &QTreeWidget::itemExpanded, t, [this](QTreeWidgetItem* item) {
        NMTREEVIEW nm;
        nm.action = TVE_EXPAND;
        nm.itemNew.hItem = HandleOf(item);
        NotifyParent(this, nm.hdr, TVN_ITEMEXPANDED);
    });
    return t;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    if (t->property("mapdeskChecks").toBool())
        item->setCheckState(0, Qt::Unchecked);
    QTreeWidgetItem* parent = (hParent == nullptr || hParent == TVI_ROOT) ? nullptr : ItemOf(hParent);
    int count = parent ? parent->childCount() : t->topLevelItemCount();
    auto childAt = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
    int at = count;
    if (hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (hInsertAfter == TVI_SORT) {
        at = 0;
        while (at < count && QString::compare(childAt(at)->text(0), item->text(0), Qt::CaseInsensitive) <= 0)
            ++at;
    } else if (hInsertAfter != TVI_LAST && hInsertAfter != nullptr) {
        for (int i = 0; i < count; ++i)
            if (childAt(i) == ItemOf(hInsertAfter))
                at = i + 1;
    }
    if (parent)
        parent->insertChild(at, item);
    else
        t->insertTopLevelItem(at, item);
    return HandleOf(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t || hItem == nullptr)
        return FALSE;
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    delete ItemOf(hItem);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    if (auto* t = As<QTreeWidget>(this)) {
        t->clear();
        return TRUE;
    }
    return FALSE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    return hItem ? CString(ItemOf(hItem)->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    if (!hItem)
        return FALSE;
    ItemOf(hItem)->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    if (!hItem)
        return FALSE;
    ItemOf(hItem)->setData(0, kDataRole, QVariant::fromValue(static_cast<qulonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    return hItem ? static_cast<DWORD_PTR>(ItemOf(hItem)->data(0, kDataRole).toULongLong()) : 0;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    auto* t = As<QTreeWidget>(this);
    return t && t->topLevelItemCount() > 0 ? HandleOf(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    if (hItem == nullptr || hItem == TVI_ROOT)
        return GetRootItem();
    QTreeWidgetItem* it = ItemOf(hItem);
    return it->childCount() > 0 ? HandleOf(it->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    auto* t = As<QTreeWidget>(this);
    if (!t || !hItem)
        return nullptr;
    QTreeWidgetItem* it = ItemOf(hItem);
    if (QTreeWidgetItem* p = it->parent()) {
        int i = p->indexOfChild(it) + 1;
        return i < p->childCount() ? HandleOf(p->child(i)) : nullptr;
    }
    int i = t->indexOfTopLevelItem(it) + 1;
    return i < t->topLevelItemCount() ? HandleOf(t->topLevelItem(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    auto* t = As<QTreeWidget>(this);
    if (!t || !hItem)
        return nullptr;
    QTreeWidgetItem* it = ItemOf(hItem);
    if (QTreeWidgetItem* p = it->parent()) {
        int i = p->indexOfChild(it) - 1;
        return i >= 0 ? HandleOf(p->child(i)) : nullptr;
    }
    int i = t->indexOfTopLevelItem(it) - 1;
    return i >= 0 ? HandleOf(t->topLevelItem(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    return hItem ? HandleOf(ItemOf(hItem)->parent()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    return hItem && ItemOf(hItem)->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    auto* t = As<QTreeWidget>(this);
    return t ? HandleOf(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return FALSE;
    t->setCurrentItem(hItem ? ItemOf(hItem) : nullptr);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    if (!hItem)
        return FALSE;
    QTreeWidgetItem* it = ItemOf(hItem);
    bool open = nCode == TVE_EXPAND || (nCode == TVE_TOGGLE && !it->isExpanded());
    it->setExpanded(open);
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return 0;
    UINT n = 0;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        ++n;
    return n;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    return hItem && ItemOf(hItem)->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    if (!hItem)
        return FALSE;
    ItemOf(hItem)->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t || !hItem)
        return FALSE;
    t->scrollToItem(ItemOf(hItem));
    return TRUE;
}

// ---- CProgressCtrl

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CProgressCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(false);
    return p;
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    if (auto* p = As<QProgressBar>(this))
        p->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    auto* p = As<QProgressBar>(this);
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
    auto* p = As<QProgressBar>(this);
    if (!p)
        return 0;
    int old = p->value();
    p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const {
    auto* p = As<QProgressBar>(this);
    return p ? p->value() : 0;
}

int CProgressCtrl::OffsetPos(int nPos) {
    return SetPos(GetPos() + nPos);
}
int CProgressCtrl::SetStep(int nStep) {
    return std::exchange(step_, nStep);
}

int CProgressCtrl::StepIt() {
    auto* p = As<QProgressBar>(this);
    if (!p)
        return 0;
    int old = p->value();
    int next = old + step_;
    // The bar wraps to the start when a step passes its end.
    if (next > p->maximum())
        next = p->minimum() + (next - p->maximum());
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return old;
}
