// The sheet tabs of a multi-page map and the way they are drawn.
#include "maps/CQVExcelTabCtrl.h"

#include "maps/CExcelTabView.h"

#include "mfc/CFrameWnd.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPolygon>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Draws and runs a row of slanted sheet tabs below the pages of a map. CreateWidget stacks a page
// area over a tab bar, and the bar hands left presses and right releases back to the control,
// which passes the first to the container view and sends the second as a message to its owner.
// m_windows holds one window per tab in the order of the bar, so tabs must come and go through
// InsertItem and DeleteItem. Colours travel from the setters through each tab's data to
// paintEvent, which picks one and gives it to DrawTab.
constexpr int kTabHeight = 20;
const QColor kDefaultBack(0xEC, 0xE9, 0xD8);

// The page area: every page view fills it; the container shows one.
class PageArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o))
                w->setGeometry(rect());
    }
    // A page added between two resizes would keep its own geometry until the next one, so it is
    // fitted as soon as it arrives.
    void childEvent(QChildEvent* e) override {
        QWidget::childEvent(e);
        if (e->added())
            if (auto* w = qobject_cast<QWidget*>(e->child()))
                w->setGeometry(rect());
    }
};

// The tab row; colours per tab live in the tab data (back, selected back).
class SheetTabBar : public QTabBar {
public:
    SheetTabBar(CQVExcelTabCtrl* owner, QWidget* parent) : QTabBar(parent), m_owner(owner) {
        setShape(QTabBar::RoundedSouth);
        setDrawBase(false);
        // Tabs must keep the width of tabSizeHint, because DrawTab works out its width from the
        // text and not from the tab's rectangle.
        setExpanding(false);
        setUsesScrollButtons(true);
    }

protected:
    QSize tabSizeHint(int index) const override {
        return QSize(CQVExcelTabCtrlTheme::TabWidth(fontMetrics(), tabText(index), kTabHeight), kTabHeight);
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const int current = currentIndex();
        // The selected tab last, so that it lies over its neighbours.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count(); ++i) {
                const bool selected = i == current;
                // Pass 0 draws the unselected tabs, pass 1 the selected one.
                if (selected != (pass == 1))
                    continue;
                const QRect r = tabRect(i);
                const QVariantList colours = tabData(i).toList();
                // When only one of the two colours was set, the other is an invalid QColor and is
                // replaced below.
                QColor back = colours.size() == 2 ? colours[selected ? 1 : 0].value<QColor>() : kDefaultBack;
                if (!back.isValid())
                    back = selected ? QColor(Qt::white) : kDefaultBack;
                // DrawTab measures with the painter's font. It has to be the font tabSizeHint
                // measured with, or the shape would not fit its tab.
                painter.setFont(font());
                CQVExcelTabCtrlTheme::DrawTab(painter, r.topLeft(), r.height(), tabText(i), selected, back,
                                              Qt::black, true);
            }
        }
    }

    // The base class handles the press first, so that currentIndex() can already be the pressed
    // tab when the owner is told. A press beside the tabs leaves the index alone and reports the
    // current tab again.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) {
            e->accept();
            return;
        }
        QTabBar::mousePressEvent(e);
        m_owner->OnTabLButtonDown(currentIndex());
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) {
            // The page area starts at the parent's origin, since the layout has no margins, so a
            // point in the parent is also a client point of the control.
            const QPoint inCtrl = mapTo(parentWidget(), e->position().toPoint());
            m_owner->OnTabRButtonUp(CPoint(inCtrl.x(), inCtrl.y()));
            e->accept();
            return;
        }
        QTabBar::mouseReleaseEvent(e);
    }

private:
    CQVExcelTabCtrl* m_owner;
};

} // namespace

IMPLEMENT_DYNAMIC(CQVExcelTabCtrl, CWnd)

CQVExcelTabCtrl::CQVExcelTabCtrl() = default;

// The tab bar keeps a plain pointer to this control, so the window is destroyed while the control
// still exists.
CQVExcelTabCtrl::~CQVExcelTabCtrl() {
    DestroyWindow();
}

BOOL CQVExcelTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CQVExcelTabCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* root = new QWidget(parent);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_area = new PageArea(root);
    m_bar = new SheetTabBar(this, root);
    // Stretch 1 against 0 gives all spare height to the pages; the bar keeps its own.
    layout->addWidget(m_area, 1);
    layout->addWidget(m_bar, 0);
    return root;
}

// Answers with the page area, so that the client area leaves out the tab row. Until CreateWidget
// has run, the base class answers.
QWidget* CQVExcelTabCtrl::GetClientWidget() const {
    return m_area ? m_area : CWnd::GetClientWidget();
}

void CQVExcelTabCtrl::SetPageTheme() {
    if (m_bar)
        m_bar->update();
}

