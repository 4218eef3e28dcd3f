// Automatic linking on the map view: Auto Link of the selection (and of
// sites to their parent sites on the overview site map), linking along the
// workspace's link groups, and the link-group discovery of the map's devices.
#include "maps/CTopologyView.h"

#include "maps/DiagramGrid.h"
#include "maps/MapDrawing.h"
#include "maps/MapLayoutSteps.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/AutoLinkFilter.h"
#include "chartroom/LinkGroupReach.h"
#include "chartroom/SegmentDrawing.h"
#include "corelib/FrameMessages.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/devicepanel/DevicepanelCenter.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CWinApp.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The workspace names of the selected devices, or with nothing selected of
// every device of the map; in map order.
std::vector<std::string> DiscoveryDevices(const canvas::CNetMap& map, const canvas::CMapEditCtrl& edit) {
    std::vector<std::string> names;
    // A selection made only of links or other non-devices gives an empty list; it does not fall
    // back to the whole map.
    if (edit.GetSelectCount() != 0) {
        for (const canvas::CCompBase* comp : edit.GetSelectObjectList())
            if (comp && !comp->IsDeleted() && comp->GetBaseType() == canvas::kBaseDevice)
                names.push_back(static_cast<const canvas::CCompDevice*>(comp)->GetDevNmgrID());
        return names;
    }
    for (const canvas::CCompDevice* device : map.GetRealDevices(true))
        names.push_back(device->GetDevNmgrID());
    return names;
}

// The end of the link at the device (the first when both are), as the
// topology names it.
LinkEndEntry EndAt(const LinkEntry& link, const std::string& device, const GlobalDevstock& topo) {
    // Both ends go into an ordered set, so when the link starts and ends at the same device,
    // "first" means first in the set's order, not in the link's.
    std::set<LinkEndEntry> ends;
    LinkEndsOf(link, &topo, ends);
    for (const LinkEndEntry& e : ends)
        if (StlHelper::iequals(e.device, device))
            return e;
    // An entry with an empty device says that no end matched; OnLinkGroupDiscovery tests for it
    // and skips the link.
    return {};
}

bool InAnyGroup(const std::vector<LinkGroup>& groups, const LinkEntry& link) {
    return std::any_of(groups.begin(), groups.end(),
                       [&link](const LinkGroup& g) { return g.CheckLinkExist(link); });
}

void TellStatus(const std::string& text) {
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
        // The payload is lent only while this scope lasts. SendMessage returns after the frame has
        // handled the text, so the handle stays valid throughout; a posted message would outlive
        // it.
        LentFramePayload<TextPayload> lent(text);
        main->SendMessage(CTopologyView::kMsgStatusText, static_cast<WPARAM>(lent.Handle()), 0);
    }
}

} // namespace

// On an ordinary map this is a single AutoLinkSelected call whose count is reported. On the
// overview site map that call runs with a site filter, and then the parent links and the tree
// layout are added as one undo step of their own.
void CTopologyView::OnAutoLinkSelected() {
    if (!m_pNetMap || RefuseReadOnly())
        return;
    PreferenceSettings& prefs = PreferenceSettings::Instance();
    if (!IsOverviewSiteMap()) {
        // Without a selection the whole map is linked.
        const bool selected = m_editCtrl.GetSelectCount() != 0;
        const int added = AutoLinkSelected(prefs.GetAutoLinkWidth(), prefs.GetAutoLinkFlag(), true, nullptr,
                                           -1, nullptr, true, true);
        // The status line says what came of it, most of all when nothing did.
        TellStatus(added > 0  ? std::to_string(added) + " link(s) added."
                   : selected ? kAutoLinkNoneToAdd
                              : kAutoLinkMapHasNone);
        return;
    }
    // Sites are not linked through interfaces: each joins its parent site.
    AutoLinkSiteFilter2 filter;
    AutoLinkSelected(prefs.GetAutoLinkWidth(), prefs.GetAutoLinkFlag(), false, nullptr, -1, &filter, true,
                     true);
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const int linked = LinkSitesToParents(*bundle);
    maps::LayoutSiteTreeAsStep(*m_pNetMap, *bundle);
    // Read before the move below, which leaves the bundle pointer null; the modified flag still
    // needs the answer afterwards.
    const bool changed = !bundle->IsEmpty();
    if (changed)
        m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    Invalidate(FALSE);
    if (changed)
        m_pNetMap->SetModified(true);
    // Only parent links are counted. If the layout moved sites but no link was added, the map is
    // marked modified and the status still reports none.
    TellStatus(linked > 0 ? std::to_string(linked) + " link(s) added." : kAutoLinkSitesNone);
}

