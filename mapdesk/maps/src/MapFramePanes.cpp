// The design-map frame's pane group behind its collapsible splitter: the
// panes as pages of one tab group, the splitter as a QSplitter whose handle
// is a window of the program (so a click on it reaches WM_LBUTTONDOWN as the
// frame sends it), and the button that opens and collapses the group.
#include "maps/MapFramePanes.h"

#include "resdeck/Resdeck.h"
#include "win32/Messages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace maps {

// Keeps a frame's panes as tabs beside its client window and opens or collapses that group with a
// button on the splitter. The manager creates the tab pages and asks the frame by message for a
// pane's window when it is needed. A small window lies over the splitter handle; a click on its
// button flips the open flag, and the container turns that into new splitter sizes. The handle
// paints the button and the window tests clicks against it, both through ButtonArea, so the two
// must keep sharing that rule. InstallDockingPanes has to come first, as panes can't be created
// without a container.
QRect PaneSplitRules::ButtonArea(QRect client) {
    const int mid = client.top() + client.height() / 2;
    return QRect(QPoint(client.left(), mid - kButtonHalfHeight),
                 QPoint(client.right(), mid + kButtonHalfHeight))
        .normalized();
}

std::pair<int, int> PaneSplitRules::SizesAfterToggle(bool nowOpen, int splitterLeft, QRect second,
                                                     int firstSize, int secondSize, int splitterWidth,
                                                     bool rtl) {
    const int total = firstSize + secondSize + splitterWidth;
    const int x = splitterLeft + (nowOpen ? kOpenOffset : 0);
    // The wished position becomes a share of the second pane's width and is then applied to the
    // total. Closing with sizes 300 and 692, a splitter of 8 at x 300 and the second pane at 308
    // gives -8 / 692, so first is -11 and is clamped to 0, leaving {0, 992}. A second pane without
    // width gives a ratio of 0.
    const double ratio = second.width() > 0 ? double(x - second.left()) / second.width() : 0.0;
    int first = static_cast<int>(total * ratio);
    // From right to left the second pane lies on the left and the share measures its side, so the
    // first pane gets the remainder. On closing, the ratio is 1 and first becomes -splitterWidth,
    // which the clamp raises to 0.
    if (rtl)
        first = total - first - splitterWidth;
    // The inner max keeps the upper bound from falling below 0; std::clamp is undefined when its
    // bounds are reversed.
    first = std::clamp(first, 0, std::max(0, total - splitterWidth));
    return {first, std::max(0, total - first - splitterWidth)};
}

} // namespace maps

// ---- the splitter handle ------------------------------------------------------------

namespace {

class PaneSplitterHandle : public QSplitterHandle {
public:
    PaneSplitterHandle(Qt::Orientation o, QSplitter* parent) : QSplitterHandle(o, parent) {}
    // Borrowed from the container, which owns the window. It is null until createHandle sets it
    // and stays null if the window couldn't be created; the handle then behaves like a plain one
    // without a button.
    CQVDockingPaneSplitterWnd* wnd = nullptr;

protected:
    // The button is the splitter window's: a press there is not a drag.
    void mousePressEvent(QMouseEvent* e) override {
        if (wnd && e->button() == Qt::LeftButton &&
            maps::PaneSplitRules::ButtonArea(rect()).contains(e->position().toPoint())) {
            e->accept();
            return;
        }
        QSplitterHandle::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // The arrow shows only while the left button is up, so a drag that crosses the button area
        // keeps the split cursor.
        if (wnd && maps::PaneSplitRules::ButtonArea(rect()).contains(e->position().toPoint()) &&
            !(e->buttons() & Qt::LeftButton))
            setCursor(Qt::ArrowCursor);
        else
            setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        QSplitterHandle::mouseMoveEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QSplitterHandle::resizeEvent(e);
        // The window has to cover the whole handle, because its client area is what clicks are
        // tested against.
        if (wnd && wnd->GetWidget())
            wnd->GetWidget()->setGeometry(rect());
    }
    void paintEvent(QPaintEvent* e) override {
        QSplitterHandle::paintEvent(e);
        if (!wnd)
            return;
        const QPixmap button = resdeck::Bitmap(wnd->IsOpenFlag() ? 7064 : 7063);
        if (button.isNull())
            return;
        QPainter p(this);
        p.drawPixmap(maps::PaneSplitRules::ButtonArea(rect()), button);
    }
};

} // namespace

