// The Overview pane: the map of the active map window drawn to fit, redrawn
// while it shows, and the rectangle of what the window shows.
#include "shell/MapOverviewPane.h"

#include "shell/MainFrm.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "chartroom/CTopologyBaseView.h"
#include "maps/CTopologyView.h"
#include "mfc/CWinApp.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace shell {

// Draws the active map scaled to fit a small pane, outlines the part its window shows, and turns
// clicks and drags back into scrolling. The geometry is built afresh from the map's extent and the
// pane's size for each paint or pan and converts both ways, so a click lands on the map point
// drawn under it. The widget keeps no map state: it forwards its events to the pane, which looks
// up the active view each time.
OverviewGeometry::OverviewGeometry(QRect extent, QSize pane) : m_extent(extent) {
    const double w = std::max(1, pane.width() - 2 * kMargin);
    const double h = std::max(1, pane.height() - 2 * kMargin);
    // The smaller ratio fits both axes without distortion: a 1000 by 500 extent in 200 by 200
    // usable pixels gets 0.2, not 0.4.
    if (extent.width() > 0 && extent.height() > 0)
        m_scale = std::min(w / extent.width(), h / extent.height());
    m_offset = QPointF((pane.width() - extent.width() * m_scale) / 2 - extent.left() * m_scale,
                       (pane.height() - extent.height() * m_scale) / 2 - extent.top() * m_scale);
}

QPointF OverviewGeometry::ToPane(QPointF mapPoint) const {
    return mapPoint * m_scale + m_offset;
}

QPointF OverviewGeometry::ToMap(QPointF panePoint) const {
    return (panePoint - m_offset) / m_scale;
}

// Scroll is in zoomed pixels, so dividing by a nonzero zoom gives map units: scroll 600, width 800
// and zoom 2 cover map x 300 to 700.
QRectF OverviewGeometry::VisibleInPane(double zoom, QPoint scroll, QSize window) const {
    const QPointF topLeft(scroll.x() / zoom, scroll.y() / zoom);
    const QPointF bottomRight((scroll.x() + window.width()) / zoom, (scroll.y() + window.height()) / zoom);
    return QRectF(ToPane(topLeft), ToPane(bottomRight));
}

// Inverse of the above: map x 500 at zoom 2 in a window 800 wide gives 1000 - 400 = 600. Points
// near the top or left edge stop at 0.
QPoint OverviewGeometry::ScrollToCentre(QPointF mapPoint, double zoom, QSize window) {
    return QPoint(std::max(0, qRound(mapPoint.x() * zoom - window.width() / 2.0)),
                  std::max(0, qRound(mapPoint.y() * zoom - window.height() / 2.0)));
}

} // namespace shell

namespace {

// The map with some room around what it holds.
QRect ExtentOf(const canvas::CNetMap& map) {
    QRect r = map.GetExtent();
    // An empty extent would leave the geometry without a computed scale, so a 1000-unit square
    // stands in.
    if (r.isEmpty())
        r = QRect(0, 0, 1000, 1000);
    return r.adjusted(-20, -20, 20, 20);
}

class OverviewWidget : public QWidget {
public:
    OverviewWidget(CMapOverviewPane* pane, QWidget* parent) : QWidget(parent), pane_(pane) {
        setObjectName("MapOverview");
        setMinimumSize(80, 60);
        // What the window shows moves with every scroll and zoom there.
        auto* timer = new QTimer(this);
        timer->setInterval(400);
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            if (isVisible())
                update();
        });
        timer->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        pane_->Paint(p, size());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            pane_->PanTo(e->position().toPoint(), size());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Move events carry no single button, so the held buttons are tested; this makes dragging
        // pan continuously.
        if (e->buttons() & Qt::LeftButton)
            pane_->PanTo(e->position().toPoint(), size());
    }

private:
    // Not owned, and used unchecked, so the pane must outlive this widget's events.
    CMapOverviewPane* pane_;
};

} // namespace

CTopologyBaseView* CMapOverviewPane::ActiveView() {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame ? frame->GetActiveMapView() : nullptr;
}

QWidget* CMapOverviewPane::CreateWidget(QWidget* parent, DWORD) {
    return new OverviewWidget(this, parent);
}

void CMapOverviewPane::Paint(QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    CTopologyBaseView* view = ActiveView();
    const canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (map == nullptr) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap,
                         "Open a map to see its overview here.");
        return;
    }
    const QRect extent = ExtentOf(*map);
    const shell::OverviewGeometry geometry(extent, size);
    painter.save();
    const QPointF origin = geometry.ToPane(QPointF(0, 0));
    // Translate before scale, so the painter applies the same mapping as ToPane.
    painter.translate(origin);
    painter.scale(geometry.Scale(), geometry.Scale());
    canvas::MapRenderer::Draw(painter, *map, canvas::MapViewport(), extent);
    // Back to pane pixels: the rectangle below is already converted, and its pen stays 2 pixels
    // wide.
    painter.restore();
    const canvas::MapViewport vp = view->GetViewport();
    const QWidget* window = view->GetPaintWidget();
    if (window == nullptr)
        return;
    painter.setPen(QPen(QColor(200, 30, 30), 2));
    painter.setBrush(QColor(200, 30, 30, 30));
    painter.drawRect(geometry.VisibleInPane(vp.GetZoom(), vp.GetScroll(), window->size()));
}

void CMapOverviewPane::PanTo(QPoint panePoint, QSize size) {
    CTopologyBaseView* view = ActiveView();
    const canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    const QWidget* window = view ? view->GetPaintWidget() : nullptr;
    if (map == nullptr || window == nullptr)
        return;
    // Must use the same extent and size as Paint, or clicks would miss the drawn point.
    const shell::OverviewGeometry geometry(ExtentOf(*map), size);
    const QPoint scroll = shell::OverviewGeometry::ScrollToCentre(
        geometry.ToMap(panePoint), view->GetViewport().GetZoom(), window->size());
    view->ScrollToPosition(CPoint(scroll.x(), scroll.y()));
    // Moves the rectangle at once instead of at the next 400 ms tick.
    if (GetWidget())
        GetWidget()->update();
}
