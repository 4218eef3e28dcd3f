// Dropped workspace objects (devices, switch ports, interfaces, device
// groups, sites), network segments and map objects. Each item's name is
// looked up in the open workspace; what the workspace does not know is left
// out with a line in the log.
#include "maps/CDropAssistant.h"

#include "maps/CTopologyView.h"
#include "maps/DeviceKinds.h"
#include "maps/DragItems.h"
#include "maps/MapDrawing.h"

#include "mapcommands/MapCmdTargets.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/NetMapHelper.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapAutoLink.h"
#include "chartroom/MapNeighbours.h"
#include "corelib/CoreLog.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/IpAddress.h"

#include "mfc/CWinApp.h"

#include <log4cpp/Category.hh>

#include <QFont>

#include <algorithm>
#include <list>

namespace maps {

namespace {

log4cpp::Category& Log() {
    return CoreLog::Get("gui");
}

// These offsets lie past the plain device types but resolve by device name just as those do, so
// DropObjectByType sends both down one branch.
bool IsDeviceOffset(int offset) {
    return offset == kKindLanDevice || offset == kKindWanDevice || offset == kKindEndSystem ||
           offset == kKindDmvpnDevice;
}

// A workspace colour (0x00bbggrr); 0 is none.
QColor ColourOf(unsigned colorRef) {
    // The invalid QColor is what callers test with isValid() before they set a fill. Pure black is
    // also 0 and so counts as no colour.
    if (colorRef == 0)
        return QColor();
    // The lowest byte is red: 0x000080FF gives red 255, green 128, blue 0, an orange.
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

// The site object takes its fonts as text, so the font travels in QFont's own string form. The
// size is in pixels, not points.
std::string BoldArial(int pixels) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font.toString().toStdString();
}

// Whether a comma-separated interface list names the interface (full or
// short names).
bool ListsInterface(const std::string& list, const std::string& name) {
    for (const std::string& item : StlHelper::split(list, ','))
        if (InterfaceTypeCfg::Instance().sameInterface(StlHelper::trim(item), name))
            return true;
    return false;
}

// Walks the whole component list, skips objects marked deleted and compares names without regard
// to case. The map keeps ownership of the object returned; null means there is none of that type
// and name.
canvas::CCompBase* FindObject(const canvas::CNetMap& map, int type, const std::string& name) {
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == type && StlHelper::iequals(c->GetName(), name))
            return c.get();
    return nullptr;
}

} // namespace

