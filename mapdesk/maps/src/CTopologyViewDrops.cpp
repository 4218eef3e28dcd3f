// Drops onto the page and drags out of it. What is dropped (drag item text,
// route entries of a route-table window, files) goes to the drop assistant
// at the drop's client point; selected symbols dragged past the page's edge
// leave it as drag item text for another page. The assistant's two requests
// to the page (a device to create, the selection to lay out) arrive as
// private messages with lent payloads.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"
#include "maps/DeviceKinds.h"
#include "maps/MapDragSource.h"
#include "maps/MapDrawing.h"

#include "canvas/CNetMap.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// What the page takes: drag item text, route entries and files.
bool IsForThePage(const QMimeData* data) {
    return data && (data->hasFormat(mapcommands::kRouteEntriesMime) || data->hasText() || data->hasUrls());
}

class DropFilter : public QObject {
public:
    explicit DropFilter(CTopologyView& view) : m_view(view) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
            return false;
        auto* d = static_cast<QDropEvent*>(e);
        if (!IsForThePage(d->mimeData()))
            return false;
        d->setDropAction(Qt::CopyAction);
        if (e->type() == QEvent::Drop) {
            const QPoint at = d->position().toPoint();
            const int handled =
                maps::CDropAssistant(m_view).DropOleData(*d->mimeData(), CPoint(at.x(), at.y()));
            if (!handled) {
                d->ignore();
                return true;
            }
        }
        d->accept();
        return true;
    }

private:
    CTopologyView& m_view;
};

} // namespace

void CTopologyView::AcceptDrops() {
    QWidget* surface = GetPaintWidget();
    if (surface == nullptr || m_dropFilter)
        return;
    m_dropFilter = std::make_shared<DropFilter>(*this);
    surface->setAcceptDrops(true);
    surface->installEventFilter(m_dropFilter.get());
}

bool CTopologyView::HasLeftThePage(CPoint client) const {
    CRect rect;
    GetClientRect(&rect);
    return !rect.PtInRect(client);
}

bool CTopologyView::DragSelectionOut() {
    QWidget* surface = GetPaintWidget();
    const std::string text = maps::MapDragText(m_editCtrl.GetSelectObjectList(), GetCurrentGlobalDevstock());
    if (!surface || text.empty())
        return false;
    // The symbols go back where they were: they leave as a copy.
    m_editCtrl.OnCaptureChanged(nullptr);
    ReleaseCapture();
    Invalidate(FALSE);
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    auto* drag = new QDrag(surface);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    return true;
}

LRESULT CTopologyView::OnDropDeviceRequest(WPARAM, LPARAM lParam) {
    auto* payload = PeekFramePayload<maps::DropDeviceRequestPayload>(static_cast<uintptr_t>(lParam),
                                                                     maps::kMsgDropDeviceRequest);
    // No request of the drop assistant's (a plain number, another message's
    // record): nothing is read or placed.
    if (!payload)
        return 0;
    if (!m_pNetMap)
        return 1;
    maps::DropDeviceRequest& request = payload->value;
    request.device = m_pNetMap->GetMapCompFinder().FindDevice(request.name);
    if (request.device)
        return 0;
    // The workspace's type of the device, when it knows it, decides the kind.
    int type = request.deviceType;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (const TopoDevice known = topo ? topo->FindDevice(request.name) : TopoDevice(); known.isValid())
        type = known.getSubType();
    const int main = QVDeviceFactory::Instance()->GetMainType(type);
    const int kind = maps::DeviceKindOf(main != 0 ? main : type, type);
    const QPoint at = maps::CDropAssistant::NextFreeCentre(QPoint(request.x, request.y), *m_pNetMap, 150, 10);
    std::string name = request.name;
    maps::CDropAssistant(*this).DropObjectByType(0, kind, request.name, at.x(), at.y(), request.bundle, name);
    request.device = m_pNetMap->GetMapCompFinder().FindDevice(name);
    return 0;
}

LRESULT CTopologyView::OnLayoutRequest(WPARAM, LPARAM lParam) {
    auto* payload =
        PeekFramePayload<maps::LayoutRequestPayload>(static_cast<uintptr_t>(lParam), maps::kMsgLayoutRequest);
    if (!payload || !payload->value || !m_pNetMap)
        return 0;
    std::vector<canvas::CCompDevice*> devices;
    for (canvas::CCompBase* object : m_editCtrl.GetSelectObjectList())
        if (auto* device = dynamic_cast<canvas::CCompDevice*>(object);
            device && device->GetType() != canvas::kTypeSwitchPort)
            devices.push_back(device);
    if (maps::LayoutNewDevices(*m_pNetMap, devices, *payload->value) > 0) {
        SyncScrollBar();
        Invalidate(FALSE);
    }
    return 0;
}
