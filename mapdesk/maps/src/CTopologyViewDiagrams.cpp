// Automatic diagrams of devices: names handed in by other modules, the
// device lists of device groups and the devices of sites are placed on the
// grid, linked as the workspace links them and laid out, each request as one
// undo step.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"
#include "maps/DiagramGrid.h"
#include "maps/DiagramRequest.h"
#include "maps/MapLayoutSteps.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapAutoLink.h"
#include "chartroom/MapNeighbours.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopologyBuilder.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"

#include "mfc/CWinApp.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <string_view>

namespace {

bool ListsInterface(const std::string& list, const std::string& name) {
    for (const std::string& item : StlHelper::split(list, ','))
        if (InterfaceTypeCfg::Instance().sameInterface(StlHelper::trim(item), name))
            return true;
    return false;
}

// The neighbours behind one port of a device join the map, linked to it.
void ExtendOnPort(canvas::CNetMap& map, const GlobalDevstock& topo, const std::string& device,
                  const std::string& port, canvas::CXCmdMultiple& bundle) {
    canvas::CCompDevice* symbol = map.GetMapCompFinder().FindDevice(device);
    if (!symbol)
        return;
    std::vector<std::string> behind;
    for (const chartroom::NeighbourEntry& n : chartroom::ListNeighbours(map, topo, device))
        if (ListsInterface(n.localPort, port))
            behind.push_back(n.name);
    if (!behind.empty())
        chartroom::AddNeighbours(map, *symbol, topo, behind,
                                 PreferenceSettings::Instance().GetAutoLinkWidth(), bundle);
}

// A bar over the main window for the longer requests (shown after half a
// second); the engineer may stop it, and what was placed until then stays
// as the step.
class DiagramProgress {
public:
    DiagramProgress(const char* title, int total) {
        if (total <= 0 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        CWnd* main = AfxGetMainWnd();
        m_dialog =
            std::make_unique<QProgressDialog>(title, "Cancel", 0, 100, main ? main->GetWidget() : nullptr);
        m_dialog->setWindowTitle(title);
        m_dialog->setMinimumDuration(500);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        // Modal to the main window: the bar takes the Cancel click while the
        // request runs, and nothing else of the window changes the map meanwhile.
        m_dialog->setWindowModality(Qt::WindowModal);
    }
    ~DiagramProgress() {
        if (m_dialog)
            m_dialog->hide();
    }
    void Step(int percent, const std::string& text) {
        if (!m_dialog)
            return;
        m_dialog->setLabelText(QString::fromStdString(text));
        m_dialog->setValue(std::clamp(percent, 0, 100));
    }
    bool Cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

// "Getting Device Information of : %s" with the device's name.
std::string InfoOf(const std::string& device) {
    const std::string_view format = CTopologyView::kGettingDeviceInfoOf;
    const auto at = format.find("%s");
    if (at == std::string_view::npos)
        return std::string(format);
    std::string text(format.substr(0, at));
    text += device;
    text += format.substr(at + 2);
    return text;
}

} // namespace

int CTopologyView::AutoDiagramDevicesByName(const std::vector<std::string>& names, int /*unused*/,
                                            bool copyConfigs, bool layoutWholeMap, AutoLinkFilter* filter,
                                            bool linkFlag, bool autoLink) {
    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), QPoint(100, 100));
    if (!request.Ready())
        return 0;
    for (int k = 0; k < static_cast<int>(names.size()); ++k)
        request.PlaceByName(names[static_cast<size_t>(k)], k, copyConfigs);
    request.LinkAndLayout(names, {}, true, filter, linkFlag, autoLink, layoutWholeMap);
    return request.Finish();
}

