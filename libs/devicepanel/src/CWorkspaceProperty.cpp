// The workspace and project sources.
#include "devicepanel/CWorkspaceProperty.h"

#include "devicepanel/PropertyCommon.h"

#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"

using namespace devicepanel;

namespace {
// The rows both sources show of the open workspace.
void fillWorkspace(CXTPPropertyGrid* grid, const char* category, const std::string& name) {
    // The caller passes the name, so one routine serves both sources with their own category and
    // title.
    CBaseline* baseline = CBaseline::Instance();
    CXTPPropertyGridItem* cat = grid->AddCategory(category);
    // Without an open workspace the grid ends after this status row, and the network category is
    // not created.
    if (!baseline) {
        AddReadOnlyItem(cat, "Status", "No workspace is open.");
        return;
    }
    AddReadOnlyItem(cat, "Name", name);
    AddReadOnlyItem(cat, "Description", baseline->GetDescription());
    AddReadOnlyItem(cat, "Folder", baseline->GetFolder().string());
    CXTPPropertyGridItem* sizes = grid->AddCategory("Network");
    // The counts stay 0 and are still shown when the baseline has no topology.
    size_t devices = 0, interfaces = 0, links = 0;
    if (GlobalDevstock* topo = baseline->GetGNI()) {
        const auto all = topo->GetDevices();
        devices = all.size();
        // Interfaces are counted device by device, so the cost of a fill grows with the size of
        // the network.
        for (const TopoDevice& d : all)
            interfaces += topo->GetInterfaces(d.name).size();
        links = topo->GetLinks().size();
    }
    AddReadOnlyItem(sizes, "Devices", std::to_string(devices));
    AddReadOnlyItem(sizes, "Interfaces", std::to_string(interfaces));
    AddReadOnlyItem(sizes, "Links", std::to_string(links));
}

// An empty name is returned when no project is open, which lets the pane title be built without a
// null check.
std::string projectName() {
    CProject* project = CProject::Instance();
    return project ? project->GetName() : std::string();
}
std::string baselineName() {
    CBaseline* baseline = CBaseline::Instance();
    return baseline ? baseline->GetName() : std::string();
}
} // namespace

void CProjectProperty::SetDockingPaneTitle() {
    SetPaneTitle(PropertiesTitle(projectName()));
}

// Only the name comes from the project; description, folder and counts are those of the open
// baseline.
void CProjectProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    fillWorkspace(grid, "Project", projectName());
}

void CBaselineProperty::SetDockingPaneTitle() {
    SetPaneTitle(PropertiesTitle(baselineName()));
}

void CBaselineProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    fillWorkspace(grid, "Workspace", baselineName());
}
