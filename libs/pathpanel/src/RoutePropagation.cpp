// Route propagation over the route tables of a data folder.
#include "pathpanel/RoutePropagation.h"

#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "pathpanel/PathEngine.h"
#include "pathpanel/RouteSource.h"
#include "topostore/Topostore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The routes a device takes to the whole network: those of the longest
// prefix that covers it, among them those of the lowest distance (equal-cost
// routes all). Empty when none covers it.
std::vector<const RouteEntry*> RoutesTo(const std::vector<RouteEntry>& table, const NetAddress& network) {
    // Holds routes of one prefix length and one distance at any time, so comparing with the first
    // is enough. They point into the table, which must outlive them.
    std::vector<const RouteEntry*> best;
    for (const RouteEntry& r : table) {
        if (r.prefix.maskLength() > network.maskLength() || !r.prefix.contains(network.network()))
            continue;
        if (!best.empty()) {
            const RouteEntry& b = *best.front();
            if (r.prefix.maskLength() < b.prefix.maskLength() ||
                (r.prefix.maskLength() == b.prefix.maskLength() && r.distance > b.distance))
                continue;
            if (r.prefix.maskLength() > b.prefix.maskLength() || r.distance < b.distance)
                best.clear();
        }
        best.push_back(&r);
    }
    return best;
}

// A route that ends here: the network is on one of the device's own links.
bool Delivers(const RouteEntry& r) {
    // A discard route can lack a next hop too, so it is ruled out before a missing next hop is
    // taken as delivery.
    return !r.isDiscard() && (r.isConnected() || r.nextHop.isNull());
}

} // namespace

RoutePropagation::RoutePropagation(std::string destination, std::set<std::string> devices)
    : m_destination(std::move(destination)), m_devices(std::move(devices)) {}

// Picks the tables and the name to report under, then leaves the analysis to the other overload.
bool RoutePropagation::discover(const std::string& folder, bool collected) {
    std::error_code ec;
    // The error_code form makes a path that cannot be examined count as missing instead of
    // throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        m_error = "The data folder \"" + folder + "\" does not exist.";
        return false;
    }
    // A folder the manager knows brings its display name along; for any other one the path serves
    // as the name too.
    const QVDataFolder* known = QVDataFolderManager::Instance()->GetDataFolderByPath(folder);
    const QVDataFolder own(folder, folder);
    const QVDataFolder& data = known ? *known : own;
    const std::string name = data.GetDisplayName();
    std::unique_ptr<IRouteSource> tables;
    if (collected) {
        tables = std::make_unique<DataFolderRouteSource>(data);
    } else {
        // The folder's simulated tables; what the devices reported stays
        // the folder's own.
        const QVDataFolder simulated(data.GetSimulatedRTFolder(), name);
        tables = std::make_unique<SplitRouteSource>(simulated, data);
    }
    return discover(*tables, GetCurrentGlobalDevstock(), name);
}

