// The device tables of a network document: device properties, interfaces
// and device notes of a device group or of an opened map, the CSV files the
// generator has written, and the switch-port filter of one device.
#include "netdoc/CNetworkDocAction.h"

#include "DocConfigFiles.h"

#include "benchbase/Baseline.h"
#include "chartroom/ConfigBlocks.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/KOMPlus.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/DeviceUtility.h"
#include "devstock/GlobalDevstock.h"
#include "netdoc/CsvFile.h"
#include "netdoc/InterfaceConfigFacts.h"
#include "netdoc/NetDocTexts.h"

#include "chartroom/ConfigBlocks.h"
#include "netprims/DataFolder.h"
#include "netprims/DeviceFacts.h"
#include "netprims/InterfaceTypeCfg.h"
#include "topostore/Topostore.h"

#include <algorithm>
#include <set>

using namespace docpanel;
using namespace netdoc;

namespace {

// Column ids of the device property table.
enum : int {
    // BuildDevicePropertyRows receives these ids in its columns argument, and their order there is
    // the order of the cells. A new id needs a case in that function's switch, since an id without
    // one yields a single blank cell.
    kColHost = 404,
    kColManageInterface = 405,
    kColManageIp = 406,    // two cells: address, mask length
    kColVendorModel = 407, // two cells: vendor, model
    kColType = 408,
    kColOs = 409,
    kColSoftware = 410,
    kColPorts = 411,
    kColBlank412 = 412,
    kColProtocols = 413,
    kColSerial = 414,
    kColSite = 415,
};
// Column ids of the interface table.
enum : int {
    // BuildInterfaceRows turns each of these ids into exactly one cell, so its rows are as long as
    // the column list, unlike the device property rows.
    kColIfHost = 508,
    kColIfName = 509,
    kColIfIp = 510,
    kColIfDescription = 511,
    kColIfProtocols = 512,
    kColIfNeighbours = 513,
    kColIfAclIn = 514,
    kColIfAclOut = 515,
    kColIfMulticast = 516,
};

constexpr int kSwitchMainType = 1009;

// What the device said of itself in its stored "show version", if anything.
VersionInfo StoredVersion(const std::string& host) {
    std::string text;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    // A missing folder and a missing table both lead to the default-constructed record below, so
    // the caller reads the result without a check of its own.
    if (folder && folder->ReadTable(host, DeviceTable::Version, text)) {
        const auto parsed = DeviceFacts::parseShowVersion(text);
        // Calling front() on an empty list is undefined, hence the test. Where the output yields
        // several entries, the first alone speaks for the device.
        if (!parsed.entries.empty())
            return parsed.entries.front();
    }
    return {};
}

// The property record of a device: what the topology keeps of it, with
// what its configuration and its stored show output add.
struct PropertyRecord {
    std::string vendor, model, os, software, serial, site;
};

// The fields differ in which source wins: vendor and model come from the topology first, OS and
// software from the stored version first with the configuration as fallback, the serial number
// from the stored version alone and the site from the topology alone.
PropertyRecord ReadPropertyRecord(const TopoDevice& device, const std::string& config) {
    // The initializer is positional, in the order vendor, model, os, software, serial, site.
    // Reordering the fields of PropertyRecord would silently put values into the wrong ones.
    PropertyRecord r{device.vendor, device.model, {}, {}, {}, device.site};
    const VersionInfo v = StoredVersion(device.getName());
    r.os = DeviceOsName(v.os != DeviceOs::Unknown ? v.os : DeviceFacts::OsOfConfig(config));
    r.software = !v.software.empty() ? v.software : chartroom::ConfigBlocks::Parse(config).Version();
    r.serial = v.serial;
    if (r.vendor.empty())
        r.vendor = v.vendor;
    if (r.model.empty())
        r.model = v.model;
    return r;
}

// The result of the read is not looked at because ReadWholeFile clears text before it tries the
// file. A device without a configuration file name, or a file that cannot be opened, therefore
// gives an empty string.
std::string DeviceConfig(const TopoDevice& device) {
    std::string text;
    ReadWholeFile(BaselineConfigPath(device), text);
    return text;
}

// "R2(Gi0/1);\nR3(Gi0/2)": the valid far ends of the interface's links.
std::string NeighbourText(const GlobalDevstock& topo, const TopoInterface& iface) {
    std::vector<LinkEntry> links;
    DeviceUtility::GetLinkEntriesInInterface(topo, iface.deviceName, iface.name, links);
    const auto& cfg = InterfaceTypeCfg::Instance();
    std::string text;
    std::set<std::pair<std::string, std::string>> seen; // a layer-2 and a layer-3 link join the same ports
    for (const LinkEntry& l : links) {
        // A link can name its two ends in either order, so the code finds which end is this
        // interface and reports the other one. For a link from R1 Gi0/0 to R2 Gi0/1 seen from R2,
        // first is false and the far end is device1, that is R1 with Gi0/0.
        const bool first =
            StlHelper::iequals(l.device1, iface.deviceName) && cfg.sameInterface(l.interface1, iface.name);
        const std::string& device = first ? l.device2 : l.device1;
        const std::string& port = first ? l.interface2 : l.interface1;
        const auto far = topo.FindInterface(device, port);
        // The order of these tests matters: far is dereferenced only once it is known to hold an
        // interface, and seen records a pair only after both ends proved valid. The names are
        // lowered so that spellings differing in case count as one neighbour.
        if (!topo.GetDevice(device).isValid() || !far || !far->isValid() ||
            !seen.emplace(StlHelper::toLower(far->deviceName), StlHelper::toLower(far->name)).second)
            continue;
        text += far->deviceName + "(" + far->name + ");\n";
    }
    // Removes the last newline only, and only when there is text, as pop_back on an empty string
    // is undefined. The semicolon before it stays, so a single neighbour reads "R2(Gi0/1);".
    if (!text.empty())
        text.pop_back();
    return text;
}

// The last character that is neither CR nor LF decides the cut: in "uplink\r\n" it is at index 5,
// so six characters are kept. Breaks inside the text stay.
std::string WithoutTrailingBreaks(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

} // namespace

// ---- CSV tables ---------------------------------------------------------------

bool CNetworkDocAction::WriteCsvTable(const std::vector<std::string>& header, const Table& rows,
                                      std::string& path) {
    // The name stays in a local until the rows are written, so path is given the name of a
    // completed file only. A failed write clears path; if no temporary file can be taken, path
    // keeps the caller's value.
    std::string name;
    if (!TakeTempFile(kTempPrefix, kCsvExt, name))
        return false;
    if (!CsvFile::Write(name, header, rows)) {
        path.clear();
        return SetQVErrorFalse(kCsvWriteFailed);
    }
    path = name;
    return true;
}

bool CNetworkDocAction::WriteCsvTable2(const std::vector<std::string>& header, const Table& rows,
                                       std::string& path) {
    return WriteCsvTable(header, rows, path);
}

// ---- device properties ----------------------------------------------------------

void CNetworkDocAction::GetDeviceGroupPropertyTable(const std::string& group, const std::vector<int>& columns,
                                                    Table& rows) {
    // Cleared before the group is looked up, so a failed lookup leaves an empty table and not the
    // caller's earlier rows.
    rows.clear();
    std::vector<std::string> names;
    if (DeviceGroupNames(group, names))
        BuildDevicePropertyRows(columns, names, rows);
}

void CNetworkDocAction::GetMapPropertyTable(int n, const std::vector<int>& columns, Table& rows) {
    rows.clear();
    if (!CheckMapIndex(n))
        return;
    BuildDevicePropertyRows(columns, GetMapDeviceNames(n), rows);
}

// Appends one row per valid device, in the order of names, and leaves clearing rows to
// GetDeviceGroupPropertyTable and GetMapPropertyTable. The columns decide a row's length: 404, 406
// and 407 give 1 + 2 + 2 = 5 cells, so a header for them needs five titles.
void CNetworkDocAction::BuildDevicePropertyRows(const std::vector<int>& columns,
                                                const std::vector<std::string>& names, Table& rows) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    for (const std::string& name : names) {
        const TopoDevice device = topo->FindDevice(name, true);
        if (!device.isValid())
            continue;
        const std::string config = DeviceConfig(device);
        const PropertyRecord record = ReadPropertyRecord(device, config);
        // The management address of the workspace's settings of the device,
        // else the one the topology keeps.
        DeviceSetting setting;
        // A stored setting counts only if its address is set; otherwise the topology's address is
        // used. If that is null too, the interface lookup is skipped and the management columns
        // stay blank.
        const bool stored = KOMPlus::Instance()->getDeviceSetting(device.getName(), setting);
        const IpAddress manageIp =
            stored && !setting.getManageIpAddr().isNull() ? setting.getManageIpAddr() : device.getManageIP();
        const auto manageIface = manageIp.isNull() ? std::nullopt : topo->FindInterfaceByIp(manageIp);
        const auto protocols = InterfaceConfigFacts::Parse(config).DeviceProtocols();

        Row row;
        for (int id : columns) {
            switch (id) {
            case kColHost:
                row.push_back(device.getName());
                break;
            case kColManageInterface:
                row.push_back(manageIface ? manageIface->name : std::string());
                break;
            case kColManageIp:
                row.push_back(manageIp.isNull() ? std::string() : manageIp.textForm());
                // The mask length is that of the interface's primary address. When no interface is
                // found for the management address, an empty second cell is still pushed, so the
                // columns after it do not shift.
                row.push_back(manageIface ? std::to_string(manageIface->getPrimaryIp().maskLength())
                                          : std::string());
                break;
            case kColVendorModel:
                row.push_back(record.vendor);
                row.push_back(record.model);
                break;
            case kColType: {
                const QVDeviceTypeRegister* reg = device.getTypeRegister();
                row.push_back(reg ? reg->GetDisplayName() : std::string());
                break;
            }
            case kColOs:
                row.push_back(record.os);
                break;
            case kColSoftware:
                row.push_back(record.software);
                break;
            case kColPorts:
                // Routers count their interfaces, switches their switch ports, and other devices
                // get a blank cell, not a zero. The router test comes first, so it decides for a
                // device that would satisfy both.
                if (device.isRouter())
                    row.push_back(std::to_string(device.interfaces.size()));
                else if (device.getMainType() == kSwitchMainType)
                    row.push_back(std::to_string(topo->GetSwitchPorts(device.getName()).size()));
                else
                    row.emplace_back();
                break;
            case kColProtocols:
                row.push_back(device.isRouter() ? InterfaceConfigFacts::Join(protocols) : std::string());
                break;
            case kColSerial:
                row.push_back(record.serial);
                break;
            case kColSite:
                row.push_back(record.site);
                break;
            default: // 412 and unknown ids
                row.emplace_back();
                break;
            }
        }
        rows.push_back(std::move(row));
    }
}

