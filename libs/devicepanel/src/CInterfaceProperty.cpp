// The interface source: rows from the open topology, the description
// written through the open workspace.
#include "devicepanel/CInterfaceProperty.h"

#include "devicepanel/PropertyCommon.h"

#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"

using namespace devicepanel;

// Fills a property grid with one interface's details and lets the user edit its description. Rows
// are read from the current topology, while an edited description is written through the open
// baseline, so the two sides must agree on the host and interface names kept here. Filling the
// grid also asks the configlet to show the same interface. When a write is refused, the edit
// handler reports the error and puts the topology's text back in the row.
CInterfaceProperty::CInterfaceProperty(const std::string& host, const std::string& iface, CWnd* configlet,
                                       bool mainPane)
    : m_host(host), m_iface(iface), m_configlet(configlet), m_mainPane(mainPane) {}

void CInterfaceProperty::SetDockingPaneTitle() {
    SetPaneTitle(PropertiesTitle(m_host + " " + m_iface));
}

namespace {
std::string joined(const std::vector<IpLocation>& locs) {
    std::string out;
    for (const auto& l : locs)
        out += (out.empty() ? "" : ", ") + l.textFormByMaskLen();
    return out;
}
} // namespace

// The topology is looked up at call time. Without a topology, or without the interface in it, the
// grid gets the names it was built with and a status row, and the configlet is still updated
// before the early return.
void CInterfaceProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const auto found = topo ? topo->FindInterface(m_host, m_iface) : std::nullopt;
    CXTPPropertyGridItem* cat = grid->AddCategory("Interface");
    AddReadOnlyItem(cat, "Device", m_host);
    AddReadOnlyItem(cat, "Name", found ? found->name : m_iface);
    if (!found) {
        AddReadOnlyItem(cat, "Status", kNotInWorkspace);
        ShowConfigletIn(m_configlet, m_host, m_iface);
        return;
    }
    // From here on the name held by the topology is used for the port, neighbour and configlet
    // lookups, not the one passed to the constructor.
    const TopoInterface& i = *found;
    auto* desc = cat->AddChildItem(new CXTPPropertyGridItem("Description", i.description.c_str()));
    // This ID is how PropertyModified recognises the editable row; without it edits to the
    // description would be ignored.
    desc->SetID(kDescription);
    desc->SetDescription("The interface's description.");
    AddReadOnlyItem(cat, "IP Address", i.ip.isNull() ? std::string("unassigned") : i.ip.textFormByMaskLen());
    if (!i.secondaryIps.empty())
        AddReadOnlyItem(cat, "Secondary Addresses", joined(i.secondaryIps));
    AddReadOnlyItem(cat, "MAC Address", i.mac.isNull() ? std::string() : i.mac.TextForm());
    // Zero or less leaves the value blank, while 100000 becomes "100000 kbit/s".
    AddReadOnlyItem(cat, "Bandwidth", i.bandwidthKbps > 0 ? std::to_string(i.bandwidthKbps) + " kbit/s" : "");
    AddReadOnlyItem(cat, "Status", i.shutdown ? "shut down" : "up");

    const SwitchPort port = topo->FindSwitchPort(m_host, i.name);
    if (port.isValid()) {
        CXTPPropertyGridItem* sw = grid->AddCategory("Switch Port");
        AddReadOnlyItem(sw, "Mode", port.mode.empty() ? std::string("routed") : port.mode);
        // The VLAN row also appears for a port in another mode if it has a nonzero access VLAN; an
        // access port shows it even when the number is 0.
        if (port.mode == "access" || port.accessVlan != 0)
            AddReadOnlyItem(sw, "Access VLAN", std::to_string(port.accessVlan));
        if (port.mode == "trunk")
            AddReadOnlyItem(sw, "Trunk VLANs",
                            port.trunkVlans.empty() ? std::string("all") : port.trunkVlans);
        AddReadOnlyItem(sw, "Duplex", port.getStrDuplex());
        if (port.channelGroup != 0)
            AddReadOnlyItem(sw, "Channel Group", std::to_string(port.channelGroup));
    }

    CXTPPropertyGridItem* links = grid->AddCategory("Neighbors");
    for (const LinkPartner& p : LinkPartners(*topo, m_host, i.name))
        AddReadOnlyItem(links, p.device,
                        p.interfaceName + (p.kind == LinkEntry::Kind::L2 ? " (layer 2)" : " (layer 3)"));
    // A category without partners gets one placeholder row, so it doesn't look as if it failed to
    // fill.
    if (links->GetChilds().empty())
        AddReadOnlyItem(links, "None", "");
    ShowConfigletIn(m_configlet, m_host, i.name);
}

// Returns 1 when the notification was handled here and 0 when it was not. A failed save also
// counts as handled, because the user has been told and the row restored.
int CInterfaceProperty::PropertyModified(WPARAM code, CXTPPropertyGridItem* item) {
    if (!item || item->GetID() != kDescription)
        return 0;
    // The limit is set on the in-place editor while typing, before the value-changed notification
    // that triggers the save.
    if (code == XTP_PGN_EDIT_CHANGED) {
        item->GetInplaceEdit().SetLimitText(240);
        return 1;
    }
    if (code != XTP_PGN_ITEMVALUE_CHANGED)
        return 0;
    std::string error;
    CBaseline* baseline = CBaseline::Instance();
    if (!baseline)
        error = "no workspace is open.";
    else if (baseline->UpdateInterfaceDescription(m_host, m_iface, item->GetValue().str(), error))
        return 1;
    AfxMessageBox(("The description of " + m_host + " " + m_iface + " was not saved: " + error).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    // The grid already holds the rejected text, so the stored description is read again and
    // replaces it. If the interface can't be found, the row becomes empty.
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const auto stored = topo ? topo->FindInterface(m_host, m_iface) : std::nullopt;
    item->SetValue(stored ? stored->description.c_str() : "");
    return 1;
}

long CInterfaceProperty::SelectionChanged(WPARAM, CXTPPropertyGridItem*) {
    return 0;
}