// Works on L3 maps only. The last parameter is ignored; whether lone devices take part comes from
// the group itself.
void CTopologyView::AutoLinkGroup(const LinkGroup* group, bool linkFlag, bool) {
    if (!group || !m_pNetMap || m_pNetMap->GetNetMapType() != canvas::kMapL3)
        return;
    // One set gathers the ends of all links, so an end shared by two links is kept once: R1-R2 and
    // R1-R3 through the same R1 interface give three ends, not four.
    std::set<LinkEndEntry> ends;
    for (const LinkEntry& link : group->GetLinkEntries())
        LinkEndsOf(link, GetCurrentGlobalDevstock(), ends);
    AutoLinkGroups(ends, group->GetAloneDeviceEntries(), linkFlag, group->IsAutoLinkDevice());
}

// The common last stage of AutoLinkGroup and OnAutoLinkGroups: the link ends are expanded to the
// devices to draw, plus a filter and loopback ports, and all of it is handed to
// AutoDiagramDevices.
void CTopologyView::AutoLinkGroups(const std::set<LinkEndEntry>& entries,
                                   const std::vector<DeviceEntry>& lone, bool linkFlag, bool includeLone) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo)
        return;
    chartroom::LinkGroupReach reach =
        chartroom::ReachLinkGroup(*topo, entries, maps::DiagramSettings::Read().layoutLimit);
    std::set<std::string> loneNames;
    for (const DeviceEntry& e : lone)
        loneNames.insert(e.name);
    // Lone names alone are enough to go on, even when no link end leads to a device to draw.
    if (reach.draw.empty() && loneNames.empty())
        return;
    AutoDiagramDevices(reach.draw, loneNames, 0, false, false, &reach.filter, linkFlag, includeLone,
                       reach.loopbackPorts);
}

void CTopologyView::OnAutoLinkGroups() {
    if (!m_pNetMap || m_pNetMap->GetNetMapType() != canvas::kMapL3 || RefuseReadOnly())
        return;
    std::vector<LinkGroup> chosen;
    if (!DevicepanelCenter::Instance()->ChooseLinkGroups({}, {}, chosen, this))
        return;
    std::set<LinkEndEntry> ends;
    // A vector searched before each insert keeps the lone devices in the order the groups list
    // them, without repeats.
    std::vector<DeviceEntry> lone;
    bool includeLone = false;
    for (const LinkGroup& g : chosen) {
        for (const LinkEntry& link : g.GetLinkEntries())
            LinkEndsOf(link, GetCurrentGlobalDevstock(), ends);
        for (const DeviceEntry& d : g.GetAloneDeviceEntries())
            if (std::find(lone.begin(), lone.end(), d) == lone.end())
                lone.push_back(d);
        // One group with the flag turns it on for the merged list. With group A off holding R1 and
        // group B on holding R2, both R1 and R2 are passed with includeLone true.
        includeLone = includeLone || g.IsAutoLinkDevice();
    }
    AutoLinkGroups(ends, lone, true, includeLone);
}

