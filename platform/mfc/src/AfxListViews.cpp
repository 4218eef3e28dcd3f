// The list view (report view) of the common controls (see AfxCtrls.cpp;
// the tree is in CTreeCtrl.cpp). It tells its parent with WM_NOTIFY what
// changed, also when the program changed it.
#include "mfc/AfxCtrls.h"

#include "AfxCtrlsShared.h"

#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

using namespace afxctrls_detail;

// ---- CListCtrl (report view)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CListCtrl::CreateWidget(QWidget* parent, DWORD dwStyle) {
    // A tree widget without child items serves as the table: top-level items are the rows, and
    // hiding the root decoration removes the space for expand arrows. It starts with one column,
    // so the count is set to 0 and InsertColumn adds the real ones.
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setColumnCount(0);
    t->setSelectionMode((dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One LVN_ITEMCHANGED per item whose selection changed, as the list
    // view reports it.
    auto selected = std::make_shared<std::vector<QTreeWidgetItem*>>();
    // Qt says only that the selection changed, so the previous one is kept between calls and
    // compared row by row. When the selection moves from row 0 to row 2, the parent gets two
    // messages: row 0 losing LVIS_SELECTED and row 2 gaining it. The remembered pointers are
    // compared but never followed, so entries for deleted items do no harm.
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
            // The row's own data travels with the message, so a handler can identify the row
            // without a lookup; it is 0 if none was set.
            nm.lParam = static_cast<LPARAM>(it->data(0, kDataRole).toULongLong());
            NotifyParent(this, nm.hdr, LVN_ITEMCHANGED);
        }
        *selected = std::move(now);
    });
    // The clicked column becomes iSubItem. Qt emits this signal for clicks on an item, so a click
    // in the empty area below the rows sends no NM_CLICK.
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
            // Qt draws a check box once an item has a check state. Writing back the state just
            // read keeps existing checks and gives the other rows an unchecked box.
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                t->topLevelItem(i)->setCheckState(0, t->topLevelItem(i)->checkState(0));
            // InsertItem reads this property to give later rows a check box too.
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
    // A column number past the end is cut to the end: 9 with two columns adds the third at index
    // 2. The return value is the index really used.
    int at = std::clamp(nCol, 0, static_cast<int>(headers.size()));
    headers.insert(at, QString::fromUtf8(heading ? heading : ""));
    // Raising the count adds a column at the right end, so the headings are all written again to
    // put the new one in its place.
    t->setColumnCount(static_cast<int>(headers.size()));
    t->setHeaderLabels(headers);
    // A width of 0 or less leaves Qt's default width.
    if (nWidth > 0)
        t->setColumnWidth(at, nWidth);
    Qt::Alignment align = nFormat == LVCFMT_RIGHT
                              ? Qt::AlignRight
                              : (nFormat == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    // The alignment replaces the heading's whole setting, so the vertical part has to be given
    // along with the horizontal one.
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
    // The texts to the right move one column left before the count shrinks, since shrinking drops
    // the last column. With A, B, C and column 1 deleted, C's text moves to column 1. Just texts
    // move: the row's data and check state are kept at column 0 and stay with the row.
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
    // Any negative width, such as LVSCW_AUTOSIZE, fits the column to its contents.
    if (cx < 0)
        t->resizeColumnToContents(nCol);
    else
        t->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    auto* t = As<QTreeWidget>(this);
    return t && nCol >= 0 && nCol < t->columnCount() ? t->columnWidth(nCol) : 0;
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    auto* t = As<QTreeWidget>(this);
    // This is the width of the text in pixels in the list's font, without the cell's margins, so a
    // column sized to it needs some extra room.
    return t ? t->fontMetrics().horizontalAdvance(QString::fromUtf8(lpsz ? lpsz : "")) : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    if (nImageListType != LVSIL_SMALL)
        return nullptr;
    CImageList* old = smallImages_;
    // Just the pointer is kept, and InsertItem reads it for later rows, so the image list has to
    // outlive that use. Other list types are refused with null.
    smallImages_ = pImageList;
    // Icons are taken as square, with the image width for both sides. Passing null keeps the last
    // icon size.
    if (auto* t = As<QTreeWidget>(this); t && pImageList)
        t->setIconSize(QSize(pImageList->Width(), pImageList->Width()));
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    return nImageListType == LVSIL_SMALL ? smallImages_ : nullptr;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    // The row is inserted first, and the icon goes to the index that call returns, which can
    // differ from nItem. A bad image number leaves the row without an icon but does not fail the
    // insertion.
    const int at = InsertItem(nItem, lpszItem);
    auto* t = As<QTreeWidget>(this);
    if (at >= 0 && t && smallImages_ && nImage >= 0 && nImage < smallImages_->GetImageCount())
        t->topLevelItem(at)->setIcon(0, smallImages_->GetIcon(nImage));
    return at;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return -1;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    // The state is set before the row enters the list, so it appears with its box from the start.
    if (t->property("mapdeskChecks").toBool())
        item->setCheckState(0, Qt::Unchecked);
    // A negative index appends, and a larger one than the row count is cut to it. Callers should
    // use the returned index for SetItemText and SetItemData.
    int at = nItem < 0 ? t->topLevelItemCount() : std::min(nItem, t->topLevelItemCount());
    // The tree takes ownership of the item here; DeleteItem takes it back in order to delete it.
    t->insertTopLevelItem(at, item);
    return at;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // Column 0 is accepted even before any column exists, matching InsertItem, which writes its
    // text there regardless.
    if (!it || nSubItem < 0 || nSubItem >= std::max(t->columnCount(), 1))
        return FALSE;
    it->setText(nSubItem, QString::fromUtf8(lpszText ? lpszText : ""));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // A column the row has no text for gives an empty string, as does a missing row.
    return it ? CString(it->text(nSubItem)) : CString();
}

