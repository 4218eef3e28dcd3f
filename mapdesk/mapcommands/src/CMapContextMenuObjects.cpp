// The menus of one selected map object that is not a device symbol or a
// path: labels, links, sites and the drawing objects. What each kind offers
// lies in the menu tables; this file decides which of them apply.
#include "mapcommands/CMapContextMenu.h"

#include "CMapContextMenuTables.h"

#include "mapcommands/DeviceContextMenu.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>

namespace mapcommands {
namespace {

// Value types of the labels that show a monitored value: an interface's
// bandwidth (the port label) and a link's errors; IP SLA labels are the
// live-access module's.
constexpr int kBandwidthLabel = canvas::CCompLabel::kPortLabel;
constexpr int kLinkErrorLabel = 28;
constexpr int kIpSlaLabel = 30;
constexpr int kIpSlaJitterLabel = 31;

bool IsMonitorLabel(const canvas::CCompLabel& label) {
    const int type = label.GetValueType();
    return type == kBandwidthLabel || type == kLinkErrorLabel || type == kIpSlaLabel ||
           type == kIpSlaJitterLabel;
}

bool IsIpSlaLabel(const canvas::CCompLabel& label) {
    return label.GetValueType() == kIpSlaLabel || label.GetValueType() == kIpSlaJitterLabel;
}

void InsertSeparatorEntry(menutables::Entries& into) {
    into.push_back({0, 0, nullptr});
}

} // namespace

void CMapContextMenu::BuildObjectMenu(CMenu& top, CMenu*& popup, canvas::CCompBase& object,
                                      bool& properties) {
    switch (object.GetType()) {
    case canvas::kTypeLabel: {
        properties = false;
        const auto* label = dynamic_cast<const canvas::CCompLabel*>(&object);
        if (!label)
            return;
        if (!IsMonitorLabel(*label)) {
            menutables::Entries items = menutables::kEdit;
            InsertSeparatorEntry(items);
            items.insert(items.end(), menutables::kFont.begin(), menutables::kFont.end());
            items.insert(items.end(), menutables::kBackground.begin(), menutables::kBackground.end());
            menutables::Append(popup, items);
        } else if (!IsIpSlaLabel(*label)) {
            BuildLabelMenu(popup);
        }
        return;
    }
    case canvas::kTypeLink:
        BuildLinkMenu(popup, object, properties);
        return;
    case canvas::kTypeSite:
        properties = false;
        popup = BuildSiteMenu(top, popup, object);
        return;
    default:
        break;
    }
    if (const menutables::ObjectMenu* menu = menutables::FindObjectMenu(object.GetType())) {
        menutables::Append(popup, menu->entries);
        properties = menu->keepsProperties;
    }
}

void CMapContextMenu::BuildLabelMenu(CMenu* popup) {
    const auto& selection = m_pView->GetMapEditCtrl()->GetSelectObjectList();
    std::vector<const canvas::CCompLabel*> labels;
    for (const canvas::CCompBase* c : selection) {
        const auto* label = dynamic_cast<const canvas::CCompLabel*>(c);
        if (!label || c->GetType() != canvas::kTypeLabel)
            return;
        labels.push_back(label);
    }
    auto any = [&labels](int type) {
        return std::any_of(labels.begin(), labels.end(),
                           [type](const canvas::CCompLabel* l) { return l->GetValueType() == type; });
    };
    if (any(kBandwidthLabel)) {
        menutables::Append(popup, menutables::kLabelBandwidth);
        const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
        const auto bandwidth = std::find_if(labels.begin(), labels.end(), [](const canvas::CCompLabel* l) {
            return l->GetValueType() == kBandwidthLabel;
        });
        if (topo && topo->FindDevice((*bandwidth)->GetDeviceName()).isConfigedNetflow())
            menutables::Append(popup, menutables::kLabelNetFlow);
    } else if (any(kLinkErrorLabel)) {
        menutables::Append(popup, menutables::kLabelLinkErrors);
    }
}

// A link offers the Edit items and a change of its line; a link between
// devices has properties of its own, any other line an order.
void CMapContextMenu::BuildLinkMenu(CMenu* popup, canvas::CCompBase& object, bool& properties) {
    menutables::Append(popup, menutables::kEdit);
    AppendLineShapeItems(popup, object);
    const auto* link = dynamic_cast<const canvas::CCompLink*>(&object);
    const bool deviceLink = link && (!link->GetDevName(0).empty() || !link->GetDevName(1).empty());
    if (deviceLink) {
        AppendSeparator(popup);
        bool physical = false;
        bool channel = false;
        if (IsLinkPort2Port(object, physical, channel)) {
            if (physical)
                popup->AppendMenu(MF_STRING, ID_SHOW_PHYSICAL_LINK, "Show Physical Link");
            else if (channel)
                popup->AppendMenu(MF_STRING, ID_SHOW_PORT_CHANNEL, "Show Port-Channel");
        }
        // A site is split along the links the engineer selects between its
        // devices.
        AppendSeparator(popup);
        popup->AppendMenu(MF_STRING, ID_SITE_SPLIT, "Split Site");
        return;
    }
    menutables::Append(popup, menutables::kOrder);
    properties = false;
}

// Only a link that ends on a site or joins two serial interfaces may be
// drawn as a curve; this map draws every link straight, so such a link is
// offered "Change to Curve".
void CMapContextMenu::AppendLineShapeItems(CMenu* popup, const canvas::CCompBase& object) {
    const auto* link = dynamic_cast<const canvas::CCompLink*>(&object);
    const canvas::CNetMap* map = m_pView->GetNetMap();
    if (!link || !map)
        return;
    auto isSite = [map](const std::string& name) {
        for (const auto& c : map->GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetName() == name)
                return true;
        return false;
    };
    const InterfaceTypeCfg& interfaces = InterfaceTypeCfg::Instance();
    const bool qualifies =
        isSite(link->GetDevName(0)) || isSite(link->GetDevName(1)) ||
        (interfaces.isSerial(link->GetPortName(0)) && interfaces.isSerial(link->GetPortName(1)));
    if (qualifies)
        menutables::Append(popup, menutables::kToCurve);
}

bool CMapContextMenu::IsLinkPort2Port(const canvas::CCompBase& object, bool& physical, bool& channel) const {
    physical = channel = false;
    const auto* link = dynamic_cast<const canvas::CCompLink*>(&object);
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    if (!link || !topo)
        return false;
    SwitchPort ends[2];
    for (int e = 0; e < 2; ++e) {
        ends[e] = topo->FindSwitchPort(link->GetDevName(e), link->GetPortName(e));
        if (!ends[e].isValid())
            return false;
    }
    for (const SwitchPort& port : ends) {
        // A port channel's own interface carries no channel group.
        if (port.isChannelPort() && port.channelGroup == 0)
            physical = true;
        else if (port.channelGroup > 0)
            channel = true;
    }
    return true;
}

// A site of the workspace: a site inside another site can also be linked
// automatically; the overview map's sites have no device commands.
CMenu* CMapContextMenu::BuildSiteMenu(CMenu& top, CMenu* popup, const canvas::CCompBase& object) {
    SiteManager* sites = devicedata::WorkspaceSites();
    if (!sites)
        return popup;
    const Site* site = devicedata::FindWorkspaceSite(object.GetName());
    if (!site)
        return nullptr;
    const Site* parent = sites->GetParentSite(site);
    const bool child = parent && parent != sites->GetRootSite();
    CMenu* menu = LoadMenuResource(top, child ? IDR_MENU_CHILD_SITE : IDR_MENU_SITE);
    if (!menu)
        return nullptr;
    if (child)
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_AUTO_LINK, "Auto Link");
    if (m_pView->IsOverviewSiteMap())
        for (unsigned id :
             {static_cast<unsigned>(ID_AUTO_LINK), static_cast<unsigned>(ID_SITE_EXTEND_NEIGHBORS),
              static_cast<unsigned>(ID_SITE_MAP_DEVICES)})
            menu->DeleteMenu(id, MF_BYCOMMAND);
    return menu;
}

} // namespace mapcommands