// ---- device notes -----------------------------------------------------------------

void CNetworkDocAction::GetDeviceGroupDeviceDetails(const std::string& group, std::vector<NoteRow>& out) {
    out.clear();
    std::vector<std::string> names;
    if (!DeviceGroupNames(group, names))
        return;
    DeviceTexts memo;
    CollectDMemoTexts(names, memo);
    // A group's rows draw on m_allNoteTexts, while GetMapDeviceDetails takes the notes of its one
    // map.
    BuildDeviceNoteRows(names, m_allNoteTexts, memo, out);
}

void CNetworkDocAction::GetMapDeviceDetails(int n, std::vector<NoteRow>& out) {
    out.clear();
    if (!CheckMapIndex(n))
        return;
    const std::vector<std::string> names = GetMapDeviceNames(n);
    DeviceTexts memo;
    CollectDMemoTexts(names, memo);
    // The index has passed CheckMapIndex by now; keep that order, because n selects the entry of
    // m_mapNoteTexts directly.
    BuildDeviceNoteRows(names, m_mapNoteTexts[n], memo, out);
}

void CNetworkDocAction::CollectDMemoTexts(const std::vector<std::string>& names, DeviceTexts& memo) {
    // The workspace's own note on a device is the one the engineer keeps
    // in its properties.
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // Without a workspace or a topology memo is left as it came.
    if (!CBaseline::Instance() || !topo)
        return;
    for (const std::string& name : names) {
        const TopoDevice device = topo->GetDevice(name);
        // An entry is made only for a non-empty description, under the name as given, which is the
        // key BuildDeviceNoteRows looks up.
        if (device.isValid() && !device.description.empty())
            memo[name].insert(device.description);
    }
}