// Works in two stages: the branches turn the dropped text into a workspace device, with a port or
// interface where one was named, and only then is anything drawn. A failed lookup therefore
// returns 0 with the bundle untouched. Groups and sites leave early, as their own methods draw and
// commit them. A 1 means the name was resolved; the result of AddDeviceToMap is not looked at.
int CDropAssistant::DropObjectByType(std::uint32_t /*id*/, int kind, const std::string& name, int x, int y,
                                     canvas::CXCmdMultiple* bundle, std::string& deviceName) {
    canvas::CNetMap* map = Map();
    if (!map)
        return 0;
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    // Kinds below the device type count are plain types, and the rest are told apart by their
    // distance from it. With 10 types, kind 3 gives -7 and kind 12 gives 2. A negative kind gives
    // a negative offset too, hence the separate kind >= 0 test below.
    const int offset = kind - DeviceTypeCount();
    // Until a lookup succeeds the caller gets the dropped text back. Device, port and interface
    // drops replace it with the workspace's spelling, while groups and sites leave it as it was.
    deviceName = name;
    std::string port, iface;
    int type = 0;
    if ((kind >= 0 && offset < 0) || IsDeviceOffset(offset)) {
        // A device: the workspace's device of that name, drawn as the
        // workspace types it.
        const TopoDevice device = topo ? topo->FindDevice(name) : TopoDevice();
        const std::optional<NetAddress> subnet = NetAddress::parse(name);
        if (device.isValid()) {
            deviceName = device.getName();
            type = device.getSubType();
        } else if (offset == kKindLanDevice && topo && subnet && topo->GetLanInfo(*subnet).isValid()) {
            // A LAN may have no device entry and be known by its subnet alone. It then takes the
            // subnet's text form as its name, so that different spellings of one subnet lead to
            // one symbol.
            deviceName = subnet->textForm();
            type = DeviceType::lan_segment;
        } else {
            Log().warn("drop: the workspace has no device \"%s\"; left out", name.c_str());
            return 0;
        }
    } else if (offset == kKindSwitchPort) {
        // "switch::port": the switch's name may hold "::" itself, the port's
        // name is what follows the last one.
        const std::size_t sep = name.rfind("::");
        // For "core::a::Gi0/1" the last separator is at 7, so the device looked up is "core::a".
        // Without a separator an empty TopoDevice stands in and the validity test below turns the
        // item away.
        const TopoDevice device =
            topo && sep != std::string::npos ? topo->FindDevice(name.substr(0, sep)) : TopoDevice();
        if (!device.isValid() || !device.isSwitch()) {
            Log().warn("drop: \"%s\" names no switch port of the workspace; left out", name.c_str());
            return 0;
        }
        // The separator was found if this line is reached, because the device would not be valid
        // otherwise. In the example above the port starts at 9 and reads "Gi0/1".
        port = name.substr(sep + 2);
        deviceName = device.getName();
        type = device.getSubType();
    } else if (offset == kKindGroupA || offset == kKindGroupB || offset == kKindGroupC) {
        return DropDeviceGroup(name, x, y, bundle) ? 1 : 0;
    } else if (offset == kKindInterface) {
        // "name(address)": the address's interface, on a device that has an
        // interface of that name.
        const std::size_t open = name.rfind('('), close = name.rfind(')');
        const std::optional<IpAddress> address =
            open != std::string::npos && close != std::string::npos && open < close
                ? IpAddress::parse(name.substr(open + 1, close - open - 1))
                : std::nullopt;
        // The address picks the device, and the name before the bracket must then exist on that
        // same device. Each step yields an empty value when the one before it failed, so the
        // single test on the last result covers the whole chain.
        const std::optional<TopoInterface> owner =
            topo && address ? topo->FindInterfaceByIp(*address) : std::nullopt;
        const TopoDevice device = owner ? topo->FindDevice(owner->deviceName) : TopoDevice();
        // A valid device implies that a workspace is open and that the opening bracket was found,
        // so the use of both here needs no further test.
        const std::optional<TopoInterface> named =
            device.isValid() ? topo->FindInterface(device.getName(), name.substr(0, open)) : std::nullopt;
        // The device's type must also be registered with the device factory; otherwise the item is
        // left out even though its interface was found.
        if (!named || !QVDeviceFactory::Instance()->GetRegister(device.getSubType())) {
            Log().warn("drop: \"%s\" names no interface of the workspace; left out", name.c_str());
            return 0;
        }
        deviceName = device.getName();
        iface = named->name;
        type = device.getSubType();
    } else if (offset == kKindSiteA || offset == kKindSiteB) {
        return DropSite(name, x, y, bundle) ? 1 : 0;
    } else {
        Log().warn("drop: \"%s\" has the kind %d, which is no object for a map; left out", name.c_str(),
                   kind);
        return 0;
    }

    // Without a caller's bundle the drop makes its own undo step and commits it at the end. With
    // one, the steps go into that bundle, own stays null and committing is left to the caller.
    auto own = bundle ? nullptr : std::make_unique<canvas::CXCmdMultiple>();
    canvas::CXCmdMultiple& into = bundle ? *bundle : *own;
    AddDeviceToMap(type, x, y, deviceName, deviceName, &into, true, true);
    // The symbol is looked up by name instead of being taken from the call above, so one that
    // already stood on the page serves as well. If there is none, the interface and port steps are
    // skipped.
    canvas::CCompDevice* device = FindDevice(deviceName);
    if (device && !iface.empty() && map->GetNetMapType() == canvas::kMapL3) {
        // The neighbours behind the interface come with it, unless it is shut.
        const std::optional<TopoInterface> ifc = topo->FindInterface(deviceName, iface);
        if (ifc && !ifc->doesShutdown()) {
            std::vector<std::string> behind;
            // A neighbour's local port may be a list of several interfaces, so each is searched
            // for the dropped one instead of being compared as a whole.
            for (const chartroom::NeighbourEntry& n : chartroom::ListNeighbours(*map, *topo, deviceName))
                if (ListsInterface(n.localPort, iface))
                    behind.push_back(n.name);
            if (!behind.empty())
                chartroom::AddNeighbours(*map, *device, *topo, behind,
                                         PreferenceSettings::Instance().GetAutoLinkWidth(), into);
        }
    }
    if (device && !port.empty() && map->GetNetMapType() == canvas::kMapL2) {
        const SwitchPort known = topo->FindSwitchPort(deviceName, port);
        // The duplicate test and the new symbol both use the workspace's name for the port, not
        // the dropped spelling, so a second drop of the same port adds nothing.
        if (known.isValid() && !map->GetMapCompFinder().FindSwitchPort(deviceName, known.name))
            AddSwitchPortSymbol(*device, known.name, into);
    }
    Commit(std::move(own));
    return 1;
}

