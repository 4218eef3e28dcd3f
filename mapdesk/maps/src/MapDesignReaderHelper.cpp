// The design reader's map side: device resolution, variables and tips of map
// objects, the reader's current view and the ribbon's zoom box.
#include "maps/MapDesignReaderHelper.h"

#include "maps/CExTopView.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVFileSystem.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceSetting.h"
#include "netprims/InterfaceTypeCfg.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "xtp/CommandBars.h"

#include <QCursor>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <set>

using canvas::CCompBase;
using canvas::CCompDevice;
using canvas::CCompLabel;
using canvas::CCompLink;

namespace {

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has. The casts matter because tolower is undefined for negative char values.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// These are the symbol types that ShowForObject hands to ShowForDevice; a type added here gets
// that treatment on the map.
bool IsDeviceObjectType(int type) {
    switch (type) {
    case 1000:
    case 1001:
    case 1002:
    case 1009:
    case 1022:
    case 1030:
    case 1047:
        return true;
    default:
        return false;
    }
}

// The device type of a map symbol type: the map's own switch symbol is a
// LAN switch.
int MapDeviceType(int symbolType) {
    return symbolType == canvas::kTypeSwitch ? DeviceType::lan_switch : symbolType;
}

std::string ValueOf(const CCompLabel& label) {
    return label.GetTexts().empty() ? std::string() : label.GetTexts().front();
}

// Gives null for a scope without a map and for an empty name, so callers need only test the
// result.
CCompDevice* MapDevice(const MapDesignReaderHelper::Scope& scope, const std::string& name) {
    return scope.map && !name.empty() ? scope.map->GetMapCompFinder().FindDevice(name) : nullptr;
}

// The live labels of a device with that value type, in map order.
std::vector<const CCompLabel*> DeviceLabels(const canvas::CNetMap& map, const std::string& device, int type) {
    std::vector<const CCompLabel*> out;
    for (const auto& c : map.GetComponentList()) {
        const auto* label = dynamic_cast<const CCompLabel*>(c.get());
        if (label && !label->IsDeleted() && label->GetValueType() == type &&
            SameNoCase(label->GetDeviceName(), device))
            out.push_back(label);
    }
    return out;
}

// The first address in a text, or an empty text.
std::string FirstIpIn(const std::string& text) {
    // The look-around on both sides keeps a match from starting or ending inside a longer dotted
    // run, so "1.2.3.4.5" gives nothing.
    static const QRegularExpression ip(R"((?<![\d.])(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})(?![\d.]))");
    auto it = ip.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const auto m = it.next();
        bool ok = true;
        for (int i = 1; i <= 4 && ok; ++i)
            ok = m.captured(i).toInt() <= 255;
        if (ok)
            return m.captured(0).toStdString();
    }
    return {};
}

} // namespace

MapDesignReaderHelper* MapDesignReaderHelper::Instance() {
    static MapDesignReaderHelper helper;
    return &helper;
}

void MapDesignReaderHelper::SetZoomBox(CXTPControlComboBox* box) {
    m_zoomBox = box;
    m_zoomBoxWindow = box ? box->GetWidget() : nullptr;
}

CXTPControlComboBox* MapDesignReaderHelper::GetZoomBox() const {
    // The box lives with the ribbon; once its window has gone it is not used.
    return m_zoomBox && m_zoomBoxWindow ? m_zoomBox : nullptr;
}

// ---- scope and device questions -------------------------------------------------

MapDesignReaderHelper::Scope MapDesignReaderHelper::ScopeOf(CTopologyBaseView* view) {
    // Without a view the scope keeps its defaults, which is why the methods below test map and
    // topology before they use them.
    Scope scope;
    if (view) {
        scope.map = view->GetNetMap();
        scope.topology = view->GetCurrentGlobalDevstock();
    }
    return scope;
}

// The topology's own record of the device wins; the map symbol's type is the fallback when there
// is no topology or it does not know the name. Anything that is not a device, null included, gives
// -1.
int MapDesignReaderHelper::SubTypeOf(const Scope& scope, const CCompBase* component) {
    const auto* device = dynamic_cast<const CCompDevice*>(component);
    if (!device)
        return -1;
    if (scope.topology)
        if (const TopoDevice topo = scope.topology->FindDevice(device->GetDevNmgrID()); topo.isValid())
            return topo.getSubType();
    return MapDeviceType(device->GetType());
}

