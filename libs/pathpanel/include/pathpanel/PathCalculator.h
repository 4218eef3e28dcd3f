// Path calculation over the workspace's route tables: from a source address to
// a destination address, hop by hop (longest prefix match, next hop resolved
// through ARP and interface subnets). A loop, a missing route or a next hop no
// device owns ends the path with its reason instead of hanging.
#pragma once

#include "netprims/RoutingPath.h"
#include "netprims/ShowTables.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GlobalDevstock;
class IDataFolder;

// Where the calculation reads a device's tables. Tables are parsed once.
class IRouteSource {
public:
    virtual ~IRouteSource() = default;
    // Null when the device has no route table.
    virtual const std::vector<RouteEntry>* RouteTable(const std::string& device) = 0;
    virtual const std::vector<ArpEntry>* ArpTable(const std::string& device) = 0;
};

// Reads route and ARP tables from a data folder, parsing each file once.
class DataFolderRouteSource : public IRouteSource {
public:
    explicit DataFolderRouteSource(const IDataFolder& folder) : m_folder(folder) {}
    const std::vector<RouteEntry>* RouteTable(const std::string& device) override;
    const std::vector<ArpEntry>* ArpTable(const std::string& device) override;

private:
    const IDataFolder& m_folder;
    std::mutex m_lock;
    std::map<std::string, std::unique_ptr<std::vector<RouteEntry>>> m_routes;
    std::map<std::string, std::unique_ptr<std::vector<ArpEntry>>> m_arps;
};

// Tables held in memory (tests, generated networks).
class MemoryRouteSource : public IRouteSource {
public:
    void SetRouteTable(const std::string& device, std::vector<RouteEntry> routes);
    void SetArpTable(const std::string& device, std::vector<ArpEntry> arps);
    const std::vector<RouteEntry>* RouteTable(const std::string& device) override;
    const std::vector<ArpEntry>* ArpTable(const std::string& device) override;

private:
    std::map<std::string, std::vector<RouteEntry>> m_routes;
    std::map<std::string, std::vector<ArpEntry>> m_arps;
};

class PathCalculator {
public:
    // As far as an IP packet can go (its TTL).
    static constexpr int kMaxHops = 255;

    PathCalculator(const GlobalDevstock& topo, IRouteSource& routes) : m_topo(topo), m_routes(routes) {}

    // The path from src to dest. The result is always filled; when it could not
    // be completed its status says why and reason() says it in words.
    RoutingPath CalculatePath(const IpAddress& src, const IpAddress& dest) const;
    // The path between two devices, from the first's management (or first) address
    // to the second's.
    RoutingPath DiscoverPathByEnds(const std::string& fromDevice, const std::string& toDevice) const;

    // The route the device uses for dest: the longest matching prefix, then the lowest
    // distance; null when none matches.
    static const RouteEntry* LookupRoute(const std::vector<RouteEntry>& table, const IpAddress& dest);

private:
    const GlobalDevstock& m_topo;
    IRouteSource& m_routes;
};