class PaneSplitter : public QSplitter {
public:
    PaneSplitter(CQVDockingPaneSplitterContainer* container, QWidget* parent)
        : QSplitter(Qt::Horizontal, parent), m_container(container) {}

protected:
    // QSplitter calls this itself as widgets are inserted, the first time while the container's
    // constructor is still running. CreateSplitter may therefore use only members that are ready
    // by then.
    QSplitterHandle* createHandle() override {
        auto* handle = new PaneSplitterHandle(orientation(), this);
        handle->wnd = m_container->CreateSplitter(handle);
        return handle;
    }

private:
    CQVDockingPaneSplitterContainer* m_container;
};

// ---- the splitter window --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQVDockingPaneSplitterWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CQVDockingPaneSplitterWnd::SetOpenFlag(bool open) {
    // Changes the flag and the picture only. Whoever wants the group to move as well must also
    // call the container's ApplyToggle, as OnLButtonDown does.
    m_bOpen = open;
    if (QWidget* w = GetWidget(); w && w->parentWidget())
        w->parentWidget()->update(); // the handle draws the button
}

CRect CQVDockingPaneSplitterWnd::GetButtonArea() const {
    CRect client;
    GetClientRect(&client);
    const QRect r =
        maps::PaneSplitRules::ButtonArea(QRect(client.left, client.top, client.Width(), client.Height()));
    // CRect excludes its right and bottom edges while QRect includes them: columns 0 to 7 become 0
    // to 8.
    return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void CQVDockingPaneSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    // Outside the button the handle's own drag moves the split.
    if (!GetButtonArea().PtInRect(point))
        return;
    // Flipped first, since ApplyToggle expects the new state and not the one being left.
    SetOpenFlag(!m_bOpen);
    if (m_container)
        m_container->ApplyToggle(m_bOpen);
}

// FALSE leaves the cursor unset here; the handle picks it in mouseMoveEvent.
BOOL CQVDockingPaneSplitterWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return FALSE;
}

// ---- the container ----------------------------------------------------------------------

CQVDockingPaneSplitterContainer::CQVDockingPaneSplitterContainer(QWidget* parent) {
    m_splitter = new PaneSplitter(this, parent);
    m_splitter->setObjectName("MapPaneSplitter");
    m_splitter->setChildrenCollapsible(true);
    m_splitter->setHandleWidth(8);
    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setObjectName("MapPaneGroup");
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    // The tab group takes index 0 and the client index 1. SetClient, NonEmptyPaneCount and
    // ApplyToggle depend on that order.
    m_splitter->addWidget(m_tabs);
}

CQVDockingPaneSplitterContainer::~CQVDockingPaneSplitterContainer() = default;

// The splitter window lies over its handle (which belongs to the splitter):
// a press reaches the window first and, outside the button, the handle's drag.
CQVDockingPaneSplitterWnd* CQVDockingPaneSplitterContainer::CreateSplitter(QWidget* handle) {
    auto wnd = std::make_unique<CQVDockingPaneSplitterWnd>(this);
    if (!wnd->Create(nullptr, nullptr, WS_CHILD, CRect(), nullptr, 0))
        return nullptr;
    QWidget* w = wnd->GetWidget();
    w->setParent(handle);
    w->setGeometry(handle->rect());
    w->show();
    // The container owns the window through m_splitters; m_last and the handle only point to it.
    m_last = wnd.get();
    m_splitters.push_back(std::move(wnd));
    return m_last;
}

