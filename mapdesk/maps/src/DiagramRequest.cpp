// One automatic-diagram request: grid placement through the drop assistant,
// configuration copies, linking and layout, gathered into one undo step.
#include "maps/DiagramRequest.h"

#include "maps/CTopologyView.h"
#include "maps/MapLayoutSteps.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapAutoLink.h"
#include "corelib/CHostName.h"
#include "corelib/FileCopy.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/devicepanel/DevicepanelCenter.h"

#include <filesystem>
#include <list>
#include <set>

namespace maps {

namespace {

// Labels, links and texts do not count, so a page holding only those is still laid out as a whole
// by Layout.
bool HasLiveDevice(const canvas::CNetMap& map) {
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
            return true;
    return false;
}

bool HasLiveComponent(const canvas::CNetMap& map) {
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted())
            return true;
    return false;
}

// The view's add point counts only when the page shows something; a null map or one with deleted
// components only uses the given start.
QPoint StartOf(CTopologyView& view, const canvas::CNetMap* map, QPoint emptyMapStart) {
    CPoint add;
    view.GetAddPoint(add);
    return DiagramGrid::StartPoint(map && HasLiveComponent(*map), QPoint(add.x, add.y), emptyMapStart);
}

// Keeps the order of the names, drops those not on the map and lists a device once even if it is
// named twice.
std::list<canvas::CCompBase*> Found(const canvas::CNetMap& map, const std::vector<std::string>& names) {
    std::list<canvas::CCompBase*> out;
    std::set<const canvas::CCompBase*> seen;
    for (const std::string& name : names)
        if (canvas::CCompDevice* d = map.GetMapCompFinder().FindDevice(name); d && seen.insert(d).second)
            out.push_back(d);
    return out;
}

} // namespace

bool CopyConfigurationToMap(const canvas::CNetMap& map, const std::string& device) {
    // A map never saved has no folder of its own yet; saving it copies the
    // configurations of its devices then.
    if (map.GetFullName().empty())
        return false;
    const QVDataFolder* data = QVDataFolderManager::Instance()->GetConfigDataFolder();
    // The source is looked up before the map's folder, so that the folder is asked for only when
    // there is a file to copy.
    const std::string from = data ? data->FindConfigFile(device, true) : std::string();
    if (from.empty())
        return false;
    const std::filesystem::path folder =
        canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true);
    if (folder.empty())
        return false;
    return CopyFileAtomicKeepingTime(from, folder / (CHostName::TransformHostName(device) + ".config"));
}

// The state before the request is recorded here: whether devices were there, and every component,
// deleted ones too. Layout and LayoutAtPoint later tell old from new by it, so the request must be
// made before anything is placed.
DiagramRequest::DiagramRequest(CTopologyView& view, const DiagramSettings& settings, QPoint emptyMapStart)
    : m_view(view), m_map(view.GetNetMap()), m_settings(settings),
      m_grid(StartOf(view, view.GetNetMap(), emptyMapStart), settings), m_assistant(view),
      m_bundle(std::make_unique<canvas::CXCmdMultiple>()), m_hadDevices(m_map && HasLiveDevice(*m_map)) {
    if (m_map)
        for (const auto& c : m_map->GetComponentList())
            m_before.insert(c.get());
}

// Steps already carried out on the map must still reach the undo list when a caller leaves early.
// The view therefore has to outlive the request.
DiagramRequest::~DiagramRequest() {
    if (!m_finished)
        Finish();
}

bool DiagramRequest::Ready() const {
    return m_map && m_view.GetCurrentGlobalDevstock() && !m_view.GetMapEditCtrl()->IsReadOnly();
}

