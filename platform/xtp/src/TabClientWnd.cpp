// The MDI area with tab groups of our own: the area shows its windows side
// by side (QMdiArea's sub-window mode, without frames), and each group
// places its windows below its row of tabs, the current one on top.
#include "xtp/TabClientWnd.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

// Watches the area, its viewport, its windows and the tab rows.
class CXTPTabClientWnd::Filter : public QObject {
public:
    // The area is the parent, so the filter cannot outlive it. Detach deletes it earlier.
    Filter(CXTPTabClientWnd* client, QMdiArea* area) : QObject(area), client_(client), area_(area) {}
    // Returns false for all but tab bar presses that the frame has handled, so the watched widgets
    // still process their own events.
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (obj == area_->viewport())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child())) {
                    // The group's tabs stand in for the window frame.
                    sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
                    sub->installEventFilter(this);
                }
            break;
        // The child may be partly destroyed by now, when a qobject_cast would fail. The pointer
        // serves only as an address to compare, and RemoveSubWindow must not dereference it.
        case QEvent::ChildRemoved:
            if (obj == area_->viewport())
                client_->RemoveSubWindow(
                    reinterpret_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child()));
            break;
        case QEvent::Resize:
            if (obj == area_->viewport())
                client_->Relayout();
            break;
        case QEvent::Show:
        case QEvent::ShowToParent: // also while the frame itself is hidden
            if (auto* sub = qobject_cast<QMdiSubWindow*>(obj); sub && client_->FindGroupOf(sub) < 0)
                client_->AddSubWindow(sub);
            break;
        // Relayout puts the window back to its normal state. The state change this causes is no
        // longer a maximized one, and laying_ blocks a nested pass as well.
        case QEvent::WindowStateChange:
            // A window of a group never covers the other groups.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(obj); sub && sub->isMaximized())
                client_->Relayout();
            break;
        case QEvent::WindowTitleChange:
            if (auto* sub = qobject_cast<QMdiSubWindow*>(obj)) {
                const int g = client_->FindGroupOf(sub);
                if (g >= 0)
                    client_->RefreshTabs(client_->groups_[static_cast<size_t>(g)].get());
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* bar = qobject_cast<QTabBar*>(obj))
                return TabMouse(bar, static_cast<QMouseEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Hands the tab bar's presses to the frame before the bar acts on them.
    bool TabMouse(QTabBar* bar, QMouseEvent* m) {
        UINT message = 0;
        // Left press, left double click and right press are passed on. Anything else, such as the
        // middle button or a right double click, leaves 0 and goes to the tab bar.
        if (m->button() == Qt::LeftButton)
            message = m->type() == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        else if (m->button() == Qt::RightButton && m->type() == QEvent::MouseButtonPress)
            message = WM_RBUTTONDOWN;
        HWND hwnd = client_->frame_ ? client_->frame_->GetSafeHwnd() : nullptr;
        if (message == 0 || hwnd == nullptr || !IsWindow(hwnd))
            return false;
        // The point is converted to the area's coordinates, which HitTest expects. A nonzero
        // answer from the frame consumes the event, so the tab bar neither switches nor starts a
        // drag.
        const QPoint p = bar->mapTo(area_, m->position().toPoint());
        return ::SendMessage(hwnd, WM_XTP_TABCLIENT_MOUSE, message,
                             MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()))) != 0;
    }
    CXTPTabClientWnd* client_;
    QMdiArea* area_;
};

// Null for an index out of range and also for a window that is no CMDIChildWnd, so callers must
// test the result even for valid indexes.
CMDIChildWnd* CXTPTabClientWorkspace::GetItem(int i) const {
    return i >= 0 && i < GetItemCount()
               ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(items_[static_cast<size_t>(i)]))
               : nullptr;
}

CMDIChildWnd* CXTPTabClientWorkspace::GetSelectedItem() const {
    return current_ ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(current_)) : nullptr;
}

CXTPTabClientWnd::CXTPTabClientWnd() = default;
CXTPTabClientWnd::~CXTPTabClientWnd() {
    Detach();
}

QMdiArea* CXTPTabClientWnd::Area() const {
    return frame_ ? frame_->GetMdiArea() : nullptr;
}

CMDIChildWnd* CXTPTabClientWnd::ChildOf(QMdiSubWindow* sub) {
    return sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)) : nullptr;
}

