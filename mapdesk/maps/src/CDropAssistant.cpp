// The drop entry of a map page: what kind of data was dropped, the drag item
// text placed item by item as one undo step, and the linking and layout of
// the devices a drop brought.
#include "maps/CDropAssistant.h"

#include "maps/CTopologyView.h"
#include "maps/DragItems.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/NetMapHelper.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/MapAutoLink.h"
#include "corelib/CoreLog.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"

#include "mfc/CWinApp.h"
#include "win32/Shell.h"

#include <log4cpp/Category.hh>

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>

namespace maps {

namespace {

log4cpp::Category& Log() {
    return CoreLog::Get("gui");
}

// Whether the rectangle covers another symbol of the page or the name below it.
bool CoversAnother(const canvas::CNetMap& map, const canvas::CCompBase& self, const QRect& rect) {
    for (const auto& c : map.GetComponentList())
        if (c.get() != &self && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice &&
            c->GetRect().adjusted(-10, -10, 10, 30).intersects(rect))
            return true;
    return false;
}

// Moves a symbol that covers another one down, then right, in steps of its
// own size until it covers nothing (or leaves it where it was).
void KeepClear(const canvas::CNetMap& map, canvas::CCompBase& symbol) {
    const QRect at = symbol.GetRect();
    if (!CoversAnother(map, symbol, at))
        return;
    const int step = at.height() + 40;
    for (int k = 1; k <= 20; ++k)
        for (const QPoint shift : {QPoint(0, k * step), QPoint(k * step, 0), QPoint(k * step, k * step)})
            if (!CoversAnother(map, symbol, at.translated(shift))) {
                symbol.SetRect(at.translated(shift));
                return;
            }
}

} // namespace

CDropAssistant::CDropAssistant(CTopologyView& view) : m_view(view) {}

QPoint CDropAssistant::NextFreeCentre(QPoint centre, const canvas::CNetMap& map, int hSpace, int vSpace) {
    const int half = canvas::MapRenderer::kSymbolSize / 2;
    return canvas::NetMapHelper::GetAppropriatePos(centre - QPoint(half, half), map, hSpace, vSpace) +
           QPoint(half, half);
}

canvas::CNetMap* CDropAssistant::Map() const {
    return m_view.GetNetMap();
}

canvas::CCompDevice* CDropAssistant::FindDevice(const std::string& name) const {
    return Map() && !name.empty() ? Map()->GetMapCompFinder().FindDevice(name) : nullptr;
}

void CDropAssistant::Commit(std::unique_ptr<canvas::CXCmdMultiple> bundle) {
    if (bundle && !bundle->IsEmpty())
        m_view.GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
}

CPoint CDropAssistant::ClientToMapPoint(CPoint client, CPoint scroll, double zoom) {
    if (zoom <= 0)
        zoom = 1.0;
    return CPoint(static_cast<int>(std::trunc((client.x + scroll.x) / zoom)),
                  static_cast<int>(std::trunc((client.y + scroll.y) / zoom)));
}

int CDropAssistant::DropOleData(const QMimeData& data, CPoint client) {
    const CPoint at = ClientToMapPoint(client, m_view.GetScrollPosition(), m_view.GetZoom());
    return DropMimeData(data, at.x, at.y);
}

int CDropAssistant::DropMimeData(const QMimeData& data, int x, int y) {
    if (!Map())
        return 0;
    if (data.hasFormat(mapcommands::kRouteEntriesMime)) {
        if (m_view.RefuseReadOnly())
            return 0;
        mapcommands::RouteEntryDrag drag;
        if (!mapcommands::DecodeRouteEntries(data.data(mapcommands::kRouteEntriesMime), drag))
            return 0;
        DropRouteEntries(drag, x, y);
        return 1;
    }
    if (data.hasUrls()) {
        // Files go to the main window, which imports them as when they are
        // dropped onto it; the drop lives for the message.
        DropFiles files;
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                files.paths.push_back(url.toLocalFile().toStdString());
        if (!files.paths.empty()) {
            if (CWnd* main = AfxGetMainWnd())
                main->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&files), 0);
            return 1;
        }
    }
    if (!data.hasText())
        return 0;
    if (m_view.RefuseReadOnly())
        return 0;
    return DropText(data.text().toStdString(), x, y);
}