// Places one device and gathers its steps in the bundle. False means that the device is unknown,
// its subtype is not registered or the assistant added nothing; the request stays usable for the
// next name.
bool DiagramRequest::PlaceByName(const std::string& name, int index, bool copyConfig) {
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    // Asked before the checks on purpose: if the device at a row's first index is refused, the
    // grid must still move to that row, or the following devices would go on in the row above.
    const QPoint at = m_grid.At(index);
    if (!topo || !m_map)
        return false;
    const TopoDevice device = topo->FindDevice(name);
    if (!device.isValid() || QVDeviceFactory::Instance()->GetRegister(device.getSubType()) == nullptr)
        return false;
    // LAN and WAN symbols do not count towards the layout limit.
    if (!device.isLanOrWan())
        ++m_counted;
    // Has to be noted before AddDeviceToMap, since afterwards a newly added device would be found
    // as well. Finish selects these devices when the request brought nothing new.
    if (m_map->GetMapCompFinder().FindDevice(device.name))
        m_present.push_back(device.name);
    if (m_assistant.AddDeviceToMap(device.getSubType(), at.x(), at.y(), device.name, device.name,
                                   m_bundle.get(), true, true) == 0)
        return false;
    // The grid advances by the rectangle the symbol really has on the map, not by an assumed size.
    if (const canvas::CCompDevice* added = m_map->GetMapCompFinder().FindDevice(device.name))
        m_grid.Placed(added->GetRect());
    // A failed copy does not undo the placement, so its result is not passed on.
    if (copyConfig)
        CopyConfigurationToMap(*m_map, device.name);
    return true;
}

// Indices go on counting rows from the new start: with ten columns, index 20 lands two rows below
// it, so callers wanting the start itself begin again at 0.
void DiagramRequest::RestartAt(QPoint start) {
    m_grid = DiagramGrid(start, m_settings);
}

void DiagramRequest::LinkAndLayout(const std::vector<std::string>& listed,
                                   const std::set<std::string>& further, bool selectFurther,
                                   AutoLinkFilter* filter, bool linkFlag, bool autoLink, bool layoutWholeMap,
                                   bool countAdded) {
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    canvas::CMapEditCtrl& edit = *m_view.GetMapEditCtrl();
    edit.SelectClear();
    // Above the limit the devices stay on their grid places, neither linked nor laid out. With a
    // limit of 200, a count of 200 still goes on and 201 does not.
    const int count = countAdded ? static_cast<int>(Added().size()) : m_counted;
    if (!m_map || !topo || count > m_settings.layoutLimit)
        return;
    if (autoLink) {
        chartroom::AutoLinkOptions options;
        options.width = PreferenceSettings::Instance().GetAutoLinkWidth();
        options.filter = filter;
        options.lansOnMap = linkFlag;
        const std::list<canvas::CCompBase*> listedOnMap = Found(*m_map, listed);
        const std::list<canvas::CCompBase*> furtherOnMap =
            Found(*m_map, std::vector<std::string>(further.begin(), further.end()));
        // With a filter only named devices take part. Further devices either join the listed ones
        // as equals, when selectFurther is set, or serve as anchors; if none of them is on the
        // map, the listed devices are linked without anchors.
        if (filter) {
            std::list<canvas::CCompBase*> picked = listedOnMap;
            if (selectFurther)
                picked.insert(picked.end(), furtherOnMap.begin(), furtherOnMap.end());
            if (!furtherOnMap.empty() && !selectFurther)
                chartroom::AutoLinkAnchored(*m_map, picked, furtherOnMap, *topo, options, *m_bundle);
            else
                chartroom::AutoLinkDevices(*m_map, picked, *topo, options, *m_bundle);
        } else {
            // The named devices with whatever the map shows, LANs included.
            std::list<canvas::CCompBase*> anchors = listedOnMap;
            anchors.insert(anchors.end(), furtherOnMap.begin(), furtherOnMap.end());
            std::list<canvas::CCompBase*> all;
            for (canvas::CCompDevice* d : m_map->GetRealDevices())
                all.push_back(d);
            // Without a filter LANs are included whatever linkFlag says.
            options.lansOnMap = true;
            chartroom::AutoLinkAnchored(*m_map, all, anchors, *topo, options, *m_bundle);
        }
        edit.SelectClear();
    }
    // After the linking, so that the new links are on the map when the layout runs.
    Layout(layoutWholeMap);
}