void CQVDockingPaneSplitterContainer::SetClient(QWidget* client) {
    if (client == nullptr || m_splitter->indexOf(client) >= 0)
        return;
    // Takes out an earlier client but keeps the tab group. setParent(nullptr) detaches the widget
    // without deleting it, so its owner remains responsible for it.
    while (m_splitter->count() > 1)
        m_splitter->widget(1)->setParent(nullptr);
    m_splitter->addWidget(client);
    m_splitter->setStretchFactor(1, 1);
    // The group starts collapsed; the button or the frame opens it.
    m_splitter->setSizes({0, std::max(1, m_splitter->width())});
}

int CQVDockingPaneSplitterContainer::NonEmptyPaneCount() const {
    int n = 0;
    // The tab group counts only if it has a tab, while a widget after it always counts.
    // ApplyToggle thus does nothing until there are both a pane and a client.
    for (int i = 0; i < m_splitter->count(); ++i)
        if (i > 0 || m_tabs->count() > 0)
            ++n;
    return n;
}

void CQVDockingPaneSplitterContainer::ApplyToggle(bool nowOpen) {
    if (NonEmptyPaneCount() < 2)
        return;
    QWidget* second = m_splitter->widget(1);
    // In a QSplitter, handle(1) is the one between widgets 0 and 1; handle(0) is always hidden.
    QSplitterHandle* handle = m_splitter->handle(1);
    const QList<int> sizes = m_splitter->sizes();
    // Taken in global coordinates like the handle's position, because SizesAfterToggle subtracts
    // one from the other.
    const QRect secondRect(second->mapToGlobal(QPoint(0, 0)), second->size());
    const auto [first, rest] = maps::PaneSplitRules::SizesAfterToggle(
        nowOpen, handle->mapToGlobal(QPoint(0, 0)).x(), secondRect, sizes.value(0), sizes.value(1),
        m_splitter->handleWidth(), m_splitter->layoutDirection() == Qt::RightToLeft);
    m_splitter->setSizes({first, rest});
}

// ---- panes and their manager ------------------------------------------------------------

void CQVDockingPane::SetTitle(LPCTSTR title) {
    m_title = title ? title : "";
    if (m_group)
        if (const int i = m_group->indexOf(m_page); i >= 0)
            m_group->setTabText(i, m_title.ToQString());
}

void CQVDockingPane::SetIconId(UINT iconId) {
    if (m_group)
        if (const int i = m_group->indexOf(m_page); i >= 0)
            m_group->setTabIcon(i, resdeck::Icon(iconId));
}

void CQVDockingPane::Attach(CWnd* pWnd) {
    // Stored even when null, which makes IsValid false again. The child's widget, if there is one,
    // moves into the page's layout.
    m_child = pWnd;
    if (pWnd && pWnd->GetWidget()) {
        pWnd->GetWidget()->setParent(m_page);
        m_page->layout()->addWidget(pWnd->GetWidget());
        pWnd->GetWidget()->show();
    }
}

bool CQVDockingPane::IsValid() const {
    // Decides whether the frame is asked for a window: false before Attach and also once the
    // child's window no longer exists.
    return m_child != nullptr && ::IsWindow(m_child->GetSafeHwnd());
}

CQVDockingPaneManager::~CQVDockingPaneManager() = default;

BOOL CQVDockingPaneManager::InstallDockingPanes(CFrameWnd* pSite, QWidget* parent) {
    if (pSite == nullptr || parent == nullptr)
        return FALSE;
    m_site = pSite;
    m_container = std::make_unique<CQVDockingPaneSplitterContainer>(parent);
    // tabBarClicked reports mouse clicks and not setCurrentIndex, so ShowPane doesn't set off
    // OnTabClicked.
    QObject::connect(m_container->GetTabGroup()->tabBar(), &QTabBar::tabBarClicked,
                     m_container->GetTabGroup(), [this](int index) { OnTabClicked(index); });
    return TRUE;
}