int CQVExcelTabCtrl::GetItemCount() const {
    return m_bar ? m_bar->count() : 0;
}

// The index is clamped: with three tabs, 99 appends at 3 and -5 inserts at 0. The window goes into
// m_windows at the position the bar returns, which keeps both in step.
int CQVExcelTabCtrl::InsertItem(int index, LPCTSTR text, CWnd* window) {
    if (!m_bar)
        return -1;
    index = std::clamp(index, 0, GetItemCount());
    // Adding a tab must not change the page the container shows.
    const bool blocked = m_bar->blockSignals(true);
    const int at = m_bar->insertTab(index, QString::fromUtf8(text ? text : ""));
    // Restores the earlier state, so signals a caller had already blocked stay blocked.
    m_bar->blockSignals(blocked);
    m_windows.insert(m_windows.begin() + at, window);
    return at;
}

BOOL CQVExcelTabCtrl::DeleteItem(int index) {
    if (!m_bar || index < 0 || index >= GetItemCount())
        return FALSE;
    m_bar->removeTab(index);
    // Only the entry goes; the window itself is not destroyed here.
    m_windows.erase(m_windows.begin() + index);
    // With page 2 of three shown, a removal leaves two tabs and the index drops to 1. Removing the
    // only tab leaves -1.
    if (m_nCurrentPage >= GetItemCount())
        m_nCurrentPage = GetItemCount() - 1;
    return TRUE;
}

CWnd* CQVExcelTabCtrl::GetItemWindow(int index) const {
    return index >= 0 && index < static_cast<int>(m_windows.size()) ? m_windows[static_cast<size_t>(index)]
                                                                    : nullptr;
}

// A window without a tab gives the number of entries, such as 3 for three tabs, and not -1.
// GetItemWindow answers null for that index.
int CQVExcelTabCtrl::FindItemWindow(const CWnd* window) const {
    const auto it = std::find(m_windows.begin(), m_windows.end(), window);
    return static_cast<int>(it - m_windows.begin());
}

CString CQVExcelTabCtrl::GetItemText(int index) const {
    if (!m_bar || index < 0 || index >= GetItemCount())
        return CString();
    return CString(m_bar->tabText(index).toUtf8().constData());
}

void CQVExcelTabCtrl::SetItemText(int index, LPCTSTR text) {
    if (m_bar && index >= 0 && index < GetItemCount())
        m_bar->setTabText(index, QString::fromUtf8(text ? text : ""));
}

int CQVExcelTabCtrl::GetCurSel() const {
    return m_bar ? m_bar->currentIndex() : -1;
}

// Moves the bar only; m_nCurrentPage and the container are not touched here.
void CQVExcelTabCtrl::SetCurSel(int index) {
    if (m_bar && index >= 0 && index < GetItemCount())
        m_bar->setCurrentIndex(index);
}

// Gives -1 over the pages and also on the part of the bar that has no tab.
int CQVExcelTabCtrl::HitTest(CPoint client) const {
    if (!m_bar)
        return -1;
    const QPoint inBar = m_bar->mapFrom(m_bar->parentWidget(), QPoint(client.x, client.y));
    return m_bar->rect().contains(inBar) ? m_bar->tabAt(inBar) : -1;
}

namespace {
// Slot 0 is the normal colour, slot 1 the selected one. The list is padded to two entries because
// its readers ignore any other size.
void SetTabColour(QTabBar* bar, int index, int slot, QColor color) {
    if (!bar || index < 0 || index >= bar->count())
        return;
    QVariantList colours = bar->tabData(index).toList();
    while (colours.size() < 2)
        colours.append(QColor());
    colours[slot] = color;
    bar->setTabData(index, colours);
    bar->update();
}
QColor TabColour(const QTabBar* bar, int index, int slot) {
    if (!bar || index < 0 || index >= bar->count())
        return QColor();
    const QVariantList colours = bar->tabData(index).toList();
    return colours.size() == 2 ? colours[slot].value<QColor>() : QColor();
}
} // namespace

void CQVExcelTabCtrl::SetTabBackColor(int index, QColor color) {
    SetTabColour(m_bar, index, 0, color);
}

void CQVExcelTabCtrl::SetSelTabBackColor(int index, QColor color) {
    SetTabColour(m_bar, index, 1, color);
}

QColor CQVExcelTabCtrl::GetTabBackColor(int index) const {
    return TabColour(m_bar, index, 0);
}

QColor CQVExcelTabCtrl::GetSelTabBackColor(int index) const {
    return TabColour(m_bar, index, 1);
}

// The result is in screen coordinates; a bad index gives a default CPoint.
CPoint CQVExcelTabCtrl::GetTabCenter(int index) const {
    if (!m_bar || index < 0 || index >= GetItemCount())
        return CPoint();
    const QPoint p = m_bar->mapToGlobal(m_bar->tabRect(index).center());
    return CPoint(p.x(), p.y());
}

