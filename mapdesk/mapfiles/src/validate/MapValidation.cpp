// The map-versus-workspace comparison behind the validate-map pane: map
// elements against the workspace topology, stored configuration files against
// the workspace's, and the pane's rows and row commands.
#include "mapfiles/MapValidation.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace mapfiles {

namespace {

namespace fs = std::filesystem;

// Decides what differs between a map and the workspace and turns the result into texts and enabled
// commands. MapElementComparer checks one map device at a time for its presence, type, ports and
// links, and the map stores the differences it returns. BuildValidateRows then joins those stored
// differences with a configuration text from its callback, which the pane bases on
// CompareConfigFiles. CommandsOfRow reads the same texts back, so the constants used for the rows
// also decide which commands are offered. The comparison therefore has to run before rows are
// built.
std::string TypeName(int type) {
    const std::string name = QVDeviceFactory::Instance()->GetSubTypeName(type);
    return name.empty() ? std::to_string(type) : name;
}

// Compares names without regard to case. The size test comes first because std::equal reads as
// many characters from b as a has; the casts are needed because tolower is undefined for negative
// char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Maps often write ports in their short form where the workspace has the
// full one ("Gi0/1" for "GigabitEthernet0/1").
bool SamePort(const std::string& a, const std::string& b) {
    return InterfaceTypeCfg::Instance().sameInterface(a, b);
}

bool WorkspaceLinks(const GlobalDevstock& topo, const std::string& dev0, const std::string& port0,
                    const std::string& dev1, const std::string& port1) {
    // The workspace may hold the link with its ends in either order, so both directions are tried.
    for (const LinkEntry& l : topo.GetLinks()) {
        const bool forward = SameName(l.device1, dev0) && SamePort(l.interface1, port0) &&
                             SameName(l.device2, dev1) && SamePort(l.interface2, port1);
        const bool backward = SameName(l.device1, dev1) && SamePort(l.interface1, port1) &&
                              SameName(l.device2, dev0) && SamePort(l.interface2, port0);
        if (forward || backward)
            return true;
    }
    // A map drawn before shared segments became LANs links their members
    // directly: such a link stands for the two members' links to one LAN.
    std::vector<std::string> lansOf0;
    // Example: the map links A e0 to B e0, while the workspace links A e0 to LAN1 and B e0 to
    // LAN1. The first pass collects LAN1 for A, the second finds it again for B, and the link
    // counts as present.
    for (const LinkEntry& l : topo.GetLinks())
        if (SameName(l.device1, dev0) && SamePort(l.interface1, port0) &&
            DeviceType::IsWanOrLan(topo.GetDeviceMainType(l.device2)))
            lansOf0.push_back(l.device2);
    for (const LinkEntry& l : topo.GetLinks())
        if (SameName(l.device1, dev1) && SamePort(l.interface1, port1))
            for (const std::string& lan : lansOf0)
                if (SameName(l.device2, lan))
                    return true;
    return false;
}

// One line of a file read in step with the other; a failed read gives an
// empty line and leaves the file unreadable from then on.
std::string ReadLine(std::ifstream& in, bool& readable) {
    std::string line;
    if (!readable || !std::getline(in, line)) {
        readable = false;
        return {};
    }
    // Carriage returns at both ends are dropped, so a file with CRLF line ends equals one with LF.
    // A line of nothing but them becomes empty, yet the file stays readable.
    const auto first = line.find_first_not_of('\r');
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of('\r');
    return line.substr(first, last - first + 1);
}

} // namespace

canvas::DeviceDifference MapElementComparer::Compare(const canvas::CCompDevice& device) const {
    canvas::DeviceDifference diff;
    const std::string& name = device.GetDevNmgrID();
    const TopoDevice known = m_topo ? m_topo->FindDevice(name, true) : TopoDevice{};
    // An unknown device gets this single row and no further checks, as its ports and links would
    // all be missing too. Having no topology ends here as well, so m_topo can be used freely
    // below.
    if (!known.isValid()) {
        diff.code = kDiffNotInWorkspace;
        diff.rows[kDeviceDataGroup].push_back({kDeviceDataGroup, "Device", name, "Not in workspace"});
        return diff;
    }
    const int type = device.GetType();
    // A map may store either the exact subtype or just the main type; a match with one of them is
    // enough.
    if (type != known.getSubType() && type != known.getMainType()) {
        diff.code |= kDiffDeviceType;
        diff.rows[kDeviceDataGroup].push_back(
            {kDeviceDataGroup, "Device Type", TypeName(type), TypeName(known.getSubType())});
    }
    for (const canvas::CCompLink* link : m_map.GetLinksOf(device.GetName())) {
        // The link may name this device at either end; the other end is then 1 - end.
        const int end = SameName(link->GetDevName(0), device.GetName()) ? 0 : 1;
        const std::string& port = link->GetPortName(end);
        if (port.empty())
            continue;
        bool hasPort = false;
        for (const TopoInterface& i : known.interfaces)
            hasPort = hasPort || SamePort(i.name, port);
        if (!hasPort) {
            diff.code |= kDiffInterface;
            diff.rows[port].push_back({port, "Interface", port, "Not in workspace"});
            continue;
        }
        const std::string& otherDevice = link->GetDevName(1 - end);
        const std::string& otherPort = link->GetPortName(1 - end);
        if (otherPort.empty() || !m_topo->HasDevice(otherDevice))
            continue; // the far end's own row tells what is missing there
        if (!WorkspaceLinks(*m_topo, name, port, otherDevice, otherPort)) {
            diff.code |= kDiffLink;
            diff.rows[port].push_back({port, "Link", otherDevice + " " + otherPort, "Not in workspace"});
        }
    }
    return diff;
}