// Serves one frame at a time and refuses a second call until Detach. frame_ and filter_ must be
// set before NewGroup, which reaches the area through the one and installs the other on its tab
// bar.
BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL) {
    QMdiArea* area = pFrame ? pFrame->GetMdiArea() : nullptr;
    if (area == nullptr || frame_ != nullptr)
        return FALSE;
    frame_ = pFrame;
    area->setViewMode(QMdiArea::SubWindowView);
    // Otherwise the area could maximize the next activated window when the previous one was
    // maximized, covering the other groups.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filter_ = new Filter(this, area);
    area->viewport()->installEventFilter(filter_);
    // The filter is the context object, so deleting it in Detach also ends this connection, which
    // captures this.
    QObject::connect(area, &QMdiArea::subWindowActivated, filter_,
                     [this](QMdiSubWindow* sub) { OnActivated(sub); });
    // While attached there is at least one group, even if empty. Windows already open are then
    // taken into it.
    NewGroup(0);
    UpdateContents();
    return TRUE;
}

// Does nothing harmful before Attach or when called twice, as the pointers are tested and then
// cleared. Area() works through frame_, so that is reset only after the filter has been removed.
void CXTPTabClientWnd::Detach() {
    if (QMdiArea* area = Area(); area && filter_) {
        area->viewport()->removeEventFilter(filter_);
        delete filter_;
    }
    filter_ = nullptr;
    groups_.clear();
    frame_ = nullptr;
}

// The position is clamped to the valid range, and groups_ owns the result. active_ is not
// adjusted, so callers that insert at or before the active group must do that themselves.
CXTPTabClientWorkspace* CXTPTabClientWnd::NewGroup(int at) {
    QMdiArea* area = Area();
    auto group = std::make_unique<CXTPTabClientWorkspace>();
    auto* bar = new QTabBar(area->viewport());
    bar->setObjectName("TabGroupBar");
    bar->setDocumentMode(true);
    bar->setTabsClosable(true);
    bar->setMovable(true);
    bar->setExpanding(false);
    bar->setElideMode(Qt::ElideRight);
    bar->installEventFilter(filter_);
    CXTPTabClientWorkspace* g = group.get();
    // The lambdas keep the group's address, which stays the same when groups_ is reordered. A
    // click only asks the area to activate the window; current_ and the layout follow in
    // OnActivated.
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this, g](int index) {
        if (index >= 0 && index < g->GetItemCount())
            if (QMdiArea* a = Area())
                a->setActiveSubWindow(g->items_[static_cast<size_t>(index)]);
    });
    // This only requests the close, which the window may refuse. Its entry is removed when the
    // viewport reports the child gone.
    QObject::connect(bar, &QTabBar::tabCloseRequested, bar, [g](int index) {
        if (index >= 0 && index < g->GetItemCount())
            if (QMdiSubWindow* sub = g->items_[static_cast<size_t>(index)])
                sub->close();
    });
    // Repeats a dragged tab's move in items_, since tab i must always stand for entry i. Moving 0
    // to 2 in A B C erases A and inserts it at 2, giving B C A.
    QObject::connect(bar, &QTabBar::tabMoved, bar, [g](int from, int to) {
        if (from < 0 || to < 0 || from >= g->GetItemCount() || to >= g->GetItemCount())
            return;
        auto item = g->items_[static_cast<size_t>(from)];
        g->items_.erase(g->items_.begin() + from);
        g->items_.insert(g->items_.begin() + to, item);
    });
    g->bar_ = bar;
    at = std::clamp(at, 0, GetWorkspaceCount());
    groups_.insert(groups_.begin() + at, std::move(group));
    return g;
}

CXTPTabClientWorkspace* CXTPTabClientWnd::GetWorkspace(int i) const {
    return i >= 0 && i < GetWorkspaceCount() ? groups_[static_cast<size_t>(i)].get() : nullptr;
}

CXTPTabClientWorkspace* CXTPTabClientWnd::GetActiveWorkspace() const {
    return GetWorkspace(active_);
}

// Sets only the group that receives new windows and commands. It does not activate a window, and a
// bad index is ignored.
void CXTPTabClientWnd::SetActiveWorkspace(int index) {
    if (index >= 0 && index < GetWorkspaceCount())
        active_ = index;
}

// Gives the group's position in groups_, which is good only until a group is inserted or removed.
int CXTPTabClientWnd::FindGroupOf(const QMdiSubWindow* sub) const {
    for (size_t g = 0; g < groups_.size(); ++g)
        for (const auto& item : groups_[g]->items_)
            if (item == sub)
                return static_cast<int>(g);
    return -1;
}