CExcelTabView* CQVExcelTabCtrl::GetContainer() const {
    return dynamic_cast<CExcelTabView*>(GetParent());
}

// The record lives on the stack, which works because SendMessage returns only after the handler
// has finished; a handler must copy what it wants to keep. Without an owner the message goes to
// the parent.
void CQVExcelTabCtrl::OnTabRButtonUp(CPoint client) {
    if (!GetSafeHwnd())
        return;
    CPoint screen = client;
    ClientToScreen(&screen);
    TabRightClickRecord record{};
    record.hdr.hwndFrom = GetSafeHwnd();
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = static_cast<UINT>(NM_RCLICK);
    record.x = screen.x;
    record.y = screen.y;
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner && owner->GetSafeHwnd())
        owner->SendMessage(WM_TAB_RBUTTONUP, static_cast<WPARAM>(GetDlgCtrlID()),
                           reinterpret_cast<LPARAM>(&record));
}

void CQVExcelTabCtrl::OnTabLButtonDown(int selection) {
    CExcelTabView* container = GetContainer();
    if (selection < 0 || !container)
        return;
    // The bar may have moved to the pressed tab by now, so the test uses m_nCurrentPage and not
    // GetCurSel().
    if (selection == m_nCurrentPage) {
        // The page shown already: its view only becomes active again.
        if (CFrameWnd* frame = container->GetParentFrame())
            if (auto* view = dynamic_cast<CView*>(container->GetActivePageWindow()))
                frame->SetActiveView(view);
        return;
    }
    container->OnTabSelected(selection);
}

// Must stay equal to the width DrawTab returns. For height 20, a is 10 and s is 30, so text 40
// pixels wide needs 70.
int CQVExcelTabCtrlTheme::TabWidth(const QFontMetrics& fm, const QString& text, int height) {
    const int a = height / 2;
    const int s = a + height;
    return fm.horizontalAdvance(text) + s;
}

// With h 20 and text 40 wide, the long edge runs from x to x + 69, the short one from x + 9 to x +
// 59, and the text starts at x + 15.
int CQVExcelTabCtrlTheme::DrawTab(QPainter& painter, QPoint topLeft, int h, const QString& text,
                                  bool selected, QColor back, QColor textColor, bool bottom) {
    painter.save();
    const int x = topLeft.x();
    const int y = topLeft.y();
    const int a = h / 2;
    const int s = a + h;
    const QFontMetrics fm = painter.fontMetrics();
    const int w = fm.horizontalAdvance(text);
    const int t = fm.height();
    const QRect textRect(x + a + a / 2, y + (h - t) / 2 - 1, w, t);

    const int yNear = bottom ? y : y + h - 1; // the long edge, along the page
    const int yFar = bottom ? y + h - 1 : y;
    QPolygon shape;
    shape << QPoint(x, yNear) << QPoint(x + a - 1, yFar) << QPoint(x + w + s - a - 1, yFar)
          << QPoint(x + w + s - 1, yNear);
    painter.setPen(QPen(EdgeColor(), 1));
    painter.setBrush(back);
    painter.drawPolygon(shape);

    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignCenter, text);

    // The width of the text before the marker places the flag; the marker's own characters,
    // already drawn, are painted over with the back colour.
    const int marker = text.indexOf(QString::fromLatin1(kMasterMarker), 0, Qt::CaseInsensitive);
    if (marker >= 0) {
        // The master marker: a small yellow flag where the "$  " stands.
        const int left = textRect.left() + fm.horizontalAdvance(text.left(marker));
        const QRect pic(left, textRect.top(), fm.horizontalAdvance(QString::fromLatin1(kMasterMarker)), t);
        painter.fillRect(pic, back);
        painter.setPen(QPen(QColor(160, 96, 0), 1));
        painter.setBrush(QColor(255, 200, 0));
        const int cx = pic.left() + 2;
        painter.drawLine(cx, pic.top() + 1, cx, pic.bottom() - 1);
        painter.drawPolygon(QPolygon({QPoint(cx, pic.top() + 1), QPoint(pic.right() - 1, pic.top() + t / 4),
                                      QPoint(cx, pic.top() + t / 2)}));
    }

    // The selected tab opens into the page: no line along its long edge.
    if (selected) {
        painter.setPen(QPen(EdgeColor(), 1));
        painter.drawLine(x + a, yFar, x + 2 * a + w - 1, yFar);
        // Covers the outline's long edge with the tab's own colour, from x + 1 so that the corner
        // pixel at x stays.
        painter.setPen(QPen(back, 1));
        painter.drawLine(x + 1, yNear, x + w + s - 1, yNear);
    } else {
        painter.setPen(QPen(EdgeColor(), 1));
        painter.drawLine(x, yNear, x + w + s, yNear);
    }
    painter.restore();
    return w + s;
}