int CTopologyView::AutoDiagramDevices(const std::vector<std::string>& names,
                                      const std::set<std::string>& further, int /*unused*/, bool copyConfigs,
                                      bool layoutWholeMap, AutoLinkFilter* filter, bool linkFlag,
                                      bool includeSet, const std::map<std::string, std::string>& ports) {
    if (!m_pNetMap || m_pNetMap->GetNetMapType() != canvas::kMapL3)
        return 0;
    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), QPoint(100, 100));
    if (!request.Ready())
        return 0;
    std::vector<std::string> all(names);
    all.insert(all.end(), further.begin(), further.end());
    for (int k = 0; k < static_cast<int>(all.size()); ++k)
        request.PlaceByName(all[static_cast<size_t>(k)], k, copyConfigs);
    request.LinkAndLayout(names, further, includeSet, filter, linkFlag, true, layoutWholeMap);
    for (const auto& [device, port] : ports)
        ExtendOnPort(*m_pNetMap, *GetCurrentGlobalDevstock(), device, port, request.Bundle());
    return request.Finish();
}

int CTopologyView::AutoDiagramDevice(const std::string& name, int /*unused1*/, int /*unused2*/, int role) {
    if (!GetCurrentGlobalDevstock())
        return 0;
    if (role == 1)
        m_strRole1Device = name;
    else if (role == 2)
        m_strRole2Device = name;
    if (!m_pNetMap || m_pNetMap->GetNetMapType() != canvas::kMapL3)
        return 0;
    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), QPoint(100, 100));
    if (!request.Ready())
        return 0;
    request.PlaceByName(name, 0, false);
    // Added or already there, the device shows which end it is.
    if (canvas::CCompDevice* device = m_pNetMap->GetMapCompFinder().FindDevice(name))
        device->SetABType(role);
    if (!request.Added().empty())
        request.LinkAndLayout({name}, {}, true, nullptr, false, true, false);
    return request.Finish();
}

int CTopologyView::AutoDiagramDeviceLists(const std::vector<std::vector<std::string>>& lists,
                                          bool applyColors, bool layoutWholeMap,
                                          const std::vector<unsigned>& listColours) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || lists.empty() || !m_pNetMap)
        return 0;
    int total = 0;
    for (const auto& list : lists)
        total += static_cast<int>(list.size());
    maps::DiagramSettings settings = maps::DiagramSettings::Read();
    if (total > settings.layoutLimit)
        settings = maps::DiagramSettings::Read(120);
    if (m_pNetMap->GetNetMapType() != canvas::kMapL3)
        return MapDeviceGroups(lists, applyColors, CPoint(100, 100), false, listColours);
    maps::DiagramRequest request(*this, settings, QPoint(50, 50));
    if (!request.Ready())
        return 0;
    DiagramProgress progress(kGettingDeviceInfo, total);
    std::vector<std::string> listed;
    int processed = 0;
    for (const auto& list : lists) {
        for (const std::string& name : list) {
            if (progress.Cancelled())
                break;
            if (!topo->FindDevice(name).isValid())
                continue;
            ++processed;
            progress.Step(processed * 100 / std::max(1, total), InfoOf(name));
            listed.push_back(name);
            request.PlaceByName(name, static_cast<int>(request.Added().size()), false);
        }
    }
    progress.Step(100, {});
    // Each group's devices in the group's colour, drawn behind the symbol.
    if (applyColors)
        for (std::size_t i = 0; i < lists.size() && i < listColours.size(); ++i)
            maps::ColourDevicesAsStep(*m_pNetMap, lists[i], maps::ColourOfRef(listColours[i]),
                                      request.Bundle());
    if (static_cast<int>(request.Added().size()) <= settings.layoutLimit)
        request.LinkAndLayout(listed, {}, true, nullptr, true, true, layoutWholeMap, /*countAdded=*/true);
    const int added = request.Finish();
    ReCropMapSize();
    return added;
}

namespace {

// A group's first device goes to the point, kept off the page's edges.
QPoint GroupStart(const CPoint& origin) {
    return QPoint(std::max(origin.x, maps::DiagramGrid::kMinStart),
                  std::max(origin.y, maps::DiagramGrid::kMinStart));
}

// Below every device the request added so far.
int BelowAdded(const maps::DiagramRequest& request, int from) {
    int bottom = from;
    for (const canvas::CCompDevice* d : request.Added())
        bottom = std::max(bottom, d->GetRect().bottom() + request.Settings().vSpace);
    return bottom;
}

} // namespace