int CXTPTabClientWnd::FindWorkspace(const CWnd* child) const {
    return child ? FindGroupOf(qobject_cast<const QMdiSubWindow*>(child->GetWidget())) : -1;
}

// Appends to the active group and makes the window current there. A window that already has a
// group is left where it is, so repeated calls add no second tab.
void CXTPTabClientWnd::AddItem(CWnd* pChildWnd) {
    auto* sub = pChildWnd ? qobject_cast<QMdiSubWindow*>(pChildWnd->GetWidget()) : nullptr;
    CXTPTabClientWorkspace* g = GetActiveWorkspace();
    if (sub == nullptr || g == nullptr || FindGroupOf(sub) >= 0)
        return;
    g->items_.push_back(sub);
    g->current_ = sub;
    RefreshTabs(g);
    Relayout();
}

void CXTPTabClientWnd::AddSubWindow(QMdiSubWindow* sub) {
    if (sub == nullptr || groups_.empty())
        return;
    if (CMDIChildWnd* child = ChildOf(sub)) {
        AddItem(child);
        return;
    }
    // A window of the area that is no frame of ours still gets its tab.
    CXTPTabClientWorkspace* g = GetActiveWorkspace();
    g->items_.push_back(sub);
    g->current_ = sub;
    RefreshTabs(g);
    Relayout();
}

// Also clears out entries whose window has already been destroyed and which have become null. The
// argument is only compared, never dereferenced.
void CXTPTabClientWnd::RemoveSubWindow(QMdiSubWindow* sub) {
    bool changed = false;
    for (auto& g : groups_) {
        const auto before = g->items_.size();
        auto& items = g->items_;
        auto at =
            std::find_if(items.begin(), items.end(), [sub](const auto& p) { return p.data() == sub || !p; });
        // Remembers the position so that a neighbour can become current. Closing B in A B C gives
        // index 1 and selects C; closing C gives 2, which is clamped to 1 and selects B.
        const int index = at == items.end() ? -1 : static_cast<int>(at - items.begin());
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [sub](const auto& p) { return p.data() == sub || !p; }),
                    items.end());
        if (items.size() == before)
            continue;
        changed = true;
        if (!g->current_ || g->current_ == sub)
            g->current_ = items.empty()
                              ? nullptr
                              : items[static_cast<size_t>(std::clamp(index, 0, int(items.size()) - 1))];
        RefreshTabs(g.get());
    }
    if (!changed)
        return;
    RemoveEmptyGroups();
    Relayout();
}

// Runs backwards so that erasing does not shift groups still to be visited, and keeps the last
// group even when it is empty.
void CXTPTabClientWnd::RemoveEmptyGroups() {
    for (int g = GetWorkspaceCount() - 1; g >= 0 && GetWorkspaceCount() > 1; --g) {
        if (groups_[static_cast<size_t>(g)]->GetItemCount() > 0)
            continue;
        // The tab bar is a child of the viewport and is deleted here together with its
        // connections, which hold the group's address.
        delete groups_[static_cast<size_t>(g)]->bar_;
        groups_.erase(groups_.begin() + g);
        // Keeps active_ on the same group when an earlier one goes: active 2 with group 0 removed
        // becomes 1. If the active group was the last and is removed, the one before it takes
        // over.
        if (active_ > g || active_ >= GetWorkspaceCount())
            active_ = std::max(0, active_ - 1);
    }
}

// Does nothing for an unknown window, a target out of range or the window's own group. The source
// group makes the neighbour of the moved window current.
void CXTPTabClientWnd::MoveToGroup(QMdiSubWindow* sub, int target) {
    const int from = FindGroupOf(sub);
    if (from < 0 || target < 0 || target >= GetWorkspaceCount() || from == target)
        return;
    CXTPTabClientWorkspace* src = groups_[static_cast<size_t>(from)].get();
    CXTPTabClientWorkspace* dst = groups_[static_cast<size_t>(target)].get();
    auto& items = src->items_;
    const int index = static_cast<int>(std::find(items.begin(), items.end(), sub) - items.begin());
    items.erase(items.begin() + index);
    src->current_ =
        items.empty() ? nullptr : items[static_cast<size_t>(std::min(index, int(items.size()) - 1))];
    dst->items_.push_back(sub);
    dst->current_ = sub;
    active_ = target;
    RefreshTabs(src);
    RefreshTabs(dst);
    RemoveEmptyGroups();
    // Removing the emptied source group can shift the target. If group 0 held only this window and
    // it moved to group 1, it is now in group 0, so the index is looked up again.
    active_ = std::max(0, FindGroupOf(sub));
    Relayout();
    // Comes last, when groups and geometry are consistent, because activation leads back into
    // OnActivated.
    if (QMdiArea* area = Area())
        area->setActiveSubWindow(sub);
}