// Joins the two note sources for each device by the same name. A device with no note in either
// gets no row, so rows can be shorter than names.
void CNetworkDocAction::BuildDeviceNoteRows(const std::vector<std::string>& names,
                                            const DeviceTexts& mapNotes, const DeviceTexts& memoNotes,
                                            std::vector<NoteRow>& rows) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    for (const std::string& name : names) {
        if (!topo->GetDevice(name).isValid())
            continue;
        NoteRow row{name, {}};
        if (const auto it = mapNotes.find(name); it != mapNotes.end())
            row.texts.insert(it->second.begin(), it->second.end());
        if (const auto it = memoNotes.find(name); it != memoNotes.end())
            row.texts.insert(it->second.begin(), it->second.end());
        if (!row.texts.empty())
            rows.push_back(std::move(row));
    }
}

// ---- interfaces ---------------------------------------------------------------------

void CNetworkDocAction::GetDeviceGroupInterfaceTable(const std::string& group,
                                                     const std::vector<int>& columns, int flags,
                                                     const std::string& text, Table& rows) {
    rows.clear();
    std::vector<std::string> names;
    if (DeviceGroupNames(group, names))
        BuildInterfaceRows(columns, names, flags, text, rows);
}

void CNetworkDocAction::GetMapInterfaceTable(int n, const std::vector<int>& columns, int flags,
                                             const std::string& text, Table& rows) {
    rows.clear();
    if (!CheckMapIndex(n))
        return;
    BuildInterfaceRows(columns, GetMapDeviceNames(n), flags, text, rows);
}