int CDropAssistant::DropText(const std::string& text, int x, int y) {
    canvas::CNetMap* map = Map();
    if (!map)
        return 0;
    const DragItemsRead read = ReadDragItems(text);
    if (read.ipTable) {
        // The layer-2 relations of an address come from the layer-2 module,
        // which is not part of this program.
        Log().info("drop: the layer-2 relations of %s are not available", read.ipTableValue.c_str());
        return 1;
    }
    if (read.rejected) {
        // The whole text is read before anything is placed, so a piece that
        // is no item refuses the drop with the page as it was.
        Log().warn("drop refused: piece %zu of the dragged text is no item; nothing was placed",
                   read.items.size() + 1);
        return 0;
    }
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    std::vector<std::string> dropped;
    canvas::CCompDevice* firstNew = nullptr;
    QPoint at(x, y);
    for (const DragItemRecord& item : read.items) {
        const bool wasThere = dropped.empty() && FindDevice(item.name) != nullptr;
        if (IsWorkspaceObjectType(item.type)) {
            // Only the low 32 bits of a workspace object's id count.
            std::string deviceName = item.name;
            if (DropObjectByType(static_cast<std::uint32_t>(item.id), item.kind, item.name, at.x(), at.y(),
                                 bundle.get(), deviceName)) {
                if (dropped.empty() && !wasThere)
                    firstNew = FindDevice(deviceName);
                dropped.push_back(deviceName);
            }
        } else if (item.type == kDragNetworkSegment) {
            if (map->GetNetMapType() == canvas::kMapL3 && IsShownAsLink(item.name)) {
                AfxMessageBox(kShownAsLink, MB_OK | MB_ICONINFORMATION);
            } else {
                DropSegment(static_cast<std::uint32_t>(item.id), item.kind, item.name, at.x(), at.y(),
                            item.name, true, true, bundle.get());
                if (dropped.empty() && !wasThere)
                    firstNew = FindDevice(item.name);
                dropped.push_back(item.name);
            }
        } else if (item.type == kDragMapObject) {
            DropPathletItem(QVGuid2(static_cast<std::uint64_t>(item.id)), item.kind, item.name, at.x(),
                            at.y());
        } else {
            Log().info("drop: an item of type %d is not for a map; left out", item.type);
        }
        at = NextFreeCentre(at, *map);
    }
    LinkDroppedDevices(dropped, firstNew, *bundle);
    Commit(std::move(bundle));
    m_view.SyncScrollBar();
    m_view.Invalidate(TRUE);
    return 1;
}

void CDropAssistant::LinkDroppedDevices(const std::vector<std::string>& names, canvas::CCompDevice* firstNew,
                                        canvas::CXCmdMultiple& bundle) {
    canvas::CNetMap* map = Map();
    if (!map || (map->GetNetMapType() != canvas::kMapL3 && map->GetNetMapType() != canvas::kMapL2))
        return;
    // The devices this drop put on the page (those it only blinked stay
    // where they are).
    std::vector<canvas::CCompDevice*> fresh;
    for (canvas::CCompDevice* device : m_placed)
        if (!device->IsDeleted() && std::find(fresh.begin(), fresh.end(), device) == fresh.end())
            fresh.push_back(device);
    if (const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock(); topo && !fresh.empty()) {
        std::set<const canvas::CCompBase*> before;
        for (const auto& c : map->GetComponentList())
            before.insert(c.get());
        chartroom::AutoLinkNewDevices(*map, std::list<canvas::CCompBase*>(fresh.begin(), fresh.end()), *topo,
                                      PreferenceSettings::Instance().GetAutoLinkWidth(), bundle);
        // A LAN or cloud the links brought goes where it covers no symbol
        // or name of the page.
        for (const auto& c : map->GetComponentList())
            if (!before.count(c.get()) && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
                KeepClear(*map, *c);
    }
    if (fresh.size() > 1)
        LayoutDevices(fresh, bundle);

    // The first device on an empty layer-3 page offers its neighbours at its
    // top-right corner.
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    if (map->GetNetMapType() == canvas::kMapL3 && names.size() == 1 && firstNew && m_view.IsFirstDrop() &&
        map->GetRealDevices().size() == 1 && topo) {
        canvas::CCompDevice* device = FindDevice(names.front());
        const TopoDevice known = device ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
        if (known.isValid() && known.getMainType() != DeviceType::lan_switch) {
            CDlgExtendNeighbor* window = m_view.ExtendWindowFor(*device);
            CWaitCursor wait;
            if (window && window->LoadDevice(known.getName(), known.getSubType(), 1)) {
                const QPoint corner = m_view.GetViewport().MapToWindow(device->GetRect().topRight());
                CPoint screen(corner.x(), corner.y());
                m_view.ClientToScreen(&screen);
                window->ShowAt(POINT{screen.x, screen.y});
            }
        }
    }
    m_view.SetFirstDrop(false);
}

void CDropAssistant::LayoutDevices(const std::vector<canvas::CCompDevice*>& devices,
                                   canvas::CXCmdMultiple& bundle) {
    canvas::CMapEditCtrl& edit = *m_view.GetMapEditCtrl();
    edit.SelectClear();
    for (canvas::CCompDevice* device : devices)
        edit.SetObjectSelect(device, true);
    if (edit.GetSelectCount() == 0)
        return;
    LentFramePayload<LayoutRequestPayload> request(&bundle);
    m_view.SendMessage(kMsgLayoutRequest, 1, static_cast<LPARAM>(request.Handle()));
}

canvas::CCompDevice* CDropAssistant::RequestDevice(int deviceType, QPoint at, const std::string& name,
                                                   canvas::CXCmdMultiple* bundle) {
    DropDeviceRequest request;
    request.deviceType = deviceType;
    request.x = at.x();
    request.y = at.y();
    request.name = name;
    request.bundle = bundle;
    LentFramePayload<DropDeviceRequestPayload> lent(request);
    m_view.SendMessage(kMsgDropDeviceRequest, 0, static_cast<LPARAM>(lent.Handle()));
    return lent.Payload().value.device;
}

} // namespace maps