// A new group needs at least two windows in the active one, so that one stays behind. With several
// groups only the direction already in use is offered.
bool CXTPTabClientWnd::IsWorkspaceCommandEnabled(UINT nID) const {
    const CXTPTabClientWorkspace* g = GetActiveWorkspace();
    if (g == nullptr || g->GetItemCount() == 0)
        return false;
    switch (nID) {
    case ID_WINDOW_ARRANGE_PREVIOUS_GROUP:
        return active_ > 0;
    case ID_WINDOW_ARRANGE_NEXT_GROUP:
        return active_ + 1 < GetWorkspaceCount();
    case ID_WINDOW_NEW_VERTICAL_GROUP:
    case ID_WINDOW_NEW_HORIZONTAL_GROUP:
        // Groups lie one way: the second group chooses it.
        return g->GetItemCount() > 1 &&
               (GetWorkspaceCount() == 1 || vertical_ == (nID == ID_WINDOW_NEW_VERTICAL_GROUP));
    default:
        return false;
    }
}

bool CXTPTabClientWnd::RunWorkspaceCommand(UINT nID) {
    // Brings the groups in line with the area first, so that the enabled test and the choice of
    // window work on current data.
    UpdateContents();
    if (!IsWorkspaceCommandEnabled(nID))
        return false;
    QMdiSubWindow* sub = GetActiveWorkspace()->current_;
    // The window the area regards as current is preferred to the one remembered by the group,
    // provided it belongs to a group.
    if (QMdiArea* area = Area();
        area && area->currentSubWindow() && FindGroupOf(area->currentSubWindow()) >= 0)
        sub = area->currentSubWindow();
    if (sub == nullptr)
        return false;
    switch (nID) {
    case ID_WINDOW_ARRANGE_PREVIOUS_GROUP:
        MoveToGroup(sub, active_ - 1);
        return true;
    case ID_WINDOW_ARRANGE_NEXT_GROUP:
        MoveToGroup(sub, active_ + 1);
        return true;
    default:
        // The direction can change only while there is a single group, as Relayout applies it to
        // all of them.
        if (GetWorkspaceCount() == 1)
            vertical_ = nID == ID_WINDOW_NEW_VERTICAL_GROUP;
        // The new group goes directly after the active one, so active_ + 1 is its index in both
        // calls.
        NewGroup(active_ + 1);
        MoveToGroup(sub, active_ + 1);
        return true;
    }
}

void CXTPTabClientWnd::UpdateContents() {
    QMdiArea* area = Area();
    if (area == nullptr)
        return;
    const auto list = area->subWindowList(QMdiArea::CreationOrder);
    for (auto& g : groups_)
        for (const auto& item : g->items_)
            if (item && !list.contains(item.data()))
                RemoveSubWindow(item.data());
    // Hidden windows are left out for now. The filter adds them when they are shown.
    for (QMdiSubWindow* sub : list)
        if (FindGroupOf(sub) < 0 && !sub->isHidden())
            AddSubWindow(sub);
}

// Reached from tab clicks as well as from activation by the area itself. A window without a group
// is ignored, and otherwise its group becomes the active one.
void CXTPTabClientWnd::OnActivated(QMdiSubWindow* sub) {
    const int g = FindGroupOf(sub);
    if (g < 0)
        return;
    active_ = g;
    groups_[static_cast<size_t>(g)]->current_ = sub;
    RefreshTabs(groups_[static_cast<size_t>(g)].get());
    Relayout();
}

void CXTPTabClientWnd::RefreshTabs(CXTPTabClientWorkspace* g) {
    QTabBar* bar = g ? g->bar_ : nullptr;
    if (bar == nullptr)
        return;
    // Existing tabs are reused and only the surplus is removed. Signals are blocked so that
    // filling the bar is not reported as a user's action.
    const QSignalBlocker block(bar);
    while (bar->count() > g->GetItemCount())
        bar->removeTab(bar->count() - 1);
    for (int i = 0; i < g->GetItemCount(); ++i) {
        QMdiSubWindow* sub = g->items_[static_cast<size_t>(i)];
        const QString title = sub ? sub->windowTitle() : QString();
        if (i >= bar->count())
            bar->addTab(title);
        else
            bar->setTabText(i, title);
        bar->setTabIcon(i, sub ? sub->windowIcon() : QIcon());
        if (sub == g->current_)
            bar->setCurrentIndex(i);
    }
}

