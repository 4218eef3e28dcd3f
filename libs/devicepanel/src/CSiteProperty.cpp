// The site source.
#include "devicepanel/CSiteProperty.h"

#include "devicepanel/PropertyCommon.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

using namespace devicepanel;

// Shows a site's name, parent and devices from values copied out of the Site at construction, so
// the Site isn't needed afterwards. The parent's name and the device types are looked up afresh on
// each fill, from the baseline's database and the topology.
CSiteProperty::CSiteProperty(const Site& site)
    : m_guid(site.GetGuid()), m_parentGuid(site.GetParentGuid()), m_name(site.GetName()) {
    for (const DeviceEntry& e : site.GetDeviceList())
        m_devices.push_back(e.name);
}

void CSiteProperty::SetDockingPaneTitle() {
    SetPaneTitle(PropertiesTitle(m_name));
}

void CSiteProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    std::string parent;
    if (CBaseline* baseline = CBaseline::Instance(); baseline && baseline->GetDB()) {
        SiteManager sites;
        if (NetmodelStore(*baseline->GetDB()).LoadSites(sites))
            for (Site* s : sites.GetAllSites())
                if (s->GetGuid() == m_parentGuid)
                    parent = s->GetName();
        // A site without a valid parent GUID is shown under the root site; a valid GUID that
        // matched nothing leaves the row blank.
        if (parent.empty() && !m_parentGuid.IsValid())
            parent = sites.GetRootSite()->GetName();
    }
    CXTPPropertyGridItem* cat = grid->AddCategory("Site");
    AddReadOnlyItem(cat, "Name", m_name);
    AddReadOnlyItem(cat, "Parent Site", parent);
    AddReadOnlyItem(cat, "Devices", std::to_string(m_devices.size()));
    CXTPPropertyGridItem* list = grid->AddCategory("Devices");
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    for (const std::string& name : m_devices) {
        // Type 0 stands for a device the topology can't supply, or for no topology at all; the
        // device is still listed, with the not-in-workspace text.
        const int type = topo ? topo->GetDeviceType(name) : 0;
        AddReadOnlyItem(list, name, type ? DeviceType::Int2Str(type) : std::string(kNotInWorkspace));
    }
}
