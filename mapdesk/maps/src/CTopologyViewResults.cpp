// The map's devices handed to the show-command modules: live access to the
// selection, a path or the whole map (with the interfaces their links end
// on), and the stored show-command results of the map, of its workspace
// devices and of one device. Device groups drawn on the map bring their
// members; only types that allow show commands take part.
#include "maps/CTopologyView.h"

#include "devicedata/SiteLookup.h"

#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// A type without a register entry counts as not allowing show commands.
bool AllowsShowCommands(int type) {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    return reg != nullptr && reg->SupportsAction(CTopologyView::kActionShowCommands);
}

// Null gives null, so callers can pass the current selection unchecked. Switch ports are devices
// by class but are left out here, since they stand for an interface of a switch.
const canvas::CCompDevice* AsMapDevice(const canvas::CCompBase* comp) {
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(comp);
    return device && !device->IsDeleted() && device->GetType() != canvas::kTypeSwitchPort ? device : nullptr;
}

// Keeps the order in which names first come and drops empty ones.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// An address text without its mask length ("10.1.1.1/24" -> "10.1.1.1").
std::string WithoutMask(const std::string& address) {
    const size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(0, slash);
}

} // namespace

// A group on the map carries only its name here; its members come from the workspace's group of
// that name, and a group the workspace does not know adds nothing. Members are filtered by their
// type and added once, after whatever the caller has already gathered.
void CTopologyView::AddDeviceGroupMembers(std::vector<std::string>& names) const {
    if (!m_pNetMap)
        return;
    for (const auto& c : m_pNetMap->GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeDeviceGroup)
            continue;
        const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(c->GetName());
        if (!group)
            continue;
        for (const DeviceEntry& member : group->GetDeviceList())
            if (AllowsShowCommands(member.subType))
                AddOnce(names, member.name);
    }
}

// What is selected decides what is gathered: one device, a path, or the whole map when nothing is
// selected. Interfaces are keyed by device name and may repeat, while path and map device names
// are added once.
void CTopologyView::OnLiveAccessForMapObjects() {
    if (!m_pNetMap)
        return;
    std::vector<std::string> names;
    std::map<std::string, std::vector<std::string>> interfaces;
    std::string source, destination;
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    if (const canvas::CCompDevice* device = AsMapDevice(current)) {
        // A single device goes out by name alone, without interfaces or addresses.
        names.push_back(device->GetDevNmgrID());
    } else if (current && current->GetType() == canvas::kTypePathLink) {
        // A path brings the devices it crosses with the two interfaces of
        // each hop, and its two addresses.
        const auto& path = static_cast<const canvas::CPathLinkBezier&>(*current);
        source = WithoutMask(path.GetSource());
        destination = WithoutMask(path.GetDestination());
        for (const canvas::PathHopData& hop : path.GetHops()) {
            // A hop without a device adds nothing, and an empty interface is skipped: a hop on R1
            // with only an incoming "Gi0/1" leaves just that one under R1.
            AddOnce(names, hop.device);
            for (const std::string& port : {hop.inInterface, hop.outInterface})
                if (!hop.device.empty() && !port.empty())
                    interfaces[hop.device].push_back(port);
        }
    } else if (!current && m_editCtrl.GetSelectCount() == 0) {
        // The whole map: its devices, the interfaces its links end on (a
        // switch port's link on its switch) and its groups' members.
        for (const canvas::CCompDevice* device : m_pNetMap->GetRealDevices())
            AddOnce(names, device->GetDevNmgrID());
        // Switch ports are looked for on layer 2 maps only; elsewhere a link end's own names are
        // used as they stand.
        const bool layer2 = m_pNetMap->GetNetMapType() == canvas::kMapL2;
        for (const auto& c : m_pNetMap->GetComponentList()) {
            const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get());
            if (!link || link->IsDeleted())
                continue;
            for (int end = 0; end < 2; ++end) {
                std::string device = link->GetDevName(end);
                std::string port = link->GetPortName(end);
                const auto* switchPort = layer2 ? dynamic_cast<const canvas::CCompSwitchPort*>(
                                                      m_pNetMap->GetMapCompFinder().FindDevice(device))
                                                : nullptr;
                // Here the link ends on a port object, so the real switch and interface are taken
                // from it: an end on port "Gi0/3" of "SW1" is stored as "Gi0/3" under "SW1". Only
                // the local copies change, not the link.
                if (switchPort) {
                    port = switchPort->GetName();
                    device = switchPort->GetSwitchName();
                }
                if (!device.empty() && !port.empty())
                    interfaces[device].push_back(port);
            }
        }
        AddDeviceGroupMembers(names);
    } else {
        // Any other selection opens nothing, rather than falling back to the whole map.
        return;
    }
    // The name is the map file's without folder and extension; a map with no document or no file
    // path yet goes by its own name.
    const CTopologyBaseDoc* doc = GetDocument();
    const std::string mapName = doc && !doc->GetMapPath().GetZipPath().empty()
                                    ? doc->GetMapPath().GetZipPath().stem().string()
                                    : m_pNetMap->GetName();
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(names, interfaces, source, destination, mapName,
                                                            m_pNetMap->GetFullName().string());
}