// Collects the L3 links of the listed devices, lets the user choose groups, then builds a filter
// and a selection from the link ends and their neighbours. AutoLinkSelected links that selection,
// and everything recorded on the way becomes one undo step.
void CTopologyView::OnLinkGroupDiscovery() {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    CBaseline* ws = CBaseline::Instance();
    if (!topo || !m_pNetMap || !ws || !ws->GetDB())
        return;
    std::vector<LinkGroup> groups;
    if (!NetmodelStore(*ws->GetDB()).LoadLinkGroups(groups))
        return;
    if (groups.empty()) {
        AfxMessageBox(kDefineLinkGroupFirst, MB_OK);
        return;
    }
    if (RefuseReadOnly())
        return;

    // The links of the devices; one the workspace lacks stops the command.
    const std::vector<std::string> devices = DiscoveryDevices(*m_pNetMap, m_editCtrl);
    // The chooser needs each link once, while the later walk needs each listed device's side of
    // it. If R1 and R2 are both listed, their link appears once here and twice in the list below.
    std::vector<LinkEntry> links;
    std::vector<std::pair<LinkEntry, std::string>> ends; // a link and its listed device
    for (const std::string& name : devices) {
        if (!topo->FindDevice(name, true).isValid())
            return;
        for (const LinkEntry& link : topo->GetLinks())
            if (link.kind == LinkEntry::Kind::L3 && link.touches(name)) {
                if (std::find(links.begin(), links.end(), link) == links.end())
                    links.push_back(link);
                ends.emplace_back(link, name);
            }
    }

    // Owned here until the end, so the early return on a cancelled choice drops it with nothing
    // recorded.
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    std::vector<LinkGroup> chosen;
    if (!DevicepanelCenter::Instance()->ChooseLinkGroups({}, links, chosen, this))
        return;

    AutoLinkGroupFilter filter;
    std::map<std::string, canvas::CCompBase*> toSelect; // by map name
    const auto& finder = m_pNetMap->GetMapCompFinder();
    for (const auto& [link, device] : ends) {
        const LinkEndEntry end = EndAt(link, device, *topo);
        if (end.device.empty())
            continue;
        // Added before the map lookup, so the filter also knows the ends of devices that have no
        // symbol on the map.
        AddFilterEnd(filter, *topo, end);
        canvas::CCompDevice* own = finder.FindDevice(end.device);
        if (!own)
            continue;
        // Keyed by name, so a device reached through several links is selected once.
        toSelect[own->GetName()] = own;
        for (const std::string& neighbour : topo->GetNeighborDevices(end.device, end.interface, false)) {
            const TopoDevice known = topo->FindDevice(neighbour, false);
            if (!known.isValid())
                continue;
            if (known.isLanOrWan()) {
                // The segment of the end's own address decides which LAN it is.
                const LanInfo lan =
                    topo->GetLanInfo(NetAddress(end.location.maskedAddress(), end.location.maskLength()));
                // A neighbour segment is passed over when the address belongs to a differently
                // named LAN, or when that segment is drawn as a plain link and needs no symbol.
                // Without a valid LAN for the address, the neighbour's own name decides.
                if ((lan.isValid() && lan.getName() != neighbour) ||
                    chartroom::IsSegmentShownAsLink(lan.isValid() ? lan.getName() : neighbour))
                    continue;
                canvas::CCompDevice* shown = finder.FindDevice(neighbour);
                if (!shown) {
                    const int size = canvas::MapRenderer::kSymbolSize;
                    auto symbol = std::make_unique<canvas::CCompDevice>(
                        known.getSubType() ? known.getSubType() : canvas::kTypeLan);
                    symbol->SetName(neighbour);
                    // The symbol is centred two symbol sizes below the device. With a size of 40
                    // and a device centred at (100,100), the centre is (100,180) and the rectangle
                    // starts at (80,160).
                    const QPoint at = own->Center() + QPoint(0, 2 * size);
                    symbol->SetRect(QRect(at.x() - size / 2, at.y() - size / 2, size, size));
                    // Ownership passes to the map here; the returned pointer is used from now on
                    // because the unique_ptr is empty.
                    shown = static_cast<canvas::CCompDevice*>(
                        canvas::AddComponentAsStep(*m_pNetMap, std::move(symbol), *bundle));
                    maps::GrowPageFor(*m_pNetMap, shown->GetRect());
                    SyncScrollBar();
                }
                toSelect[shown->GetName()] = shown;
                continue;
            }
            // Unlike a LAN, an ordinary neighbour missing from the map is not drawn, just skipped.
            canvas::CCompDevice* other = finder.FindDevice(neighbour);
            if (!other)
                continue;
            // The neighbour's ends of the links across the interface that a
            // chosen group holds.
            bool held = false;
            for (const LinkEntry& across : topo->GetLinks())
                if (across.kind == LinkEntry::Kind::L3 && across.touches(end.device, end.interface) &&
                    across.touches(neighbour) && InAnyGroup(chosen, across)) {
                    filter.Add(EndAt(across, neighbour, *topo));
                    held = true;
                }
            // A neighbour joins the selection only through a link that a chosen group holds. With
            // no group chosen, none is added this way.
            if (held)
                toSelect[other->GetName()] = other;
        }
    }
    // The selection is replaced before AutoLinkSelected runs, since that works on what is
    // selected. When nothing was found, the user's selection stays as it was.
    if (!toSelect.empty()) {
        m_editCtrl.SelectClear();
        for (const auto& [name, comp] : toSelect)
            m_editCtrl.SetObjectSelect(comp);
    }
    PreferenceSettings& prefs = PreferenceSettings::Instance();
    // The bundle is only lent, so the new links share the undo step of the LAN symbols added
    // above; it is handed over afterwards, and only if it holds something.
    AutoLinkSelected(prefs.GetAutoLinkWidth(), prefs.GetAutoLinkFlag(), false, bundle.get(), -1, &filter,
                     true, true);
    if (!bundle->IsEmpty()) {
        m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
        m_pNetMap->SetModified(true);
    }
    Invalidate(FALSE);
}