// Divides the viewport evenly among the groups. laying_ prevents nested passes, because the
// geometry and state changes made here raise events that call back in. The test for no groups also
// guards the divisions by n.
void CXTPTabClientWnd::Relayout() {
    QMdiArea* area = Area();
    if (area == nullptr || laying_ || groups_.empty())
        return;
    laying_ = true;
    const QRect all = area->viewport()->rect();
    const int n = GetWorkspaceCount();
    for (int i = 0; i < n; ++i) {
        CXTPTabClientWorkspace* g = groups_[static_cast<size_t>(i)].get();
        QRect r = all;
        if (vertical_) {
            // The last group takes the remainder of the integer division: 1000 pixels for three
            // groups give 333, 333 and 334.
            const int w = all.width() / n;
            r = QRect(all.left() + i * w, all.top(), i == n - 1 ? all.width() - i * w : w, all.height());
        } else {
            const int h = all.height() / n;
            r = QRect(all.left(), all.top() + i * h, all.width(), i == n - 1 ? all.height() - i * h : h);
        }
        const int barHeight = g->bar_->sizeHint().height();
        g->bar_->setGeometry(r.left(), r.top(), r.width(), barHeight);
        g->bar_->setVisible(g->GetItemCount() > 0);
        g->bar_->raise();
        // A group lower than its tab row gets a body of height 0 instead of a negative one.
        const QRect body(r.left(), r.top() + barHeight, r.width(), std::max(0, r.height() - barHeight));
        // The windows of a group lie on top of each other, the current one
        // uppermost (they stay shown, so that any of them can be activated).
        for (const auto& item : g->items_) {
            if (!item)
                continue;
            // Returned to the normal state first, so that the group's rectangle applies and not
            // that of a maximized or minimized window.
            if (item->isMaximized() || item->isMinimized())
                item->setWindowState(Qt::WindowNoState);
            item->setGeometry(body);
            // A hidden window is shown only if it belongs to a CMDIChildWnd with a live handle.
            // Other hidden windows stay hidden.
            if (item->isHidden() && IsWindow(ChildOf(item) ? ChildOf(item)->GetSafeHwnd() : nullptr))
                item->show();
        }
        if (g->current_)
            g->current_->raise();
    }
    laying_ = false;
}

// Takes a point in the area's coordinates and finds the window whose tab lies there. The window
// bodies and the free part of a tab row give null.
CMDIChildWnd* CXTPTabClientWnd::HitTest(CPoint clientPoint) const {
    QMdiArea* area = Area();
    if (area == nullptr)
        return nullptr;
    for (const auto& g : groups_) {
        QTabBar* bar = g->bar_;
        if (!bar->isVisible())
            continue;
        const int index = bar->tabAt(bar->mapFrom(area, QPoint(clientPoint.x, clientPoint.y)));
        if (index >= 0 && index < g->GetItemCount())
            return ChildOf(g->items_[static_cast<size_t>(index)]);
    }
    return nullptr;
}

int CXTPTabClientWnd::GetItemCount() const {
    int n = 0;
    for (const auto& g : groups_)
        n += g->GetItemCount();
    return n;
}

// The index counts through all groups in order. With groups of 2 and 3 windows, index 3 becomes 1
// in the second group. A negative index ends in the first group with an empty string.
CString CXTPTabClientWnd::GetItemText(int i) const {
    for (const auto& g : groups_) {
        if (i < g->GetItemCount())
            return i >= 0 && g->items_[static_cast<size_t>(i)]
                       ? CString(g->items_[static_cast<size_t>(i)]->windowTitle())
                       : CString();
        i -= g->GetItemCount();
    }
    return CString();
}

// Uses the same running count as GetItemText: the second window of the second group, after a group
// of 2, is 3. The result is -1 when the current window has no tab or there is none.
int CXTPTabClientWnd::GetCurSel() const {
    QMdiArea* area = Area();
    QMdiSubWindow* current = area ? area->currentSubWindow() : nullptr;
    int base = 0;
    for (const auto& g : groups_) {
        for (int i = 0; i < g->GetItemCount(); ++i)
            if (current && g->items_[static_cast<size_t>(i)] == current)
                return base + i;
        base += g->GetItemCount();
    }
    return -1;
}