// A selected device is taken without a check of its type; with nothing selected, every device that
// allows show commands is taken. Group members are added whatever is selected, so another kind of
// selection yields those alone.
void CTopologyView::OnShowMapDataResults() {
    if (!m_pNetMap)
        return;
    std::vector<std::string> names;
    const canvas::CCompDevice* selected = AsMapDevice(m_editCtrl.GetCurrentSelect());
    if (selected) {
        names.push_back(selected->GetDevNmgrID());
    } else if (m_editCtrl.GetSelectCount() == 0) {
        const QVDeviceFactory* factory = QVDeviceFactory::Instance();
        // The type is derived from the device's symbol, so this needs no workspace entry for the
        // device, unlike OnShowWorkspaceDeviceResults.
        for (const auto& c : m_pNetMap->GetComponentList())
            if (const canvas::CCompDevice* device = AsMapDevice(c.get());
                device && AllowsShowCommands(factory->GetDeviceTypeBySymbolID(device->GetDefaultSymbolID())))
                names.push_back(device->GetDevNmgrID());
    }
    AddDeviceGroupMembers(names);
    // Names were pushed without a check for repeats, and unique drops only neighbouring ones, so
    // the sort must come first: R2, R1, R2 becomes R1, R2, R2 and then R1, R2.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::shared_ptr<QVDataFolder> folder;
    // The call fills the folder before it is tested on the right of the same condition. Without a
    // data folder the panel is still opened, with an empty path.
    const std::string path =
        QVDataFolderManager::Instance()->GetMapDataFolder(folder, m_pNetMap->GetFullName().string()) && folder
            ? folder->GetDataFolderPath()
            : std::string();
    ShowcmdpanelCenter::Instance()->ShowMapDataResults(this, names, path);
}

void CTopologyView::OnShowWorkspaceDeviceResults() {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || !m_pNetMap)
        return;
    std::vector<std::string> names;
    for (const auto& c : m_pNetMap->GetComponentList())
        if (const canvas::CCompDevice* device = AsMapDevice(c.get())) {
            // Only devices the workspace knows count, and the type checked is the workspace's, not
            // the one drawn on the map.
            const TopoDevice known = topo->FindDevice(device->GetDevNmgrID());
            if (known.isValid() && AllowsShowCommands(known.getSubType()))
                AddOnce(names, device->GetDevNmgrID());
        }
    // The first name in the map's order goes along separately; the check is needed because front()
    // on an empty list is undefined.
    ShowcmdpanelCenter::Instance()->ShowWorkspaceDeviceResults(this, names,
                                                               names.empty() ? std::string() : names.front());
}

void CTopologyView::OnShowDeviceCommandResult() {
    const auto& selection = m_editCtrl.GetSelectObjectList();
    // Exactly one selected object counts, and only if it is a live device other than a switch
    // port. Otherwise the panel is still called, with an empty device name.
    const canvas::CCompDevice* device = selection.size() == 1 ? AsMapDevice(selection.front()) : nullptr;
    ShowcmdpanelCenter::Instance()->ShowCommandResult(this, "", device ? device->GetDevNmgrID() : "", "", "");
}