// Layer-2 pages: the devices of each group and the end systems its switches
// learned join the page with their layer-2 links from origin, one group
// below the other; what the page showed stays where it is. origin comes back
// where a further group would begin.
int CTopologyView::MapSwitchGroups(const std::vector<std::string>& groups, bool, CPoint& origin, bool) {
    if (!m_pNetMap || groups.empty())
        return 0;
    const QPoint start = GroupStart(origin);
    origin = CPoint(start.x(), start.y());
    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), start);
    if (!request.Ready())
        return 0;
    request.KeepOthersAndPlaceAt(start);
    DiagramProgress progress(kMappingSwitchGroups, static_cast<int>(groups.size()));
    int position = 0;
    std::vector<std::string> listed;
    for (const std::string& group : groups) {
        if (progress.Cancelled())
            break;
        progress.Step(position, kDiagramingGroup + group);
        position += 100 / static_cast<int>(groups.size());
        const DeviceList* list = devicedata::FindWorkspaceDeviceGroup(group);
        if (!list)
            continue;
        request.RestartAt(QPoint(origin.x, origin.y));
        int k = 0;
        std::vector<std::string> switches;
        for (const DeviceEntry& e : list->GetDeviceList()) {
            listed.push_back(e.name);
            switches.push_back(e.name);
            request.PlaceByName(e.name, k++, false);
        }
        // The end systems the group's switches learned on their access
        // ports, as their kept MAC tables say, join the group.
        if (const GlobalDevstock* topo = GetCurrentGlobalDevstock())
            for (const std::string& host : TopologyBuilder::learnedEndSystems(*topo, switches)) {
                listed.push_back(host);
                request.PlaceByName(host, k++, false);
            }
        origin.y = BelowAdded(request, origin.y);
    }
    progress.Step(100, kCompleting);
    if (!request.Bundle().IsEmpty())
        request.LinkAndLayout(listed, {}, true, nullptr, true, true, false);
    return request.Finish();
}

int CTopologyView::MapDeviceGroups(const std::vector<std::vector<std::string>>& lists, bool applyColours,
                                   CPoint origin, bool, const std::vector<unsigned>& listColours) {
    if (!m_pNetMap || lists.empty())
        return 0;
    const QPoint start = GroupStart(origin);
    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), start);
    if (!request.Ready())
        return 0;
    request.KeepOthersAndPlaceAt(start);
    request.RestartAt(start);
    int total = 0;
    for (const auto& list : lists)
        total += static_cast<int>(list.size());
    DiagramProgress progress(kMappingDeviceGroups, total);
    std::vector<std::string> listed;
    for (const auto& list : lists)
        for (const std::string& name : list) {
            if (progress.Cancelled())
                break;
            listed.push_back(name);
            request.PlaceByName(name, static_cast<int>(listed.size()) - 1, false);
            progress.Step(static_cast<int>(listed.size()) * 100 / std::max(1, total), {});
        }
    progress.Step(100, kCompleting);
    // Each group's devices in the group's colour, drawn behind the symbol.
    if (applyColours)
        for (std::size_t i = 0; i < lists.size() && i < listColours.size(); ++i)
            maps::ColourDevicesAsStep(*m_pNetMap, lists[i], maps::ColourOfRef(listColours[i]),
                                      request.Bundle());
    if (!request.Added().empty())
        request.LinkAndLayout(listed, {}, true, nullptr, true, true, false);
    return request.Finish();
}

void CTopologyView::OnMapDeviceGroup() {
    std::vector<std::vector<std::string>> lists;
    std::vector<unsigned> colours;
    bool applyColours = false;
    if (!maps::ChooseDeviceGroups(this, kMapDeviceGroupTitle, lists, &colours, &applyColours))
        return;
    AutoDiagramDeviceLists(lists, applyColours, false, colours);
}

void CTopologyView::OnDiagramSiteDevices() {
    if (!m_pNetMap || m_pNetMap->GetNetMapType() != canvas::kMapL3)
        return;
    std::vector<std::string> names;
    if (!maps::ChooseSiteDevices(this, names) || names.empty())
        return;
    AutoDiagramDevicesByName(names, 0, false, false, nullptr, true, true);
}
