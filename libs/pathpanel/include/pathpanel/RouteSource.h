// Where path calculation reads a device's route and ARP tables.
#pragma once

#include "netprims/PackedRoutes.h"
#include "netprims/ShowTables.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IDataFolder;

class IRouteSource {
public:
    virtual ~IRouteSource() = default;
    // Null when the device has no route table.
    virtual const std::vector<RouteEntry>* RouteTable(const std::string& device) = 0;
    virtual const std::vector<ArpEntry>* ArpTable(const std::string& device) = 0;
    // Told the devices whose tables are about to be asked for, all at once.
    virtual void Preload(const std::vector<std::string>& devices) { (void)devices; }
    // Told that the device's route table is of no further use to the one
    // who asked (a compile has copied it): a source may let it go, and read
    // it again when it is asked for once more.
    virtual void Release(const std::string& device) { (void)device; }
    // How many routes the tables preloaded hold, as far as known without
    // unpacking them (0: not known); room is made for them at once.
    virtual std::size_t PreloadedRoutes() const { return 0; }
    // Whether the route tables are a simulation's: a device without one was
    // left out of the simulation rather than never collected.
    virtual bool IsSimulation() const { return false; }
};

// Reads route and ARP tables from a data folder, parsing each file once.
class DataFolderRouteSource : public IRouteSource {
public:
    explicit DataFolderRouteSource(const IDataFolder& folder) : m_folder(folder) {}
    const std::vector<RouteEntry>* RouteTable(const std::string& device) override;
    const std::vector<ArpEntry>* ArpTable(const std::string& device) override;
    // Reads and parses the devices' route and ARP files on several threads.
    void Preload(const std::vector<std::string>& devices) override;
    void Release(const std::string& device) override;
    std::size_t PreloadedRoutes() const override;

private:
    const IDataFolder& m_folder;
    mutable std::mutex m_lock;
    std::map<std::string, std::unique_ptr<std::vector<RouteEntry>>> m_routes;
    std::map<std::string, PackedRoutes> m_packed; // preloaded as the import kept them, not yet asked for
    std::map<std::string, std::unique_ptr<std::vector<ArpEntry>>> m_arps;
};

// Route tables of one data folder (a simulation's), ARP tables of another
// (where the workspace keeps what the devices reported).
class SplitRouteSource : public IRouteSource {
public:
    SplitRouteSource(const IDataFolder& routes, const IDataFolder& arps) : m_routes(routes), m_arps(arps) {}
    const std::vector<RouteEntry>* RouteTable(const std::string& device) override {
        return m_routes.RouteTable(device);
    }
    const std::vector<ArpEntry>* ArpTable(const std::string& device) override {
        return m_arps.ArpTable(device);
    }
    void Preload(const std::vector<std::string>& devices) override { m_routes.Preload(devices); }
    void Release(const std::string& device) override { m_routes.Release(device); }
    std::size_t PreloadedRoutes() const override { return m_routes.PreloadedRoutes(); }
    bool IsSimulation() const override { return true; }

private:
    DataFolderRouteSource m_routes, m_arps;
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