BOOL CListCtrl::DeleteItem(int nItem) {
    auto* t = As<QTreeWidget>(this);
    // QTreeWidget::takeTopLevelItem detaches the row and hands it over, or returns null for a bad
    // index; deleting null does nothing.
    QTreeWidgetItem* it = t ? t->takeTopLevelItem(nItem) : nullptr;
    delete it;
    return it != nullptr;
}

BOOL CListCtrl::DeleteAllItems() {
    if (auto* t = As<QTreeWidget>(this)) {
        // The rows are deleted, while the columns and their headings stay.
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
    // The data sits at column 0 under the shared role, where the selection handler in CreateWidget
    // reads it for lParam.
    it->setData(0, kDataRole, QVariant::fromValue(static_cast<qulonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // A missing row and a row without data both give 0.
    return it ? static_cast<DWORD_PTR>(it->data(0, kDataRole).toULongLong()) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return -1;
    // The search begins after nItem and does not wrap, so callers start with -1 and pass each
    // result back in. With rows 1 and 4 selected, LVNI_SELECTED gives 1, then 4, then -1. If both
    // flags are given, a row has to meet both.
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
        // The mask names the states to touch, and nState gives their values: a mask of
        // LVIS_SELECTED with a state of 0 deselects the row. Signals are not blocked, so the
        // parent hears of the change.
        if (nMask & LVIS_SELECTED)
            it->setSelected(nState & LVIS_SELECTED);
        // Focus is Qt's current item and can be given but not taken away here. NoUpdate moves it
        // without changing the selection.
        if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
            t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    };
    // An index of -1 applies the state to every row, and succeeds on an empty list too.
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
    // The mask drops states the caller did not ask for.
    return s & nMask;
}

BOOL CListCtrl::GetCheck(int nItem) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // A row that never got a check state counts as unchecked.
    return it && it->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return FALSE;
    // Setting a state makes the row's check box appear, even if LVS_EX_CHECKBOXES was never set.
    it->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // QTreeWidget scrolls just as far as needed, and not at all if the row is already in view.
    if (it)
        t->scrollToItem(it);
    return it != nullptr;
}