// Appends one row per interface, device by device in the order of names. The configuration is read
// and parsed once per device, and the interfaces are then looked up in the parsed facts.
void CNetworkDocAction::BuildInterfaceRows(const std::vector<int>& columns,
                                           const std::vector<std::string>& names, int flags,
                                           const std::string& /*text*/, Table& rows) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    const auto& cfg = InterfaceTypeCfg::Instance();
    for (const std::string& name : names) {
        const TopoDevice device = topo->FindDevice(name, true);
        if (!device.isValid())
            continue;
        // Bit 0: only the interfaces the opened maps show of the device.
        const std::set<std::string>* onMaps = nullptr;
        if (flags & 1) {
            if (const auto it = m_mapInterfaces.find(name); it != m_mapInterfaces.end())
                onMaps = &it->second;
        }
        const auto facts = InterfaceConfigFacts::Parse(DeviceConfig(device));
        for (const TopoInterface& iface : device.interfaces) {
            // A null onMaps means no narrowing. The names go through sameInterface and not through
            // a lookup in the set, which would demand identical spelling.
            if (onMaps && std::none_of(onMaps->begin(), onMaps->end(), [&](const std::string& s) {
                    return cfg.sameInterface(s, iface.name);
                }))
                continue;
            // This can be null, so the ACL and multicast columns below test it and fall back to a
            // blank cell or to the text for kPimNone.
            const InterfaceConfigFacts::Interface* lines = facts.Find(iface.name);
            Row row;
            for (int id : columns) {
                switch (id) {
                case kColIfHost:
                    row.push_back(device.getName());
                    break;
                case kColIfName:
                    row.push_back(iface.name);
                    break;
                case kColIfIp:
                    row.push_back(iface.ip.isNull() ? std::string() : iface.ip.textForm());
                    break;
                case kColIfDescription:
                    row.push_back(WithoutTrailingBreaks(iface.description));
                    break;
                case kColIfProtocols:
                    row.push_back(device.isRouter() ? InterfaceConfigFacts::Join(
                                                          facts.InterfaceProtocols(iface.name, iface.ip))
                                                    : std::string());
                    break;
                case kColIfNeighbours:
                    row.push_back(NeighbourText(*topo, iface));
                    break;
                case kColIfAclIn:
                    row.push_back(lines ? lines->aclIn : std::string());
                    break;
                case kColIfAclOut:
                    row.push_back(lines ? lines->aclOut : std::string());
                    break;
                case kColIfMulticast:
                    row.push_back(MulticastModeText(lines ? lines->multicastMode : kPimNone));
                    break;
                default: // 517 and unknown ids
                    row.emplace_back();
                    break;
                }
            }
            rows.push_back(std::move(row));
        }
    }
}