// Hangs a port symbol under a switch and records it in the caller's bundle. Any device that is not
// a switch or LAN switch gives null. The map owns the symbol returned.
canvas::CCompDevice* CDropAssistant::AddSwitchPortSymbol(canvas::CCompDevice& device, const std::string& port,
                                                         canvas::CXCmdMultiple& bundle) {
    canvas::CNetMap* map = Map();
    if (!map || (device.GetType() != canvas::kTypeSwitch && device.GetType() != canvas::kTypeLanSwitch))
        return nullptr;
    // The ports of a switch stand in a row below it, in the order added.
    int ports = 0;
    // The count of live ports becomes the column of the new one. Ports marked deleted do not take
    // up a column.
    for (const auto& c : map->GetComponentList())
        if (const auto* p = dynamic_cast<const canvas::CCompSwitchPort*>(c.get());
            p && !p->IsDeleted() && StlHelper::iequals(p->GetSwitchName(), device.GetName()))
            ++ports;
    auto symbol = std::make_unique<canvas::CCompSwitchPort>();
    symbol->SetName(port);
    symbol->SetSwitchName(device.GetName());
    const QRect& sw = device.GetRect();
    // QRect::bottom() is the last row inside the rectangle, so a switch with top 100 and height 40
    // has bottom 139 and its ports start at 163. The third port counts two before it and stands
    // two spacings right of the first.
    symbol->SetRect(QRect(sw.left() - 20 + ports * kPortSpacing, sw.bottom() + 24, kPortSize, kPortSize));
    auto* added =
        static_cast<canvas::CCompDevice*>(canvas::AddComponentAsStep(*map, std::move(symbol), bundle));
    // The finder has to take in the new symbol, or the duplicate test in DropObjectByType could
    // miss it when the same port comes again within one drop.
    map->InvalidateFinder();
    GrowPageFor(*map, added->GetRect());
    return added;
}

// Kinds are read on a scale of their own: below n they are device types, n is a LAN and n + 1 a
// switch group. A caller's bundle is added to and left uncommitted; otherwise the drop is its own
// undo step. Returns 1 when the item was taken up, 0 when it was left out.
int CDropAssistant::DropSegment(std::uint32_t /*id*/, int kind, const std::string& name, int x, int y,
                                const std::string& label, bool reportLan, bool autoLink,
                                canvas::CXCmdMultiple* bundle) {
    if (!Map())
        return 0;
    const int n = DeviceTypeCount();
    bool lan = false;
    if (kind >= 0 && kind < n) {
        // The flag decides whether a bare subnet is accepted as the name further down. For any
        // other type the segment must exist as a device.
        lan = QVDeviceFactory::Instance()->GetMainType(DeviceTypeOfKind(kind)) == DeviceType::lan_segment;
    } else if (kind == n) {
        lan = true;
    } else if (kind == n + 1) {
        // A switch group draws nothing but counts as handled, so this branch returns 1 and leaves
        // the bundle untouched.
        DropSwitchGroup(name, x, y);
        return 1;
    } else {
        Log().warn("drop: the segment \"%s\" has the kind %d, which names no segment; left out", name.c_str(),
                   kind);
        return 0;
    }
    // The segment must be one of the workspace: a LAN or cloud device, or a
    // subnet its interfaces are in.
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    const TopoDevice device = topo ? topo->FindDevice(name) : TopoDevice();
    const std::optional<NetAddress> subnet = NetAddress::parse(name);
    std::string segment;
    int type = 0;
    // A router or switch that happens to have this name is not accepted: the device found must
    // itself be a LAN or WAN.
    if (device.isValid() && device.isLanOrWan()) {
        segment = device.getName();
        type = device.getSubType();
    } else if (lan && topo && subnet && topo->GetLanInfo(*subnet).isValid()) {
        segment = subnet->textForm();
        type = DeviceType::lan_segment;
    } else {
        Log().warn("drop: the workspace has no segment \"%s\"; left out", name.c_str());
        return 0;
    }
    auto own = bundle ? nullptr : std::make_unique<canvas::CXCmdMultiple>();
    // The label is only what the symbol shows; the segment's workspace name is passed beside it as
    // the name. An empty label falls back to that name.
    AddDeviceToMap(type, x, y, label.empty() ? segment : label, segment, bundle ? bundle : own.get(),
                   reportLan, autoLink);
    Commit(std::move(own));
    return 1;
}

