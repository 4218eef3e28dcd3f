// The modules source: the device's interfaces grouped by slot.
#include "devicepanel/CModuleInterfaceProperty.h"

#include "devicepanel/PropertyCommon.h"

#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include <map>

using namespace devicepanel;

// Groups a device's interfaces by slot and shows, for each group, its interfaces and a summary of
// how many are up, shut down or addressed. Filling the grid also builds a list of interface names,
// and interface rows carry a position in that list. Selecting such a row uses the position to find
// the name and pass it to the configlet. The list and the rows must therefore come from the same
// fill.
CModuleInterfaceProperty::CModuleInterfaceProperty(const CString& host, bool mainPane)
    : m_host(host.str()), m_mainPane(mainPane) {}

void CModuleInterfaceProperty::SetDockingPaneTitle() {
    SetPaneTitle(PropertiesTitle(m_host));
}

void CModuleInterfaceProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    // Row numbers restart at 1 with every fill, so names left from an earlier fill would make the
    // new rows point at the wrong interfaces.
    m_ifNames.clear();
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const std::vector<TopoInterface> ifs = topo ? topo->GetInterfaces(m_host) : std::vector<TopoInterface>();
    // Modules in the order their first interface comes, "Fixed" last.
    std::vector<std::string> order;
    // The groups hold pointers into ifs, which must stay alive and unchanged until the rows are
    // built.
    std::map<std::string, std::vector<const TopoInterface*>> modules;
    for (const TopoInterface& i : ifs) {
        const std::string module = ModuleOfInterface(i.name);
        // This test has to come before the push below, because operator[] creates the group and
        // the module would then never enter the order.
        if (modules.find(module) == modules.end() && module != kFixedModule)
            order.push_back(module);
        modules[module].push_back(&i);
    }
    if (modules.count(kFixedModule))
        order.push_back(kFixedModule);

    CXTPPropertyGridItem* cat = grid->AddCategory(kModulesCaption);
    // An empty order means no interfaces were returned; the text tells a known device without
    // interfaces from one that is absent or has no topology.
    if (order.empty())
        AddReadOnlyItem(cat, "Status", topo && topo->HasDevice(m_host) ? "No interfaces" : kNotInWorkspace);
    for (const std::string& module : order) {
        const auto& members = modules[module];
        const std::string count =
            std::to_string(members.size()) + (members.size() == 1 ? " interface" : " interfaces");
        CXTPPropertyGridItem* mod = AddReadOnlyItem(cat, module, count);
        int up = 0, addressed = 0;
        for (const TopoInterface* i : members) {
            CXTPPropertyGridItem* row = AddReadOnlyItem(
                mod, i->name, i->ip.isNull() ? std::string("unassigned") : i->ip.textFormByMaskLen(),
                i->description);
            m_ifNames.push_back(i->name);
            // The size after the push is a one-based position, which leaves 0 free to mean that a
            // row is no interface.
            row->SetItemData(m_ifNames.size());
            up += i->shutdown ? 0 : 1;
            addressed += i->ip.isNull() ? 0 : 1;
        }
        // With 4 members of which 3 are up, the summary reads "4 interfaces, 3 up, 1 shut down".
        const int down = static_cast<int>(members.size()) - up;
        CXTPPropertyGridItem* info = AddReadOnlyItem(mod, kCustomizedInfo,
                                                     count + ", " + std::to_string(up) + " up, " +
                                                         std::to_string(down) + " shut down");
        AddReadOnlyItem(info, "Interfaces", std::to_string(members.size()));
        AddReadOnlyItem(info, "Up", std::to_string(up));
        AddReadOnlyItem(info, "Shut Down", std::to_string(down));
        AddReadOnlyItem(info, "With Address", std::to_string(addressed));
    }
}

int CModuleInterfaceProperty::PropertyModified(WPARAM, CXTPPropertyGridItem*) {
    return 0; // every row is read-only
}

long CModuleInterfaceProperty::SelectionChanged(WPARAM, CXTPPropertyGridItem* item) {
    // Zero and numbers beyond the list are refused before the one-based number is turned into an
    // index.
    if (!item || item->GetItemData() == 0 || item->GetItemData() > m_ifNames.size())
        return 0;
    ShowConfigletIn(m_configlet, m_host, m_ifNames[item->GetItemData() - 1]);
    return 1;
}