// Every pane joins the one group beside the map, whatever its rectangle and
// neighbour.
CQVDockingPane* CQVDockingPaneManager::CreatePane(UINT nID, const RECT&, CQVDockingPane*) {
    // An ID can be used once; a second request returns null and leaves the first pane untouched.
    if (!m_container || m_panes.count(nID) != 0)
        return nullptr;
    QTabWidget* group = m_container->GetTabGroup();
    auto* page = new QWidget(group);
    page->setObjectName(QString("Pane%1").arg(nID));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Panes are made open, tabbed together: the splitter decides whether the
    // group shows. Their windows come when a pane is first shown or chosen.
    group->addTab(page, QString());
    auto pane = std::make_unique<CQVDockingPane>(nID, page, group);
    CQVDockingPane* raw = pane.get();
    raw->m_closed = false;
    // The manager owns the pane and callers only borrow the pointer, while the page belongs to the
    // tab group.
    m_panes[nID] = std::move(pane);
    return raw;
}

CQVDockingPane* CQVDockingPaneManager::FindPane(UINT nID) const {
    auto it = m_panes.find(nID);
    return it == m_panes.end() ? nullptr : it->second.get();
}

// Brings the tab to the front but doesn't touch the splitter sizes, so by itself it doesn't open a
// collapsed group.
void CQVDockingPaneManager::ShowPane(UINT nID) {
    CQVDockingPane* pane = FindPane(nID);
    if (!pane || !m_container)
        return;
    // SendMessage returns only after the frame has handled the notice, so a window attached there
    // is in place before the tab is selected.
    if (!pane->IsValid() && m_site && m_site->GetSafeHwnd())
        m_site->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pane));
    QTabWidget* group = m_container->GetTabGroup();
    const int index = group->indexOf(pane->GetPage());
    pane->m_closed = false;
    group->setTabVisible(index, true);
    group->setCurrentIndex(index);
}

void CQVDockingPaneManager::ClosePane(UINT nID) {
    CQVDockingPane* pane = FindPane(nID);
    if (!pane || !m_container)
        return;
    // Only the tab is hidden. Page and child window remain, and ShowPane can bring them back
    // without asking the frame again while the window is valid.
    pane->m_closed = true;
    QTabWidget* group = m_container->GetTabGroup();
    group->setTabVisible(group->indexOf(pane->GetPage()), false);
}

CQVDockingPane* CQVDockingPaneManager::GetSelectedPane() const {
    if (!m_container)
        return nullptr;
    QWidget* page = m_container->GetTabGroup()->currentWidget();
    for (const auto& [id, pane] : m_panes)
        if (pane->GetPage() == page && !pane->IsClosed())
            return pane.get();
    return nullptr;
}

void CQVDockingPaneManager::OnTabClicked(int index) {
    if (!m_container || !m_site || !m_site->GetSafeHwnd())
        return;
    // A click beside the tabs arrives as index -1, for which widget() returns null; no pane
    // matches and nothing is sent.
    QWidget* page = m_container->GetTabGroup()->widget(index);
    for (const auto& [id, pane] : m_panes) {
        if (pane->GetPage() != page)
            continue;
        // The window is requested before the activation notice, so the frame can have it attached
        // by the time it handles that notice.
        if (!pane->IsValid())
            m_site->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_SHOWWINDOW,
                                reinterpret_cast<LPARAM>(pane.get()));
        // Lives on the stack, which is enough because SendMessage waits for the handler; the
        // receiver must not keep the pointer.
        XTP_DOCKINGPANE_ACTION action;
        action.action = xtpPaneActionActivated;
        action.pPane = pane.get();
        m_site->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&action));
        return;
    }
}