// What a group becomes depends on the page: on an L2 map its member devices, on other maps one
// group symbol. False means that there is no map or no such group. True does not promise that
// something was drawn, as the group may be there already or have no members the workspace knows.
bool CDropAssistant::DropDeviceGroup(const std::string& group, int x, int y, canvas::CXCmdMultiple* bundle) {
    canvas::CNetMap* map = Map();
    // The group is only looked up when there is a map, so the one null test below covers both
    // cases.
    const DeviceList* list = map ? devicedata::FindWorkspaceDeviceGroup(group) : nullptr;
    if (!list) {
        Log().warn("drop: the workspace has no device group \"%s\"; left out", group.c_str());
        return false;
    }
    auto own = bundle ? nullptr : std::make_unique<canvas::CXCmdMultiple>();
    canvas::CXCmdMultiple& into = bundle ? *bundle : *own;
    if (map->GetNetMapType() == canvas::kMapL2) {
        // The group's devices themselves, linked and laid out: by the drop
        // they are part of, or here when dropped alone.
        const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
        // m_placed is shared by the whole drop. The entries from this index on are taken as this
        // group's devices, which keeps earlier ones out of the linking and layout below.
        const std::size_t before = m_placed.size();
        QPoint at(x, y);
        for (const DeviceEntry& entry : list->GetDeviceList()) {
            const TopoDevice device = topo ? topo->FindDevice(entry.name) : TopoDevice();
            // Members that the workspace does not know are passed over without a log line, and the
            // rest of the group still comes.
            if (!device.isValid())
                continue;
            AddDeviceToMap(device.getSubType(), at.x(), at.y(), device.getName(), device.getName(), &into,
                           true, true);
            // Each device starts from the next free spot after the last one, so members do not
            // pile up on the drop point while the layout is still to come.
            at = NextFreeCentre(at, *map);
        }
        if (own) {
            const std::vector<canvas::CCompDevice*> added(
                m_placed.begin() + static_cast<std::ptrdiff_t>(before), m_placed.end());
            if (topo && !added.empty())
                chartroom::AutoLinkNewDevices(*map, std::list<canvas::CCompBase*>(added.begin(), added.end()),
                                              *topo, PreferenceSettings::Instance().GetAutoLinkWidth(), into);
            // A single device stays where it was dropped; a layout only makes sense from two on.
            if (added.size() > 1)
                LayoutDevices(added, into);
        }
        Commit(std::move(own));
        m_view.SetFocus();
        return true;
    }
    // A group stands on the page at most once through this path: a second drop makes the present
    // symbol blink and adds no undo step.
    if (canvas::CCompBase* there = FindObject(*map, canvas::kTypeDeviceGroup, list->GetName())) {
        BlinkObject(there);
        return true;
    }
    auto object = std::make_unique<canvas::CCompDeviceGroup>();
    object->SetName(list->GetName());
    // The square is centred on the drop point: a drop at (300, 200) gives a left edge of 240 and a
    // top of 140.
    object->SetRect(QRect(x - 60, y - 60, 120, 120));
    if (const QColor fill = ColourOf(list->GetColor()); fill.isValid())
        object->SetFillColor(fill);
    // The object is moved into the map here, so only the returned pointer may be used from now on.
    canvas::CCompBase* added = canvas::AddComponentAsStep(*map, std::move(object), into);
    GrowPageFor(*map, added->GetRect());
    Commit(std::move(own));
    m_view.SyncScrollBar();
    m_view.SetFocus();
    m_view.Invalidate(FALSE);
    return true;
}

// Draws nothing, which is why the position has no name. An L2 map gets a log line, while other
// maps get a message box saying that switch groups need an L2 map.
void CDropAssistant::DropSwitchGroup(const std::string& group, int, int) {
    if (!Map())
        return;
    if (Map()->GetNetMapType() == canvas::kMapL2)
        Log().warn("drop: the workspace has no switch group \"%s\"; left out", group.c_str());
    else
        AfxMessageBox(kSwitchGroupOnlyL2, MB_OK | MB_ICONINFORMATION);
    m_view.SetFocus();
}

// Sites shrink with depth: level 1 and anything lower gives 300 by 200 in full, level 2 gives 240
// by 160, and level 3 or deeper 200 by 140. DropSite doubles these halves around the drop point.
QSize CDropAssistant::SiteHalfSize(int level) {
    const int v = level - 1;
    if (v <= 0)
        return QSize(150, 100);
    return v == 1 ? QSize(120, 80) : QSize(100, 70);
}