// Works on a local result and stores it only at the end, so a failed analysis changes nothing but
// the error text. Without a topology no next hop gets an owner, and only devices that deliver the
// network themselves get a hop count.
bool RoutePropagation::discover(IRouteSource& routes, const GlobalDevstock* topo,
                                const std::string& folderName) {
    const std::optional<NetAddress> network = NetAddress::parse(m_destination);
    if (!network) {
        m_error = "\"" + m_destination + "\" is not a destination network.";
        return false;
    }
    // Keeps pointers into the tables of the route source, so these must stay in place until the
    // analysis ends, also while the tables of other devices are asked for.
    std::map<std::string, std::vector<const RouteEntry*>> chosen; // by device, for every device asked
    std::map<std::string, std::string> owners;                    // next-hop address -> device
    // Chooses a device's routes once and hands out a reference. A std::map does not move its
    // entries on insertion, so the reference holds while further devices are added.
    const auto routesOf = [&](const std::string& device) -> const std::vector<const RouteEntry*>& {
        auto it = chosen.find(device);
        if (it == chosen.end()) {
            const std::vector<RouteEntry>* table = routes.RouteTable(device);
            it = chosen.emplace(device, table ? RoutesTo(*table, *network) : std::vector<const RouteEntry*>{})
                     .first;
        }
        return it->second;
    };
    const auto ownerOf = [&](const IpAddress& address) -> std::string {
        const std::string text = address.textForm();
        auto it = owners.find(text);
        // Addresses without an owner are kept with an empty name, so they are not searched for
        // again.
        if (it == owners.end()) {
            std::string owner;
            if (topo)
                if (const TopoDevice device = topo->FindDeviceByIp(address); device.isValid())
                    owner = device.getName();
            it = owners.emplace(text, owner).first;
        }
        return it->second;
    };

    PropagationResult result;
    bool anyTable = false;
    for (const std::string& device : m_devices) {
        // Three cases make a device unreachable: no table, no route that covers the network, and a
        // best route that discards. Only the first leaves anyTable unset.
        if (!routes.RouteTable(device)) {
            result.unreachable.insert(device);
            continue;
        }
        anyTable = true;
        const std::vector<const RouteEntry*>& best = routesOf(device);
        if (best.empty() || best.front()->isDiscard()) {
            result.unreachable.insert(device);
            continue;
        }
        for (const RouteEntry* r : best) {
            // The device is on the network itself and hands it to nobody, so there is no next hop
            // to record.
            if (Delivers(*r))
                continue;
            PropagationNextHop hop;
            hop.device = device;
            hop.nextHopAddress = r->nextHop.textForm();
            hop.nextHopName = ownerOf(r->nextHop);
            result.nextHops.emplace(device + ">" + hop.nextHopAddress, hop);
        }
    }
    if (!anyTable) {
        m_error = "No device has a route table for the analysis in the data folder \"" + folderName + "\".";
        return false;
    }

    // Hops to the device that has the network connected, along the first
    // next hop; a loop or a next hop nobody owns does not reach one.
    std::map<std::string, int> hops;
    std::set<std::string> walking;
    // Counts back from the delivering device: if A goes to B, B to C, and C has the network
    // connected, C gets 0, B 1 and A 2. Devices outside the asked set are followed as well, since
    // a path may run through them.
    const std::function<int(const std::string&, int)> hopsOf = [&](const std::string& device, int depth) {
        if (const auto it = hops.find(device); it != hops.end())
            return it->second;
        // A device met again on the current walk closes a loop. The devices that led to it then
        // take the same value instead of adding 1 to it.
        if (walking.count(device) || depth > PathEngine::kMaxHopLimit)
            return PropagationResult::kNotReached;
        const std::vector<const RouteEntry*>& best = routesOf(device);
        int n = PropagationResult::kNotReached;
        if (!best.empty() && !best.front()->isDiscard()) {
            if (Delivers(*best.front())) {
                n = 0;
            } else if (const std::string next = ownerOf(best.front()->nextHop); !next.empty()) {
                walking.insert(device);
                const int further = hopsOf(next, depth + 1);
                // Only devices of the current chain may stand in the set; one left behind would
                // look like a loop to a later walk.
                walking.erase(device);
                n = further == PropagationResult::kNotReached ? further : further + 1;
            }
        }
        hops[device] = n;
        return n;
    };
    for (const std::string& device : m_devices)
        if (!result.unreachable.count(device))
            result.deviceNumbers[device] = hopsOf(device, 0);

    // A later analysis marks the next hops that the one before did not have.
    if (!m_folders.empty()) {
        for (auto& [key, hop] : result.nextHops)
            if (!m_result.nextHops.count(key))
                hop.state = PropagationNextHop::kStateChanged;
    }
    m_result = std::move(result);
    m_folders.push_back(folderName);
    m_error.clear();
    return true;
}