// The returned function keeps a pointer to this object, which must therefore outlive it.
canvas::CNetMap::DeviceComparer MapElementComparer::AsComparer() const {
    return [this](const canvas::CCompDevice& device) { return Compare(device); };
}

std::string CompareConfigFiles(const std::string& mapPath, const std::string& workspacePath) {
    if (mapPath.empty() && workspacePath.empty())
        return kNotInMapAndWorkspace;
    if (mapPath.empty())
        return kNotInMap;
    if (workspacePath.empty())
        return kNotInWorkspace;
    std::ifstream a(mapPath, std::ios::binary), b(workspacePath, std::ios::binary);
    bool aReadable = a.is_open(), bReadable = b.is_open();
    // Both files are read in step, and a file that has ended yields an empty line. "a\r\nb\r\n"
    // against "a\nb" matches twice, then both reads fail together: unchanged. "a" against "a\n\n"
    // also matches on the second read, but only one file has ended, so the flags below give
    // changed.
    while (aReadable && bReadable) {
        const std::string la = ReadLine(a, aReadable);
        const std::string lb = ReadLine(b, bReadable);
        if (la != lb)
            return kChanged;
    }
    return aReadable || bReadable ? kChanged : kUnchanged;
}

std::string MapConfigPathOfDevice(const canvas::CNetMap& map, const std::string& device) {
    if (map.GetFullName().empty() || device.empty())
        return {};
    const canvas::CDGraphFileSystem files(map.GetFullName());
    const fs::path path =
        files.GetSub_ConfigFolder(false) / (CHostName::TransformHostName(device) + ".config");
    // The error_code overload reports a missing folder or file as false instead of throwing; the
    // empty path then means "not in map".
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path.string() : std::string();
}

std::string WorkspaceConfigPathOfDevice(const GlobalDevstock* topo, const IDataFolder* folder,
                                        const std::string& device) {
    if (topo == nullptr || folder == nullptr)
        return {};
    const TopoDevice known = topo->FindDevice(device, false);
    // The file is looked up under the workspace's own name for the device, which need not be
    // spelled as in the map.
    return known.isValid() ? folder->FindConfigFile(known.getName(), true) : std::string();
}

const IDataFolder* WorkspaceConfigFolder() {
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    return QVEnvironment::Instance()->IsShareWorkspace() ? folders->GetBaselineDataFolder()
                                                         : folders->GetConfigDataFolder();
}

bool HasConfigFiles(int subType) {
    return QVDeviceFactory::Instance()->IsValidAction(subType, kActionConfigFile);
}

std::vector<ValidateRow> BuildValidateRows(const canvas::CNetMap& map,
                                           const std::function<std::string(const std::string&)>& configText) {
    std::vector<ValidateRow> rows;
    for (const auto& [name, diff] : map.GetMapWorkspaceDiffs()) {
        // Stored differences can name a device that the finder no longer knows; it gets no row.
        const canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(name);
        if (device == nullptr)
            continue;
        // The callback runs only for types that have configuration files, so no files are compared
        // for the others.
        rows.push_back({name, diff.code == 0 ? kUnchanged : kChanged,
                        HasConfigFiles(device->GetType()) ? configText(name) : kNotApplicable});
    }
    return rows;
}

// Derives the commands from the row's texts alone. "Not in map" leaves only the workspace file to
// view, while changed or unchanged means both files were found and allows all three file commands.
// The element difference depends on the element column only.
RowCommands CommandsOfRow(const ValidateRow& row) {
    const std::string& c = row.configuration;
    RowCommands commands;
    commands.viewWorkspaceConfig = c != kNotInMapAndWorkspace && c != kNotInWorkspace && c != kNotApplicable;
    commands.viewMapConfig = c != kNotInMapAndWorkspace && c != kNotInMap && c != kNotApplicable;
    commands.compareConfigs = c == kChanged || c == kUnchanged;
    commands.viewElementDifference = row.element == kChanged;
    return commands;
}

} // namespace mapfiles
