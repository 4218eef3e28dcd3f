// The Overview pane (167): the active map drawn small, with the part that
// its window shows marked; a press or drag in the pane brings that part of
// the map into the window. The geometry is a plain class, tested without a
// window.
#pragma once

#include "mfc/CWnd.h"

#include <QPointF>
#include <QRect>
#include <QSize>

class CTopologyBaseView;

namespace shell {

// How a map's extent is fitted into the pane: scaled to fit with a margin
// and centred.
class OverviewGeometry {
public:
    OverviewGeometry(QRect extent, QSize pane);
    double Scale() const { return m_scale; }
    QPointF ToPane(QPointF mapPoint) const;
    QPointF ToMap(QPointF panePoint) const;
    // The window's part of the map (zoom, scroll and window size) in pane points.
    QRectF VisibleInPane(double zoom, QPoint scroll, QSize window) const;
    // The scroll position that centres the window on the map point under a
    // pane point (never below 0).
    static QPoint ScrollToCentre(QPointF mapPoint, double zoom, QSize window);
    static constexpr int kMargin = 6;

private:
    QRect m_extent;
    double m_scale = 1.0;
    QPointF m_offset;
};

} // namespace shell

class CMapOverviewPane : public CWnd {
public:
    // The map view the pane follows: the frame's active one unless set
    // (tests set it).
    static CTopologyBaseView* ActiveView();
    void Paint(class QPainter& painter, QSize size);
    // A press or drag at a point of the pane.
    void PanTo(QPoint panePoint, QSize size);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};
