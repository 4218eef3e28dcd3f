// Drops onto the page: route entries dragged from a route-table window are
// handed to the drop assistant at the map point under the mouse.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

class RouteDropFilter : public QObject {
public:
    explicit RouteDropFilter(CTopologyView& view) : m_view(view) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
            return false;
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData() || !d->mimeData()->hasFormat(mapcommands::kRouteEntriesMime))
            return false;
        if (e->type() == QEvent::Drop) {
            const QPoint at = d->position().toPoint();
            const CPoint p = m_view.ClientToMap(CPoint(at.x(), at.y()));
            maps::CDropAssistant(m_view).DropMimeData(*d->mimeData(), p.x, p.y);
        }
        d->setDropAction(Qt::CopyAction);
        d->accept();
        return true;
    }

private:
    CTopologyView& m_view;
};

} // namespace

void CTopologyView::AcceptRouteDrops() {
    QWidget* surface = GetPaintWidget();
    if (surface == nullptr || m_routeDropFilter)
        return;
    m_routeDropFilter = std::make_shared<RouteDropFilter>(*this);
    surface->setAcceptDrops(true);
    surface->installEventFilter(m_routeDropFilter.get());
}