// Returns the site's symbol, whether just drawn or already on the page, and null when the map, its
// type or the workspace rules it out. The map owns the symbol, so callers must not delete it.
canvas::CCompSite* CDropAssistant::DropSite(const std::string& site, int x, int y,
                                            canvas::CXCmdMultiple* bundle) {
    canvas::CNetMap* map = Map();
    if (!map)
        return nullptr;
    if (map->GetNetMapType() == canvas::kMapL2) {
        AfxMessageBox(kSiteNotOnL2, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    // The cast relies on FindObject having matched the site type. This test comes before the
    // workspace lookup, so a symbol on the page blinks even if the workspace no longer knows the
    // site.
    if (auto* there = static_cast<canvas::CCompSite*>(FindObject(*map, canvas::kTypeSite, site))) {
        BlinkObject(there);
        return there;
    }
    SiteManager* sites = devicedata::WorkspaceSites();
    // The site manager is needed below for the level, so without one the site counts as unknown.
    const Site* known = sites ? devicedata::FindWorkspaceSite(site) : nullptr;
    if (!known) {
        Log().warn("drop: the workspace has no site \"%s\"; left out", site.c_str());
        return nullptr;
    }
    const int level = sites->GetSiteLevel(known);
    const QSize half = SiteHalfSize(level);
    auto object = std::make_unique<canvas::CCompSite>();
    object->SetName(known->GetName());
    // A level 1 site dropped at (500, 400) has half size 150 by 100 and so covers 300 by 200 from
    // (350, 300).
    object->SetRect(QRect(x - half.width(), y - half.height(), 2 * half.width(), 2 * half.height()));
    // Shown levels count from 0, one less than the workspace's. A site whose level is below 1
    // keeps the symbol's default fonts and gets neither alias nor description.
    if (const int v = level - 1; v >= 0) {
        static constexpr int kTitle[] = {14, 12, 11, 11};
        static constexpr int kDescription[] = {12, 11, 10, 10};
        // The tables have four entries, so deeper levels share the last one: level 6 gives v = 5,
        // index 3 and an 11 pixel title. Without the limit the index would run past the end.
        object->SetTitleFont(BoldArial(kTitle[std::min(v, 3)]));
        object->SetDescriptionFont(BoldArial(kDescription[std::min(v, 3)]));
        // A level 2 site named "Boston" reads "Boston(L1)". The object's name stays plain, because
        // FindObject matches on it.
        object->SetAlias(known->GetName() + "(L" + std::to_string(v) + ")");
        object->SetDescription(std::to_string(known->GetSize()) + " devices");
    }
    if (m_view.IsOverviewSiteMap()) {
        object->ShowDescription(true);
        // Clears this one bit and keeps the rest of the state.
        object->SetState(object->GetState() & ~0x80u);
    }
    if (const QColor fill = ColourOf(known->GetColor()); fill.isValid())
        object->SetFillColor(fill);
    auto own = bundle ? nullptr : std::make_unique<canvas::CXCmdMultiple>();
    auto* added = static_cast<canvas::CCompSite*>(
        canvas::AddComponentAsStep(*map, std::move(object), bundle ? *bundle : *own));
    GrowPageFor(*map, added->GetRect());
    Commit(std::move(own));
    m_view.SyncScrollBar();
    m_view.SetFocus();
    m_view.Invalidate(FALSE);
    return added;
}

// Only path items can lead to an object, and the path command handler draws them. Its result is
// passed on unchanged; every other kind gives 0.
int CDropAssistant::DropPathletItem(QVGuid2 id, int kind, const std::string& name, int x, int y) {
    if (kind == kMapObjectPath) {
        // The cast gives null when the view has no handler of this type or it is a different
        // class, and the item is then left out like one with a bad marker.
        auto* paths = dynamic_cast<mapcommands::CPathCmdTarget*>(m_view.GetCmdByType(4));
        if (paths && id.IsValid() && StlHelper::iequals(name, kPathletMarker))
            return paths->DropPathletItem(id, kind, name, x, y);
        Log().warn("drop: a path item without the path marker or id; left out");
        return 0;
    }
    // Monitors and route-propagation results have no objects on this
    // program's maps.
    Log().info("drop: map object %s of kind %d has no map object here; left out", name.c_str(), kind);
    return 0;
}

} // namespace maps
