// The documentation actions on layer 2: the switch-port table of a device
// with the columns the document asks for, the layer-2 connections of an
// opened layer-2 map, the end systems attached to an opened map's devices,
// and the path objects of an opened map.
#include "netdoc/CNetworkDocAction.h"

#include "netdoc/DocLayer2Records.h"
#include "netdoc/NetDocTexts.h"

#include "benchbase/Baseline.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/DeviceType.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/InterfaceTypeCfg.h"

#include <map>
#include <set>

using namespace docpanel;
using netdoc::OneIpRecord;

namespace {

// The result is null when there is no baseline, and whatever the baseline returns otherwise, so
// callers test it before use. The pointer comes from the baseline and is not the caller's to
// delete.
const GlobalDevstock* CurrentTopology() {
    const CBaseline* baseline = CBaseline::Instance();
    return baseline ? baseline->GetGNI() : nullptr;
}

// The checked columns of a column definition, in their order.
std::vector<int> CheckedColumns(BlockParamBase& columns) {
    // The walk ends at the first null item, so no count is needed. The kind is tested before the
    // cast because a static_cast checks nothing at run time; items of other kinds are passed over,
    // as are unchecked ones.
    std::vector<int> ids;
    for (int i = 0; BlockParamBase* item = columns.GetItem(i); ++i)
        if (item->GetKind() == BlockParamBase::Kind::Check &&
            static_cast<BlockParam_Check*>(item)->GetValue())
            ids.push_back(item->GetID());
    return ids;
}

// The device's configuration in the workspace's configuration folder.
std::string ConfigText(const std::string& device) {
    // Without a configuration folder the text stays empty, and callers cannot tell that from an
    // empty configuration.
    std::string text;
    if (QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder())
        folder->ReadTable(device, DeviceTable::Config, text);
    return text;
}

bool IsEndSystem(int type) {
    return DeviceType::IsEndSystemDevice(type);
}

// The learned systems of the map's devices that pass: those each device
// learned as a switch, and those that are the device itself when the
// topology knows it and its type passes too.
std::set<OneIpRecord> RecordsOf(const GlobalDevstock& topo, const std::vector<std::string>& devices,
                                bool endSystems) {
    // The learned list is fetched once and scanned again for each device. The set drops
    // duplicates, such as a record found by both scans below, and hands the records back in
    // OneIpRecord's own order, not in map order.
    const std::vector<OneIpRecord> learned = netdoc::LearnedSystems(topo);
    std::set<OneIpRecord> kept;
    for (const std::string& device : devices) {
        // Here the device is the switch, and the type tested is that of the system it learned, not
        // its own.
        for (const OneIpRecord& r : learned)
            if (StlHelper::iequals(r.switchName, device) && IsEndSystem(r.deviceType) == endSystems)
                kept.insert(r);
        // Here the device is the learned system itself. Type 0 counts as unknown and ends its
        // turn. With endSystems set, a switch on the map adds records through the first scan, and
        // an end system on the map adds its own through the second.
        const int type = topo.GetDeviceType(device);
        if (type == 0 || IsEndSystem(type) != endSystems)
            continue;
        for (const OneIpRecord& r : learned)
            if (StlHelper::iequals(r.device, device))
                kept.insert(r);
    }
    return kept;
}

} // namespace