bool MapDesignReaderHelper::IsTypeReadable(int subType) {
    // -1 is SubTypeOf's answer for "not a device" and is turned away before the factory is asked.
    return subType != -1 && QVDeviceFactory::Instance()->IsValidAction(subType, kReadAction);
}

bool MapDesignReaderHelper::IsReadable(const Scope& scope, const CCompBase* component) {
    return component && IsTypeReadable(SubTypeOf(scope, component));
}

// Turns a map object into the network device it stands for: a switch part into its switch, a WAN
// or LAN into a device found beyond it, a network device into itself. Everything else gives null.
// excluded is the link the caller came by, which the walk beyond a cloud must not take back.
CCompDevice* MapDesignReaderHelper::ResolveNetworkDevice(const Scope& scope, CCompBase* component,
                                                         const CCompLink* excluded) {
    if (!component || !scope.map)
        return nullptr;
    // The part is replaced by its switch first, so the type tests below see the switch and not the
    // part.
    if (component->GetType() == kSwitchPart) {
        const auto* part = dynamic_cast<const canvas::CCompSwitchPort*>(component);
        component = part ? MapDevice(scope, part->GetSwitchName()) : nullptr;
        if (!component)
            return nullptr;
    }
    auto* device = dynamic_cast<CCompDevice*>(component);
    const int subType = SubTypeOf(scope, device);
    if (DeviceType::IsNetworkDevice(subType))
        return device;
    if (DeviceType::IsWanOrLan(subType))
        return FindDeviceBeyondCloud(scope, device, excluded);
    return nullptr;
}

// Walks from cloud to cloud until a network device is joined to the current one. Each round scans
// the whole component list: a network device ends the walk at once, while a neighbouring cloud is
// only noted, so a device later in the list still wins over a cloud found earlier.
CCompDevice* MapDesignReaderHelper::FindDeviceBeyondCloud(const Scope& scope, CCompDevice* cloud,
                                                          const CCompLink* excluded) {
    if (!cloud || !scope.map)
        return nullptr;
    // Clouds joined to each other by more than one link would lead the walk
    // round in circles: every cloud is looked beyond once.
    std::set<const CCompBase*> visited{cloud};
    // Every entry pairs a cloud with the link it was reached by, so the scan does not go back over
    // that link. At most one entry is added for each one taken out, so the list never holds more
    // than one.
    std::vector<std::pair<CCompDevice*, const CCompLink*>> pending{{cloud, excluded}};
    while (!pending.empty()) {
        auto [current, skip] = pending.front();
        pending.erase(pending.begin());
        CCompDevice* candidate = nullptr;
        const CCompLink* candidateLink = nullptr;
        for (const auto& c : scope.map->GetComponentList()) {
            if (c->IsDeleted() || c->GetType() != kLink || c.get() == skip)
                continue;
            // The static_cast relies on the type test just above; loosening that test would make
            // the cast invalid.
            const auto* link = static_cast<const CCompLink*>(c.get());
            int side = -1;
            // Names are compared without regard to case. A link with both ends on the current
            // cloud gets side 0, and its other end is then dropped as already visited.
            if (SameNoCase(link->GetDevName(0), current->GetDevNmgrID()))
                side = 0;
            else if (SameNoCase(link->GetDevName(1), current->GetDevNmgrID()))
                side = 1;
            if (side == -1)
                continue;
            CCompDevice* other = MapDevice(scope, link->GetDevName(side == 0 ? 1 : 0));
            if (!other || visited.count(other))
                continue;
            const int subType = SubTypeOf(scope, other);
            if (DeviceType::IsNetworkDevice(subType))
                return other;
            // Only the first unvisited cloud in list order is kept: with B and then C joined to A,
            // the walk goes on from B and C is passed over.
            if (DeviceType::IsWanOrLan(subType) && !candidate) {
                candidate = other;
                candidateLink = link;
            }
        }
        if (candidate) {
            // Marked before it is queued; together with the visited test above this makes the walk
            // end even where clouds form a ring.
            visited.insert(candidate);
            pending.emplace_back(candidate, candidateLink);
        }
    }
    return nullptr;
}

