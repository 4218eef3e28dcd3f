// The shortcut bar over Qt: the pages in a stacked widget, the item rows
// drawn by one widget at the foot, so that presses on the rows reach the
// bar's message map as WM_LBUTTONUP and WM_RBUTTONDOWN.
#include "xtp/ShortcutBar.h"

#include "mfc/CWinApp.h"
#include "win32/Messages.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 30;
constexpr int kIconSize = 20;
} // namespace

// The rows of the visible items, the selected one marked.
class CXTPShortcutBar::ItemRows : public QWidget {
public:
    ItemRows(CXTPShortcutBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {
        setObjectName("ShortcutBarItems");
        setMouseTracking(false);
    }
    // OnItemChanged calls this after a change to the items. Hidden items take no space, so three
    // visible rows make the widget 91 pixels high and none leave it 1 pixel. The page stack above
    // has the stretch and takes up what is left.
    void Relayout() {
        int n = 0;
        for (int i = 0; i < bar_->GetItemCount(); ++i)
            if (bar_->GetItem(i)->IsVisible())
                ++n;
        setFixedHeight(n * kRowHeight + 1);
        update();
    }

protected:
    // Walks the items in the same order, with the same skips and the same row height, as
    // GetItemRect does. The two must change together, or a click would select a different row from
    // the one drawn under it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        int y = 0;
        for (int i = 0; i < bar_->GetItemCount(); ++i) {
            const CXTPShortcutBarItem* item = bar_->GetItem(i);
            if (!item->IsVisible())
                continue;
            const QRect row(0, y, width(), kRowHeight);
            if (item->IsSelected())
                p.fillRect(row, palette().highlight());
            // The line is drawn after the highlight, since the fill starts at the same top edge
            // and would cover it.
            p.setPen(palette().mid().color());
            p.drawLine(row.topLeft(), row.topRight());
            // The icon is centred in the row: (30 - 20) / 2 puts it 5 pixels below the row's top.
            // It spans x 6 to 26, and the caption starts at 32.
            if (!item->GetIcon().isNull())
                item->GetIcon().paint(&p, QRect(6, y + (kRowHeight - kIconSize) / 2, kIconSize, kIconSize));
            p.setPen(item->IsSelected() ? palette().highlightedText().color()
                                        : palette().windowText().color());
            QFont f = font();
            f.setBold(true);
            p.setFont(f);
            p.drawText(row.adjusted(kIconSize + 12, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       item->GetCaption().ToQString());
            y += kRowHeight;
        }
    }

private:
    CXTPShortcutBar* bar_;
};

void CXTPShortcutBarItem::SetCaption(LPCTSTR caption) {
    caption_ = caption ? caption : "";
    bar_->OnItemChanged();
}

void CXTPShortcutBarItem::SetIcon(const QIcon& icon) {
    icon_ = icon;
    bar_->OnItemChanged();
}

// The value is reduced to true or false before the comparison, so 1 and 2 count as the same state
// and cause no second refresh. Hiding the selected item does not deselect it.
void CXTPShortcutBarItem::SetVisible(BOOL visible) {
    if (visible_ == (visible != FALSE))
        return;
    visible_ = visible != FALSE;
    bar_->OnItemChanged();
}

// The selection is stored in the bar alone, so two items cannot both report themselves selected.
BOOL CXTPShortcutBarItem::IsSelected() const {
    return bar_->GetSelectedItem() == this;
}

BEGIN_MESSAGE_MAP(CXTPShortcutBar, CWnd)
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CXTPShortcutBar::CXTPShortcutBar() = default;
CXTPShortcutBar::~CXTPShortcutBar() = default;

BOOL CXTPShortcutBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Items may be added before this runs. AddItem can then only store them, so the loop here puts
// their windows into the new stack.
QWidget* CXTPShortcutBar::CreateWidget(QWidget* parent, DWORD) {
    auto* box = new QWidget(parent);
    box->setObjectName("ShortcutBar");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages_ = new QStackedWidget(box);
    // Shown whenever there is no selection or the selected item has no page in the stack.
    emptyPage_ = new QWidget(pages_);
    pages_->addWidget(emptyPage_);
    layout->addWidget(pages_, 1);
    rows_ = new ItemRows(this, box);
    layout->addWidget(rows_);
    for (const auto& item : items_)
        if (CWnd* w = item->GetClientWindow(); w && w->GetWidget())
            pages_->addWidget(w->GetWidget());
    // Must come after pages_ and rows_ are set, as it picks the page and sizes the rows, and skips
    // whichever is still null.
    OnItemChanged();
    return box;
}

QWidget* CXTPShortcutBar::GetPaintWidget() const {
    return rows_ ? static_cast<QWidget*>(rows_) : CWnd::GetPaintWidget();
}

// The returned pointer stays valid as more items are added, because the vector holds owning
// pointers and only these move when it grows. IDs are not checked for duplicates, and FindItem
// returns the first match.
CXTPShortcutBarItem* CXTPShortcutBar::AddItem(UINT nID, CWnd* pWnd) {
    items_.push_back(std::make_unique<CXTPShortcutBarItem>(this, nID, pWnd));
    if (pages_ && pWnd && pWnd->GetWidget())
        pages_->addWidget(pWnd->GetWidget());
    OnItemChanged();
    return items_.back().get();
}

CXTPShortcutBarItem* CXTPShortcutBar::FindItem(UINT nID) const {
    for (const auto& item : items_)
        if (item->GetID() == nID)
            return item.get();
    return nullptr;
}

CXTPShortcutBarItem* CXTPShortcutBar::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

// The owner is told before selected_ changes, so during the message GetSelectedItem still gives
// the old item while lParam carries the new one. The owner's answer is not used. Passing null
// clears the selection without a message.
void CXTPShortcutBar::SelectItem(CXTPShortcutBarItem* item) {
    if (item == selected_)
        return;
    if (item)
        Notify(XTP_SBN_SELECTION_CHANGING, reinterpret_cast<LPARAM>(item));
    selected_ = item;
    OnItemChanged();
}

// Coordinates count from the top of the rows widget. With the middle one of three items hidden,
// the third gets y 30 to 60. A hidden or unknown item gives an empty rectangle.
CRect CXTPShortcutBar::GetItemRect(const CXTPShortcutBarItem* item) const {
    int y = 0;
    const int width = rows_ ? rows_->width() : 0;
    for (const auto& it : items_) {
        if (!it->IsVisible())
            continue;
        if (it.get() == item)
            return CRect(0, y, width, y + kRowHeight);
        y += kRowHeight;
    }
    return CRect();
}

// PtInRect leaves out the bottom edge, so y = 30 belongs to the second row and the extra pixel
// below the last row hits nothing.
CXTPShortcutBarItem* CXTPShortcutBar::HitTest(CPoint point) const {
    for (const auto& it : items_)
        if (it->IsVisible() && GetItemRect(it.get()).PtInRect(point))
            return it.get();
    return nullptr;
}

void CXTPShortcutBar::ShowExpandButton(BOOL show) {
    expandButton_ = show != FALSE;
}

// Every change to an item or to the selection ends here. Both widgets are tested for null because
// items can change before the window is created.
void CXTPShortcutBar::OnItemChanged() {
    if (pages_) {
        QWidget* page =
            selected_ && selected_->GetClientWindow() ? selected_->GetClientWindow()->GetWidget() : nullptr;
        // The stack can show only widgets it already holds, and a window that had no widget when
        // it was added is not among them.
        pages_->setCurrentWidget(page && pages_->indexOf(page) >= 0 ? page : emptyPage_);
    }
    if (rows_)
        rows_->Relayout();
}

void CXTPShortcutBar::OnLButtonUp(UINT, CPoint point) {
    if (CXTPShortcutBarItem* item = HitTest(point))
        SelectItem(item);
}

// lParam points at a local copy of the point, so the receiver must read it during the message and
// not keep the address.
void CXTPShortcutBar::OnRButtonDown(UINT, CPoint point) {
    Notify(XTP_SBN_RCLICK, reinterpret_cast<LPARAM>(&point));
}

// Goes to the parent, or to the main window if there is no parent. The comparison with this stops
// the bar from sending to itself when it is the main window. With no receiver the result is 0.
LRESULT CXTPShortcutBar::Notify(WPARAM code, LPARAM lParam) {
    CWnd* owner = GetParent();
    if (owner == nullptr)
        owner = AfxGetMainWnd();
    return owner && owner != this && owner->GetSafeHwnd()
               ? owner->SendMessage(XTPWM_SHORTCUTBAR_NOTIFY, code, lParam)
               : 0;
}

// Visible IDs are written as one list such as 101,103, and the selection as a single number, or as
// an empty string when nothing is selected.
void CXTPShortcutBar::SaveState(LPCTSTR lpszProfileName) const {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || lpszProfileName == nullptr)
        return;
    QStringList shown;
    for (const auto& it : items_)
        if (it->IsVisible())
            shown << QString::number(it->GetID());
    app->WriteProfileString(lpszProfileName, "Visible", shown.join(',').toUtf8().constData());
    app->WriteProfileString(lpszProfileName, "Selected",
                            selected_ ? std::to_string(selected_->GetID()).c_str() : "");
}

void CXTPShortcutBar::LoadState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || lpszProfileName == nullptr)
        return;
    const QString shown = app->GetProfileString(lpszProfileName, "Visible", "").ToQString();
    // A missing entry and a list saved with no visible rows both read as empty, and both leave the
    // bar as it is.
    if (shown.isEmpty())
        return;
    const QStringList ids = shown.split(',');
    // Items whose ID is not in the list are hidden, and listed IDs without an item are ignored.
    for (const auto& it : items_)
        it->SetVisible(ids.contains(QString::number(it->GetID())));
    // Read after the visibility is restored, so that a row that is now hidden is not selected.
    // Text that is no number gives 0, which matches only an item with ID 0.
    const UINT selected = app->GetProfileString(lpszProfileName, "Selected", "").ToQString().toUInt();
    if (CXTPShortcutBarItem* item = FindItem(selected); item && item->IsVisible())
        SelectItem(item);
}