void DiagramRequest::Layout(bool layoutWholeMap) {
    if (!m_map)
        return;
    // A given point takes precedence, even over layoutWholeMap.
    if (m_placeAt) {
        LayoutAtPoint();
        return;
    }
    // Only an L3 map that already had devices keeps its arrangement, and then just the new devices
    // are laid out. The flag dates from before the request, as by now the placed devices would
    // make it true on every page.
    if (m_map->GetNetMapType() != canvas::kMapL3 || layoutWholeMap || !m_hadDevices)
        LayoutMapAsStep(*m_map, *m_bundle);
    else if (!Added().empty())
        LayoutNewDevices(*m_map, Added(), *m_bundle);
}

void DiagramRequest::LayoutAtPoint() {
    if (Added().empty())
        return;
    LayoutNewDevices(*m_map, Added(), *m_bundle);
    // What this request brought (devices, their ports and labels) moves as
    // one block to the point unless that covers something the map showed.
    constexpr int kClearance = 20;
    std::vector<canvas::CCompBase*> brought;
    std::vector<QRect> shown;
    // Starts null, and uniting a null rectangle with another gives the other, so the block ends as
    // the bounds of what was brought.
    QRect block;
    for (const auto& c : m_map->GetComponentList()) {
        if (c->IsDeleted() || c->GetType() == canvas::kTypeLink)
            continue;
        if (m_before.count(c.get())) {
            shown.push_back(c->GetRect());
        } else {
            brought.push_back(c.get());
            block |= c->GetRect();
        }
    }
    // For a block at (300, 200) and the point (100, 150) the delta is (-200, -50). The same delta
    // goes to each component, which keeps the arrangement within the block.
    const QPoint delta = *m_placeAt - block.topLeft();
    if (block.isNull() || delta.isNull())
        return;
    // The clearance widens the target on all four sides, so a shown component closer than that
    // also stops the move; the block then stays where LayoutNewDevices put it.
    const QRect target = block.translated(delta).adjusted(-kClearance, -kClearance, kClearance, kClearance);
    for (const QRect& r : shown)
        if (r.intersects(target))
            return;
    for (canvas::CCompBase* c : brought) {
        const QRect old = c->GetRect();
        auto move = std::make_unique<canvas::CXCmdChangedSize>();
        // The old rectangle must be given before the move is carried out, as it is what undo
        // returns to. Each move is done first and then added, as the bundle gathers finished
        // steps.
        move->Init(m_map, c, old);
        move->SetNewRect(old.translated(delta));
        move->Do();
        m_bundle->AddCommand(std::move(move));
    }
    const QRect extent = m_map->GetExtent();
    // The page only grows: expandedTo takes the larger value in each direction.
    m_map->SetNetMapSize(m_map->GetNetMapSize().expandedTo(
        QSize(extent.right() + DiagramGrid::kMinStart, extent.bottom() + DiagramGrid::kMinStart)));
    m_map->InvalidateFinder();
}

// Hands the bundle over as one undo step and returns how many devices were added. It takes effect
// once: a second call, or the destructor after it, must not touch the bundle, which has been moved
// away.
int DiagramRequest::Finish() {
    if (m_finished)
        return static_cast<int>(Added().size());
    m_finished = true;
    canvas::CMapEditCtrl& edit = *m_view.GetMapEditCtrl();
    const int added = static_cast<int>(Added().size());
    if (!m_bundle->IsEmpty()) {
        edit.AddMultiCmdToUndoList(std::move(m_bundle));
        m_view.SyncScrollBar();
    } else if (m_map) {
        // Nothing new: the devices asked for are pointed at, the map left as it was.
        edit.SelectClear();
        for (canvas::CCompBase* d : Found(*m_map, m_present))
            edit.SetObjectSelect(d, true);
    }
    if (m_map)
        m_map->InvalidateFinder();
    m_view.Invalidate(FALSE);
    return added;
}