// Both results stay null unless both link ends are found on the map. After that each end is
// resolved by itself, so one may be null while the other is set.
void MapDesignReaderHelper::ResolveLink(const Scope& scope, const CCompLink& link, CCompDevice*& first,
                                        CCompDevice*& second) {
    first = second = nullptr;
    CCompDevice* end0 = MapDevice(scope, link.GetDevName(0));
    CCompDevice* end1 = MapDevice(scope, link.GetDevName(1));
    if (!end0 || !end1)
        return;
    // The link itself is passed as excluded; otherwise the search beyond a cloud at this end could
    // cross the same link and return the device at the other end.
    first = ResolveNetworkDevice(scope, end0, &link);
    second = ResolveNetworkDevice(scope, end1, &link);
}

// ---- variables and texts ---------------------------------------------------------

std::string MapDesignReaderHelper::GetFullInterfaceName(const std::string& device, const std::string& iface) {
    InterfaceSetting setting;
    // A stored interface name comes first; the conversion by InterfaceTypeCfg is used when no
    // setting is found or its name is empty.
    if (InterfaceSetting::getInterfaceProperty(nullptr, device, iface, setting, true) &&
        !setting.interfaceName.empty())
        return setting.interfaceName;
    return InterfaceTypeCfg::Instance().getFullIfNameFromBkn(iface);
}

// Gathers what the reader is given for a device from the labels drawn on the map: labels of value
// type 6 supply interfaces, those of type 22 supply label values looked up in the topology.
// Without a map or a topology the set comes back empty.
UIVariableForDR MapDesignReaderHelper::CollectDeviceVariables(const Scope& scope, const CCompDevice& device) {
    UIVariableForDR variables("");
    if (!scope.map || !scope.topology)
        return variables;
    const std::string name = device.GetDevNmgrID();
    for (const CCompLabel* label : DeviceLabels(*scope.map, name, 6))
        variables.addVariableValue(kVarInterface, GetFullInterfaceName(name, ValueOf(*label)));
    for (const CCompLabel* label : DeviceLabels(*scope.map, name, 22)) {
        const std::string text = ValueOf(*label);
        const size_t tab = text.find('\t');
        std::string iface = text, value = text;
        // "Gi0/1", a tab and "100" are split into interface "Gi0/1" and value "100". With no tab,
        // or with the tab as the first character, the whole text serves as both.
        if (tab != std::string::npos && tab > 0) {
            iface = text.substr(0, tab);
            value = text.substr(tab + 1);
        }
        for (const std::string& v : scope.topology->GetLabelValues(name, iface, value))
            variables.addVariableValue(kVarLabelValue, v);
    }
    return variables;
}

std::string MapDesignReaderHelper::GetDeviceText(const Scope& scope, const std::string& device) {
    DeviceSetting setting;
    // The order counts: KOMPlus::Instance() is tested for null before it is called, and setting is
    // filled by the last test, so the text below is built only from a successful lookup.
    if (!scope.topology || !GetCurrBaselineFileSystem() || !KOMPlus::Instance() ||
        !KOMPlus::Instance()->GetDeviceSetting(device, setting))
        return {};
    return "Management IP: " + setting.getManageIpAddr().textForm() + "\r\nModel: " + setting.getVendor() +
           " " + setting.getModel();
}

std::string MapDesignReaderHelper::GetInterfaceText(const Scope& scope, const std::string& device,
                                                    const std::string& iface) {
    if (!scope.topology || !GetCurrBaselineFileSystem())
        return {};
    // The lookup may find nothing, and the record must be tested before it is read; an unknown
    // interface gives an empty text, not a half-filled one.
    const auto record = scope.topology->FindInterface(device, iface);
    if (!record)
        return {};
    return "Interface IP: " + record->ip.textFormByMaskLen() + "\r\nDescription: connect to " + device + " " +
           iface + "\r\nBandwidth: " + std::to_string(record->bandwidthKbps);
}

// Falls back from the port name to the alias and then to the label's name. LabelTipOf uses it on
// both labels it compares, so they follow the same rule.
std::string MapDesignReaderHelper::PortOf(const CCompLabel& label) {
    if (const std::string port = label.GetPortName(); !port.empty())
        return port;
    return label.GetAlias().empty() ? label.GetName() : label.GetAlias();
}