// ---- switch ports of one device -------------------------------------------------------

bool CNetworkDocAction::GetDeviceSwitchPorts(const std::string& host, std::vector<std::string>& ports,
                                             BlockParamBase* item, bool allPorts, bool portsOnMaps,
                                             bool lanPorts, const std::string& namePrefixes) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // Only a missing topology or a null item is a failure. A host without matching ports returns
    // true and adds nothing; ports is appended to, not cleared.
    if (!topo || !item)
        return false;
    std::vector<std::string> prefixes;
    // An empty piece ("Gi;") would take every port: only real prefixes count.
    for (const std::string& p : StlHelper::splitString(namePrefixes, ";"))
        if (!p.empty())
            prefixes.push_back(p);
    const auto& cfg = InterfaceTypeCfg::Instance();
    for (const SwitchPort& port : topo->GetSwitchPorts(host)) {
        if (!port.isValid())
            continue;
        // One criterion is enough, and allPorts makes the others irrelevant. Prefixes are compared
        // with the name getFullIfNameFromBkn returns, yet what goes into ports is the port's own
        // name.
        const bool taken =
            allPorts || (portsOnMaps && IsPortOnMaps(host, port.name)) || (lanPorts && port.isLanPort()) ||
            (!prefixes.empty() && MatchesNamePrefix(cfg.getFullIfNameFromBkn(port.name), prefixes));
        if (taken)
            ports.push_back(port.name);
    }
    return true;
}

bool CNetworkDocAction::IsPortOnMaps(const std::string& host, const std::string& port) const {
    const auto it = m_mapInterfaces.find(host);
    if (it == m_mapInterfaces.end())
        return false;
    // An empty port name asks about the device as a whole: an entry for host in m_mapInterfaces is
    // then enough, even if its set is empty.
    if (port.empty())
        return true;
    const auto& cfg = InterfaceTypeCfg::Instance();
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const std::string& s) { return cfg.sameInterface(s, port); });
}

// Compares the leading characters without regard to case: for the prefix "gi" and the name
// "GigabitEthernet0/1" these are "Gi", a match. A prefix longer than the name fails at the size
// test.
bool CNetworkDocAction::MatchesNamePrefix(const std::string& fullName,
                                          const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
        return p.size() <= fullName.size() &&
               StlHelper::iequals(std::string_view(fullName).substr(0, p.size()), p);
    });
}