// On cancel the lists and colours stay as they were. Once the choice is confirmed they are
// replaced, and the result is still false if none of the chosen groups can be found.
bool ChooseDeviceGroups(CWnd* owner, const char* title, std::vector<std::vector<std::string>>& lists,
                        std::vector<unsigned>* colours, bool* applyColours) {
    std::vector<std::string> groups;
    bool apply = false;
    if (!DevicepanelCenter::Instance()->ChooseDeviceGroups(groups, apply, owner, title, 1, {}, false, 1))
        return false;
    lists.clear();
    if (colours)
        colours->clear();
    if (applyColours)
        *applyColours = apply;
    for (const std::string& name : groups)
        if (const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(name)) {
            std::vector<std::string> devices;
            for (const DeviceEntry& e : group->GetDeviceList())
                devices.push_back(e.name);
            lists.push_back(std::move(devices));
            // Pushed together with the group's list, so colour i belongs to list i even when a
            // chosen name is skipped. A group without devices keeps its entry.
            if (colours)
                colours->push_back(group->GetColor());
        }
    return !lists.empty();
}

namespace {

// The colour behind one device symbol changed.
class BackColourStep final : public canvas::CXCommand {
public:
    // The old colour is read here, so the step must be made before the symbol is recoloured. It
    // holds references, so the map and the device must outlive the undo list's use of it.
    BackColourStep(canvas::CNetMap& map, canvas::CCompDevice& device, QColor colour)
        : m_map(map), m_device(device), m_old(device.GetBackColor()), m_new(colour) {}
    void Do() override { Apply(m_new); }
    void Undo() override { Apply(m_old); }

private:
    void Apply(QColor colour) {
        m_device.SetBackColor(colour);
        // Undoing marks the map as modified too, since it also differs from what was last saved.
        m_map.SetModified(true);
    }
    canvas::CNetMap& m_map;
    canvas::CCompDevice& m_device;
    QColor m_old;
    QColor m_new;
};

} // namespace

// Zero means no colour and gives an invalid QColor, so black cannot be passed this way;
// ColourDevicesAsStep does nothing with an invalid colour. 0x00FF8000 gives red 0, green 128 and
// blue 255.
QColor ColourOfRef(unsigned colorRef) {
    if (colorRef == 0)
        return QColor();
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

// Returns how many symbols really changed. Those already in the colour get no step, so recolouring
// with the same colour adds nothing to the bundle.
int ColourDevicesAsStep(canvas::CNetMap& map, const std::vector<std::string>& devices, QColor colour,
                        canvas::CXCmdMultiple& bundle) {
    if (!colour.isValid())
        return 0;
    int changed = 0;
    for (canvas::CCompBase* c : Found(map, devices)) {
        // The cast holds because Found puts only devices in its list.
        auto* device = static_cast<canvas::CCompDevice*>(c);
        if (device->GetBackColor() == colour)
            continue;
        auto step = std::make_unique<BackColourStep>(map, *device, colour);
        step->Do();
        bundle.AddCommand(std::move(step));
        ++changed;
    }
    return changed;
}

// False means no sites or a cancelled choice; true can still come with no devices. Names are
// appended, so whatever the caller's list already holds stays and is not checked for duplicates.
bool ChooseSiteDevices(CWnd* owner, std::vector<std::string>& devices) {
    SiteManager* sites = devicedata::WorkspaceSites();
    if (!sites || !sites->GetRootSite())
        return false;
    std::vector<std::string> chosen;
    if (!DevicepanelCenter::Instance()->ChooseSites(chosen, owner, 2, {}, {}, 0))
        return false;
    // Each site's devices with those of the sites below it, each once.
    std::set<std::string> seen;
    std::vector<Site*> pending;
    for (const std::string& name : chosen) {
        pending.clear();
        if (Site* site = sites->FindSite(name))
            pending.push_back(site);
        while (!pending.empty()) {
            Site* site = pending.front();
            pending.erase(pending.begin());
            // Compared in upper case, so "R1" and "r1" count as one device and the spelling met
            // first is kept.
            for (const DeviceEntry& e : site->GetDeviceList())
                if (seen.insert(StlHelper::toUpper(e.name)).second)
                    devices.push_back(e.name);
            // Children join the end of the queue, so a site's own devices come before those of the
            // sites below it, level by level.
            for (Site* child : sites->GetChildSites(site))
                pending.push_back(child);
        }
    }
    return true;
}

} // namespace maps