// Collects all that a tip or the reader needs for one label. shown is set only at the very end, so
// a missing topology, an unreadable device or a value type outside the switch leaves it untouched,
// and ShowForLabel then shows nothing.
MapDesignReaderHelper::LabelTip MapDesignReaderHelper::LabelTipOf(const Scope& scope,
                                                                  const CCompLabel& label) {
    LabelTip tip;
    if (!scope.topology)
        return tip;
    tip.device = label.GetDeviceName();
    tip.port = PortOf(label);
    const CCompDevice* mapDevice = MapDevice(scope, tip.device);
    // Same preference as in SubTypeOf, but starting from a name: the label's device may be known
    // to the topology without being on the map.
    if (const TopoDevice topo = scope.topology->FindDevice(tip.device); topo.isValid())
        tip.subType = topo.getSubType();
    else if (mapDevice)
        tip.subType = MapDeviceType(mapDevice->GetType());
    if (!IsTypeReadable(tip.subType))
        return tip;
    // The address label of the same interface on the link the label sits on.
    if (scope.map)
        for (const CCompLink* link : scope.map->GetLinksOf(tip.device)) {
            bool onLink = false;
            // Device and port must match at the same end; the device at one end and the port name
            // at the other do not make a match.
            for (int end = 0; end < 2; ++end)
                onLink = onLink || (SameNoCase(link->GetDevName(end), tip.device) &&
                                    SameNoCase(link->GetPortName(end), tip.port));
            if (!onLink)
                continue;
            // Takes the first type 5 label of the device whose port text is exactly equal; case
            // counts here, unlike in the link test above.
            for (const CCompLabel* address : DeviceLabels(*scope.map, tip.device, 5))
                if (PortOf(*address) == tip.port) {
                    tip.variables.addVariableValue(kVarAddress, ValueOf(*address));
                    break;
                }
            // Only the first link that carries the interface is looked at, whether or not an
            // address label was found for it.
            break;
        }
    if (!tip.port.empty())
        tip.variables.addVariableValue(kVarInterface, GetFullInterfaceName(tip.device, tip.port));
    const std::string value = ValueOf(label);
    // The value type picks the text and, for 5, 6 and 22, the kind 5, 1 or 2; the other types
    // leave kind at its default. Types 22, 25 and 27 may also add variables taken from the label's
    // value.
    switch (label.GetValueType()) {
    case 5:
        tip.text = GetInterfaceText(scope, tip.device, tip.port);
        tip.kind = 5;
        break;
    case 6:
        tip.text = GetInterfaceText(scope, tip.device, tip.port);
        tip.kind = 1;
        break;
    case 22:
        tip.text = GetDeviceText(scope, tip.device);
        tip.kind = 2;
        for (const std::string& v : scope.topology->GetLabelValues(tip.device, tip.port, value))
            tip.variables.addVariableValue(kVarLabelValue, v);
        break;
    case 23:
    case 24:
    case 26:
        tip.text = GetInterfaceText(scope, tip.device, tip.port);
        break;
    case 25:
        tip.text = GetInterfaceText(scope, tip.device, tip.port);
        // The prefix is cut off by its length, and its wording is not compared. A value no longer
        // than the prefix adds no variable, which also keeps substr in range.
        if (value.size() > std::char_traits<char>::length(kVrfPrefix))
            tip.variables.addVariableValue(kVarVrf, value.substr(std::char_traits<char>::length(kVrfPrefix)));
        break;
    case 27:
        tip.text = GetInterfaceText(scope, tip.device, tip.port);
        // An address counts only when the text has "Nbr " in it, though it may stand anywhere in
        // the text; one with a part above 255 is skipped by FirstIpIn.
        if (value.find("Nbr ") != std::string::npos)
            if (const std::string ip = FirstIpIn(value); !ip.empty())
                tip.variables.addVariableValue(kVarAddress, ip);
        break;
    default:
        // Variables may already have been added by now, but shown is still unset, so the caller
        // ignores them.
        return tip;
    }
    tip.shown = true;
    return tip;
}

// ---- what the views call -----------------------------------------------------------