bool CNetworkDocAction::GetSwitchPortTable(const std::string& device, EntryTable& out,
                                           BlockParamBase* columns, bool allPorts, bool portsOnMaps,
                                           bool lanPorts, const std::string& namePrefixes) {
    // A missing topology or column definition is the only failure; if no port passes the filters
    // the result is true with nothing added. Rows are appended to what out already holds, since it
    // is not cleared here.
    const GlobalDevstock* topo = CurrentTopology();
    if (!topo || !columns)
        return false;
    std::vector<std::string> prefixes;
    if (!namePrefixes.empty())
        prefixes = StlHelper::splitString(namePrefixes, ";");
    const std::vector<int> ids = CheckedColumns(*columns);
    // These three columns need the configuration text. It is read once, before the port loop, and
    // not at all when none of them is checked.
    const bool needsConfig = std::any_of(ids.begin(), ids.end(), [](int id) {
        return id == docpanel::kColPortTrunkEncap || id == docpanel::kColPortNativeVlan ||
               id == docpanel::kColPortSpeed;
    });
    const std::string config = needsConfig ? ConfigText(device) : std::string();
    const InterfaceTypeCfg& cfg = InterfaceTypeCfg::Instance();
    for (const SwitchPort& port : topo->GetSwitchPorts(device)) {
        if (!port.isValid())
            continue;
        // One matching filter is enough. Prefixes are compared with the name getFullIfNameFromBkn
        // returns, not with port.name. An empty prefix text matches no port, so with all three
        // flags off it gives an empty table.
        const bool kept =
            allPorts || (portsOnMaps && IsPortOnMaps(device, port.name)) || (lanPorts && port.isLanPort()) ||
            (!namePrefixes.empty() && MatchesNamePrefix(cfg.getFullIfNameFromBkn(port.name), prefixes));
        if (!kept)
            continue;
        Row row;
        // The range test relies on the port column ids lying between these two constants. A
        // checked id outside them adds no cell, so a row can be shorter than ids.
        for (int id : ids)
            if (id >= docpanel::kColPortNeighbours && id <= docpanel::kColPortStpRole)
                row.push_back(netdoc::SwitchPortColumnText(*topo, port, id, config));
        out.push_back({" " + port.name, std::move(row)});
    }
    return true;
}

bool CNetworkDocAction::GetL2MapConnectionTable(int n, EntryTable& out) {
    // Clearing comes first, so each early return leaves an empty table and no rows of an earlier
    // call.
    out.clear();
    if (!CBaseline::Instance())
        return false;
    // The index must pass before MapView, which indexes m_openedMaps without a check of its own.
    if (!CheckMapIndex(n))
        return false;
    const CTopologyBaseView* view = MapView(n);
    const canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (!map || map->GetNetMapType() != netdoc::kMapTypeL2)
        return false;
    const std::vector<std::string> devices = GetMapDeviceNames(n);
    // A missing topology gives an empty table and true here, unlike in GetSwitchPortTable.
    const GlobalDevstock* topo = CurrentTopology();
    if (!topo)
        return true;
    // Rows by key in byte order, rows of one key in the order they came.
    std::multimap<std::string, Row> rows;
    for (const std::string& device : devices)
        for (const netdoc::Layer2Connection& c : netdoc::Layer2ConnectionsOf(*topo, device))
            rows.emplace(c.device, Row{c.device, c.port, c.farDevice, c.farPort});
    // RecordsOf also returns records of a map device learned by some switch elsewhere. This set
    // keeps those out, so the near end of each added row is a device of the map.
    const std::set<std::string> onMap(devices.begin(), devices.end());
    for (const OneIpRecord& r : RecordsOf(*topo, devices, false))
        if (!r.switchName.empty() && onMap.count(r.switchName))
            rows.emplace(r.switchName, Row{r.switchName, r.port, r.device, r.iface});
    for (auto& [key, row] : rows)
        out.push_back({key, std::move(row)});
    return true;
}

bool CNetworkDocAction::GetMapOneIpTable(int n, EntryTable& out) {
    out.clear();
    if (!CBaseline::Instance())
        return false;
    const std::vector<std::string> devices = GetMapDeviceNames(n);
    const GlobalDevstock* topo = CurrentTopology();
    if (!topo)
        return true;
    // A record without a switch is skipped because its third cell joins switch and port: SW1 and
    // Gi0/1 give "SW1.Gi0/1". The row key stays empty.
    for (const OneIpRecord& r : RecordsOf(*topo, devices, true))
        if (!r.switchName.empty())
            out.push_back({"", Row{r.ip, r.mac, r.switchName + "." + r.port, r.device}});
    return true;
}

int CNetworkDocAction::GetMapObjectList(int n, ObjectList& out, int) {
    // CheckMapIndex rejects negative indexes and sets the error text. The second bound is needed
    // because the path objects are a separate vector that may be shorter than the opened maps;
    // failing it gives 0 with no error set here.
    if (!CheckMapIndex(n) || n >= static_cast<int>(m_mapPathObjects.size()))
        return 0;
    const ObjectList& objects = m_mapPathObjects[n];
    // Objects are appended, and the result counts just this map's objects, not the size of out.
    out.insert(out.end(), objects.begin(), objects.end());
    return static_cast<int>(objects.size());
}
