// Adding one device to a map page, the way every drop and view command that
// brings a device ends: a device there already is pointed at instead, and an
// addition is recorded for undo.
#include "maps/CDropAssistant.h"

#include "chartroom/SegmentDrawing.h"

#include "maps/CTopologyView.h"
#include "maps/DeviceKinds.h"
#include "maps/MapDrawing.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/MapRenderer.h"
#include "canvas/NetMapHelper.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapAutoLink.h"
#include "corelib/CoreLog.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"

#include "mfc/CWinApp.h"

#include <log4cpp/Category.hh>

#include <QTimer>
#include <QWidget>

#include <list>
#include <set>

namespace maps {

namespace {

// Puts a device symbol on the current page or, if the page already has a device of that name,
// selects, centres and briefly highlights that one. A LAN dropped on a layer-2 page is expanded
// into its member devices, which are added by recursion. Additions are recorded in the caller's
// undo bundle, or in one made and committed here when the caller passes none. New symbols are also
// appended to m_placed, which tells the LAN branch and the later linking step what is really new.
log4cpp::Category& Log() {
    return CoreLog::Get("gui");
}

constexpr int kBlinkMs = 1500;
constexpr int kLanCaptionFlags = MB_OK | MB_ICONINFORMATION;

bool OnComponent(const canvas::CNetMap& map, QPoint point) {
    // Links do not count, so a point inside a link's rectangle is still free.
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() != canvas::kTypeLink && c->GetRect().contains(point))
            return true;
    return false;
}

} // namespace

bool CDropAssistant::IsShownAsLink(const std::string& name) {
    return chartroom::IsSegmentShownAsLink(name);
}

void CDropAssistant::BlinkObject(canvas::CCompBase* object) {
    if (!object)
        return;
    canvas::CMapEditCtrl& edit = *m_view.GetMapEditCtrl();
    edit.SelectClear();
    edit.SetObjectSelect(object, true);
    m_view.CenterComp(object);
    // An object still highlighted from an earlier call gets no second timer; the one already
    // running will clear it.
    if (!object->IsHighlighted()) {
        object->SetHighlighted(true);
        // Found again by id when the moment is over: the object may have left
        // the page by then.
        if (QWidget* surface = m_view.GetPaintWidget()) {
            // The timer captures the view and the id, not this assistant or the object. With the
            // paint widget as its context, it does not fire once that widget is destroyed.
            CTopologyView* view = &m_view;
            const canvas::ObjectId id = object->GetId();
            QTimer::singleShot(kBlinkMs, surface, [view, id] {
                if (canvas::CNetMap* map = view->GetNetMap())
                    if (canvas::CCompBase* comp = map->GetMapCompFinder().FindById(id))
                        comp->SetHighlighted(false);
                view->Invalidate(FALSE);
            });
        }
    }
    m_view.Invalidate(FALSE);
}

int CDropAssistant::AddDeviceToMap(int deviceType, int x, int y, const std::string& /*label*/,
                                   const std::string& name, canvas::CXCmdMultiple* bundle, bool reportLan,
                                   bool autoLink) {
    canvas::CNetMap* map = Map();
    if (!map || name.empty())
        return 0;
    // 0 means that nothing was added, so a caller that needs the device looks it up by name
    // afterwards.
    if (canvas::CCompDevice* there = FindDevice(name)) {
        BlinkObject(there);
        return 0;
    }
    if (map->GetNetMapType() == canvas::kMapL3 && IsShownAsLink(name))
        return 0;
    const int mapType = MapTypeOfDeviceType(deviceType);
    if (QVDeviceFactory::Instance()->GetRegister(deviceType) == nullptr ||
        canvas::CSymbolManager::Instance().FindASymbol(mapType) == nullptr) {
        Log().warn("drop: %s has the device type %d, which has no symbol; left out", name.c_str(),
                   deviceType);
        return 0;
    }

    // Exactly one of the two bundles is used. With a caller's bundle, own stays null and the
    // Commit calls below do nothing, which leaves the undo step to the caller.
    auto own = bundle ? nullptr : std::make_unique<canvas::CXCmdMultiple>();
    canvas::CXCmdMultiple& into = bundle ? *bundle : *own;
    // A LAN on a layer-2 page is the layer-2 devices on it, never a symbol.
    if (map->GetNetMapType() == canvas::kMapL2 && mapType == canvas::kTypeLan) {
        const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
        std::vector<std::string> members;
        const std::optional<NetAddress> subnet = NetAddress::parse(name);
        if (topo && subnet) {
            // A device can be listed as a LAN member more than once; seen keeps its first entry.
            // Members the workspace does not know are left out.
            std::set<std::string> seen;
            for (const LanMember& m : topo->GetLanInfo(*subnet).members)
                if (topo->FindDevice(m.deviceName).isValid() && seen.insert(m.deviceName).second)
                    members.push_back(m.deviceName);
        }
        if (members.empty()) {
            if (reportLan)
                AfxMessageBox(kLanNotDiscovered, kLanCaptionFlags);
            return 0;
        }
        // The step is taken before the test, so the first point tried is (120, 250), then (140,
        // 400), until one lies on no symbol.
        QPoint at(100, 100);
        do
            at += QPoint(20, 150);
        while (OnComponent(*map, at));
        // Members already on the page are blinked and not appended to m_placed, so the entries
        // from this index on are the ones added by the loop.
        const std::size_t before = m_placed.size();
        for (const std::string& member : members) {
            const TopoDevice device = topo->FindDevice(member);
            AddDeviceToMap(device.getSubType(), at.x(), at.y(), device.getName(), device.getName(), &into,
                           false, autoLink);
            at = NextFreeCentre(at, *map);
        }
        const std::vector<canvas::CCompDevice*> added(m_placed.begin() + static_cast<std::ptrdiff_t>(before),
                                                      m_placed.end());
        if (autoLink && !added.empty())
            chartroom::AutoLinkNewDevices(*map, std::list<canvas::CCompBase*>(added.begin(), added.end()),
                                          *topo, PreferenceSettings::Instance().GetAutoLinkWidth(), into);
        // The first member is centred whether it is new or was there before.
        if (canvas::CCompDevice* first = FindDevice(members.front()))
            m_view.CenterComp(first);
        Commit(std::move(own));
        return added.empty() ? 0 : 1;
    }

    // x and y are the symbol's centre, while the rectangle needs its top-left corner.
    const int half = canvas::MapRenderer::kSymbolSize / 2;
    canvas::CCompDevice* device = map->AddDeviceComponent(
        QRect(x - half, y - half, canvas::MapRenderer::kSymbolSize, canvas::MapRenderer::kSymbolSize),
        mapType);
    if (!device) {
        // The page refused the symbol: nothing was added.
        m_view.SetFocus();
        return 0;
    }
    device->SetName(name);
    auto cmd = std::make_unique<canvas::CXCmdAddComp>();
    cmd->Init(map, device);
    cmd->Do();
    into.AddCommand(std::move(cmd));
    // The page grows before the scroll bars are synchronised, so that they take in the new extent.
    GrowPageFor(*map, device->GetRect());
    m_view.SyncScrollBar();
    map->ApplyDeviceBackColors();
    m_placed.push_back(device);
    Commit(std::move(own));
    m_view.SetFocus();
    m_view.Invalidate(FALSE);
    return 1;
}

} // namespace maps