void MapDesignReaderHelper::ShowForObject(CCompBase* object, CTopologyBaseView* view) {
    // Chooses the handler by the object's type number. The casts may give null if type and class
    // disagree; each handler called here tests for that itself. Other types are left alone,
    // without hiding anything.
    if (!object)
        return;
    const int type = object->GetType();
    if (type == kLabel)
        ShowForLabel(dynamic_cast<const CCompLabel*>(object), view, false);
    else if (type == kLink)
        ShowForLink(dynamic_cast<CCompLink*>(object), view);
    else if (type == kMultiLink)
        ShowForLinkEnd(dynamic_cast<CCompLink*>(object), 0, view);
    else if (IsDeviceObjectType(type))
        ShowForDevice(dynamic_cast<CCompDevice*>(object), view, 0);
    else if (type == canvas::kTypeLan || type == canvas::kTypeWan)
        ShowForNeighbours(object, view);
}

// noteId is 0 when the reader is opened for the device alone; ShowForDroppedNote passes the id of
// the dropped note.
void MapDesignReaderHelper::ShowForDevice(CCompDevice* device, CTopologyBaseView* view, int noteId) {
    const Scope scope = ScopeOf(view);
    if (!device || !IsReadable(scope, device))
        return;
    NotepanelCenter::Instance()->ShowReader(device->GetDevNmgrID(), view, noteId,
                                            CollectDeviceVariables(scope, *device), 0);
}

void MapDesignReaderHelper::ShowForDroppedNote(CCompDevice* device, int noteId, CTopologyBaseView* view) {
    if (device && view)
        ShowForDevice(device, view, noteId);
}

// Opens the reader for what is joined to a cloud: one readable neighbour gives the single form,
// two give the pair form, none gives nothing. Unlike FindDeviceBeyondCloud, it does not look past
// a neighbouring cloud.
void MapDesignReaderHelper::ShowForNeighbours(CCompBase* component, CTopologyBaseView* view) {
    const Scope scope = ScopeOf(view);
    auto* cloud = dynamic_cast<CCompDevice*>(component);
    if (!cloud || !view || !scope.map)
        return;
    std::vector<CCompDevice*> kept;
    for (const CCompLink* link : scope.map->GetLinksOf(cloud->GetDevNmgrID())) {
        const int side = SameNoCase(link->GetDevName(0), cloud->GetDevNmgrID()) ? 0 : 1;
        CCompDevice* other = MapDevice(scope, link->GetDevName(side == 0 ? 1 : 0));
        // Parallel links name the same neighbour more than once, and a link may lead back to the
        // cloud; both are left out. Links to A, A, B and C therefore keep A and B.
        if (other && other != cloud && IsReadable(scope, other) &&
            std::find(kept.begin(), kept.end(), other) == kept.end())
            kept.push_back(other);
        // The pair form takes two devices, so the first two in link order are used and later ones
        // are not looked at.
        if (kept.size() == 2)
            break;
    }
    if (kept.size() == 1)
        NotepanelCenter::Instance()->ShowReader(kept[0]->GetDevNmgrID(), view, 0,
                                                CollectDeviceVariables(scope, *kept[0]), 0);
    else if (kept.size() == 2)
        NotepanelCenter::Instance()->ShowReaderForPair(kept[0]->GetDevNmgrID(), kept[1]->GetDevNmgrID(), view,
                                                       CollectDeviceVariables(scope, *kept[0]),
                                                       CollectDeviceVariables(scope, *kept[1]), 0);
}

void MapDesignReaderHelper::ShowForLink(CCompLink* link, CTopologyBaseView* view) {
    if (!link)
        return;
    CCompDevice *first = nullptr, *second = nullptr;
    const Scope scope = ScopeOf(view);
    if (!MapDevice(scope, link->GetDevName(0)) || !MapDevice(scope, link->GetDevName(1)))
        return;
    // An end at a WAN or LAN is replaced by the device beyond it, so the pair shown may be devices
    // that this link does not touch directly.
    ResolveLink(scope, *link, first, second);
    ShowForDevicePair(first, second, view);
}

// Looks only at the devices right at the link's ends and does not resolve clouds, unlike
// ShowForLink. The given end is tried first and its device becomes the first of the pair.
void MapDesignReaderHelper::ShowForLinkEnd(CCompLink* link, int start, CTopologyBaseView* view) {
    // A link joins two ends here; a walk looks at them from the given end.
    constexpr int count = 2;
    const Scope scope = ScopeOf(view);
    if (!link || !scope.map)
        return;
    // From end 1 the walk has to go down to reach end 0; from end 0 it goes up.
    const int step = start == count - 1 ? -1 : 1;
    // The first readable router, switch or firewall from an index on, and
    // where it was found.
    const auto walk = [&](int from, int& at) -> CCompDevice* {
        // Both bounds are needed because step may be -1, and because the second walk can begin
        // outside the range, where it finds nothing.
        for (int i = from; i >= 0 && i < count; i += step) {
            CCompDevice* device = MapDevice(scope, link->GetDevName(i));
            if (device && device->GetType() >= 1000 && device->GetType() <= 1002 &&
                IsReadable(scope, device)) {
                at = i;
                return device;
            }
        }
        return nullptr;
    };
    int foundAt = -1, unused = -1;
    CCompDevice* first = walk(start, foundAt);
    // Goes on one step past the first find. From start 0 with a device at end 0, it looks at end
    // 1; if the first find was already at end 1, it begins at 2 and gives null. With start 1 and a
    // find there, it begins at 0.
    CCompDevice* second = walk(foundAt == -1 ? 0 : foundAt + step, unused);
    ShowForDevicePair(first, second, view);
}

// Accepts null for either device. Unreadable ones are turned into null first, so the choice below
// is between a pair, a single reader and nothing.
void MapDesignReaderHelper::ShowForDevicePair(CCompDevice* a, CCompDevice* b, CTopologyBaseView* view) {
    const Scope scope = ScopeOf(view);
    if (a && !IsReadable(scope, a))
        a = nullptr;
    if (b && !IsReadable(scope, b))
        b = nullptr;
    NotepanelCenter* notes = NotepanelCenter::Instance();
    // Both ends of a link can resolve to the same device through clouds; it is then shown once, in
    // the single form.
    if (a && b && a != b)
        notes->ShowReaderForPair(a->GetDevNmgrID(), b->GetDevNmgrID(), view,
                                 CollectDeviceVariables(scope, *a), CollectDeviceVariables(scope, *b), 0);
    else if (a || b)
        notes->ShowReader((a ? a : b)->GetDevNmgrID(), view, 0, CollectDeviceVariables(scope, *(a ? a : b)),
                          0);
}

// One lookup serves two uses: tip true shows the small tip, false opens the reader. The reader has
// a further condition on the device's register, so a label can have a tip and still open no
// reader.
void MapDesignReaderHelper::ShowForLabel(const CCompLabel* label, CTopologyBaseView* view, bool tip) {
    if (!label)
        return;
    const Scope scope = ScopeOf(view);
    const LabelTip found = LabelTipOf(scope, *label);
    if (!found.shown)
        return;
    if (tip) {
        ShowTip(found, view);
        return;
    }
    // GetRegister is tested for null before the register is asked about the device.
    if (const QVDeviceTypeRegister* r = QVDeviceFactory::Instance()->GetRegister(found.subType);
        r && r->IsCiscoDevice())
        NotepanelCenter::Instance()->ShowReader(found.device, view, 0, found.variables, 0);
}

// The bottom right corner of -1, -1 means "not given". The result is therefore a pair of marks and
// not an area; its width and height have no meaning.
QRect MapDesignReaderHelper::GetCursorAnchor() {
    const QPoint at = QCursor::pos();
    return QRect(QPoint(at.x(), at.y()), QPoint(-1, -1));
}

void MapDesignReaderHelper::ShowTip(const LabelTip& tip, CTopologyBaseView* view) {
    const QRect cursor = GetCursorAnchor();
    // The first two entries are the point to open from; -1 in the last two means they are not set.
    int anchor[4] = {cursor.left(), cursor.top(), -1, -1};
    int placement = 0;
    if (auto* page = dynamic_cast<CExTopView*>(view); page && page->GetSafeHwnd()) {
        // Beside the small window: on its right, or on its left where the
        // right would run off.
        CRect window;
        page->GetWindowRect(&window);
        anchor[0] = window.right + 22;
        anchor[1] = window.top;
        placement = 2;
        // With the window's right edge at 600 the tip opens at 622. With it at 700 the result,
        // 722, is past the limit, so the left anchor is unset and a window starting at 300 gives
        // 278 as the right anchor.
        if (anchor[0] > 720) {
            anchor[0] = -1;
            anchor[2] = window.left - 22;
        }
    }
    NotepanelCenter::Instance()->ShowTip(tip.device, tip.port, anchor, view, tip.variables, placement,
                                         tip.text, tip.kind, tip.subType, tip.objectId);
}

// Any object that is not a label, and no object at all, hides the tip.
void MapDesignReaderHelper::ShowLabelTipOrHide(const CCompBase* object, CTopologyBaseView* view) {
    if (object && object->GetType() == kLabel)
        ShowForLabel(dynamic_cast<const CCompLabel*>(object), view, true);
    else
        HideTip(0);
}

void MapDesignReaderHelper::OnHoverObject(const CCompBase* object, CTopologyBaseView* view) {
    // The same object as last time means nothing to do, so moving the mouse within one label does
    // not repeat the lookups. Null is remembered too, so empty ground hides the tip once.
    if (object == m_lastObject)
        return;
    m_lastObject = object;
    ShowLabelTipOrHide(object, view);
}

// Does not go through the check in OnHoverObject, so the tip is handled even for the object that
// was hovered last.
void MapDesignReaderHelper::ShowTipForObject(const CCompBase* object, CTopologyBaseView* view) {
    ClearLastObject();
    ShowLabelTipOrHide(object, view);
}

void MapDesignReaderHelper::HideTip(int flag) {
    NotepanelCenter::Instance()->HideTip(0, flag);
}

// ---- views and the zoom box ---------------------------------------------------------

void MapDesignReaderHelper::OnViewActivated(CTopologyBaseView* view) {
    if (m_closing)
        return;
    // Done before the view is tested, so the box comes back to life even if the view has no map or
    // is already the current one.
    if (CXTPControlComboBox* box = GetZoomBox()) {
        box->SetEnabled(TRUE);
        if (QWidget* w = box->GetWidget())
            w->setVisible(true);
    }
    // Activating the current view again stops here, which keeps its tips from being reset and its
    // zoom from being sent again.
    if (!view || !view->GetNetMap() || view == m_currentView)
        return;
    m_currentView = view;
    NotepanelCenter::Instance()->ResetTips(0);
    const double zoom = view->GetNetMap()->GetActiveZoom();
    NotepanelCenter::Instance()->SetZoom(zoom, view);
    SetZoomText(zoom);
}

void MapDesignReaderHelper::OnViewDestroyed(CTopologyBaseView* view) {
    NotepanelCenter::Instance()->CloseReader(view);
    // m_currentView is a plain reference to a view owned elsewhere. It has to be cleared here, or
    // CloseReader would pass on a view that is gone. Destroying some other view leaves it alone.
    if (view && view == m_currentView)
        m_currentView = nullptr;
    // The hover memo may point into the map that goes with the view.
    m_lastObject = nullptr;
}

void MapDesignReaderHelper::CloseReader() {
    if (m_currentView)
        NotepanelCenter::Instance()->CloseReader(m_currentView);
}

std::string MapDesignReaderHelper::ZoomText(double zoom) {
    char text[32];
    // Adding 0.005 before the cast, which cuts off decimals, rounds to the nearest percent: 0.666
    // becomes 67.1 and prints "67%". The buffer has room for any int with its percent sign.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>((zoom + 0.005) * 100));
    return text;
}

void MapDesignReaderHelper::SetZoomText(double zoom) {
    CXTPControlComboBox* box = GetZoomBox();
    if (!box)
        return;
    const std::string text = ZoomText(zoom);
    // An entry is selected only when its text equals the formatted zoom exactly.
    for (int i = 0; i < box->GetCount(); ++i)
        if (std::string(box->GetListText(i)) == text) {
            box->SetCurSel(i);
            break;
        }
    // Written whether or not an entry matched, so a zoom that is not in the list, such as 67%,
    // still shows in the box.
    if (box->GetWidget())
        box->SetEditText(text.c_str());
}
