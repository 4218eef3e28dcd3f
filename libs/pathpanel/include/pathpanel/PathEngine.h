// The path engine: every routing path from a source address to a destination
// address over the workspace's route and ARP tables.
//
// Build it once per workspace (PathEngine::Compile, or CurrentPathEngine() in
// WorkspacePathEngine.h for the open workspace): each device's route table is
// compiled into a longest-prefix-match index with its equal-cost next hops
// grouped per prefix, every next hop resolved once to its out interface and
// to the neighbour interface it reaches (by the ARP entry's MAC, else by the
// address owner), recursive next hops resolved through the device's own
// table. Devices, interfaces and routes get integer ids.
//
// Then ask it, from any number of threads:
//     PathResult r;
//     engine->Discover(IpAddress("10.1.10.21"), IpAddress("10.2.10.31"), PathOptions::FromSettings(), r);
//     for (const PathBranch& b : r.branches)
//         for (const PathHop& h : r.Hops(b))
//             ... engine->DeviceName(h.device), engine->InterfaceName(h.outInterface),
//                 engine->RouteText(h.route) ...
//     engine->EndText(r, b)          the sentence saying how the branch ended
//     engine->ToRoutingPath(r, i)    branch i as a RoutingPath, for drawing and saving
//
// A branch follows one choice at every equal-cost split; the first branch
// takes the first-listed next hop everywhere (the primary path). Branches are
// enumerated depth first up to PathOptions::maxBranches, each with its own
// end. The walk itself allocates nothing once the result has grown to size
// and builds no text: names and sentences are made when asked for.
#pragma once

#include "netprims/IpAddress.h"
#include "netprims/RoutingPath.h"
#include "netprims/ShowTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class GlobalDevstock;
class IRouteSource;

// How a branch ended.
enum class PathEnd : uint8_t {
    Reached,        // at the device owning the destination, or delivered on a connected subnet
    NoRoute,        // no route, no route table, not a router, no gateway (see NoRouteCause)
    Discard,        // a discard route (Null0): a summary's or a static one
    Loop,           // the branch comes back to a device it has crossed
    HopLimit,       // the branch grew longer than PathOptions::maxHops
    UnknownNextHop, // the next hop is no device of the workspace
    NoSource,       // no device owns the source and no router is on its subnet
};

// The end's short name ("reached", "no route", "discard", "loop", "hop
// limit", "unknown next hop", "no source"), as path listings compare them.
const char* PathEndName(PathEnd end);

enum class NoRouteCause : uint8_t {
    None,
    NoMatchingRoute,   // the table has no route that holds the destination
    NoRouteTable,      // the workspace holds no route table of the device
    NotARouter,        // a switch or end system that does not own the destination
    NoGateway,         // an end system without a default gateway the workspace knows
    NextHopUnresolved, // a recursive next hop that the device's own table does not reach
};

// One device on a branch. Ids are the engine's; kNone where there is none.
struct PathHop {
    uint32_t device = 0;
    uint32_t inInterface = 0;  // kNone at the source
    uint32_t outInterface = 0; // kNone at the destination (or when the route's interface is unknown)
    uint32_t nextHop = 0;      // the gateway address; 0 for a connected delivery
    uint32_t route = 0;        // the route used; kNone at the destination and at an end system
};

struct PathBranch {
    uint32_t firstHop = 0; // into PathResult::hops
    uint32_t hopCount = 0;
    PathEnd end = PathEnd::Reached;
    NoRouteCause cause = NoRouteCause::None;
    uint32_t loopDevice = 0; // for PathEnd::Loop: the device the branch came back to
};

struct PathResult {
    IpAddress src, dest;
    std::vector<PathHop> hops; // the branches' hops, one after another
    std::vector<PathBranch> branches;
    bool truncated = false; // more branches than PathOptions::maxBranches

    std::span<const PathHop> Hops(const PathBranch& b) const {
        return {hops.data() + b.firstHop, b.hopCount};
    }
    void Clear();
};

struct PathOptions {
    int maxBranches = 256; // 1 gives only the primary path
    int maxHops = 255;     // at most 255, as far as a packet goes
    // [Path] MaxBranches (1 to 65536) and MaxHops (1 to 255) of the user's
    // settings; a value out of range keeps the default.
    static PathOptions FromSettings();
};

class PathEngine {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr int kMaxHopLimit = 255;

    struct Stats {
        size_t devices = 0, interfaces = 0, routes = 0, prefixes = 0, nextHops = 0;
        size_t devicesWithoutTable = 0;
    };

    // Compiles the tables of every device of topo. Neither argument is kept.
    static std::shared_ptr<const PathEngine> Compile(const GlobalDevstock& topo, IRouteSource& tables);

    // Every branch from src to dest. Starts at the device owning src (an end
    // system or switch hands the packet to its default gateway first), else at
    // the router on src's subnet with the longest mask. out is cleared first;
    // its storage is reused.
    void Discover(const IpAddress& src, const IpAddress& dest, const PathOptions& options,
                  PathResult& out) const;
    PathResult Discover(const IpAddress& src, const IpAddress& dest, const PathOptions& options = {}) const;
    // From a device (its management address, else its first address, is the
    // source) to an address; false, with error set, when the device is unknown.
    bool DiscoverFromDevice(const std::string& device, const IpAddress& dest, const PathOptions& options,
                            PathResult& out, std::string& error) const;
    // Between two devices' addresses; false, with error set, when one is
    // unknown or has no address.
    bool DiscoverByEnds(const std::string& fromDevice, const std::string& toDevice,
                        const PathOptions& options, PathResult& out, std::string& error) const;

    // Names and texts, made on demand.
    std::optional<uint32_t> FindDevice(const std::string& name) const; // without regard to case
    const std::string& DeviceName(uint32_t device) const;
    const std::string& InterfaceName(uint32_t iface) const; // empty for kNone
    IpAddress InterfaceIp(uint32_t iface) const;            // null for kNone
    uint32_t InterfaceDevice(uint32_t iface) const;
    std::optional<RouteEntry> Route(uint32_t route) const; // none for kNone
    // "O 10.2.10.0/24 via 10.1.254.5, TenGigabitEthernet1/0/1"; empty for kNone.
    std::string RouteText(uint32_t route) const;
    // The device that owns the address, if any.
    std::optional<uint32_t> OwnerDevice(const IpAddress& ip) const;
    // How the branch ended, in words ("HQ-CORE1 has no route to 10.99.0.1 (...)").
    std::string EndText(const PathResult& result, const PathBranch& branch) const;
    // Branch i as a routing path with names, addresses and route texts.
    RoutingPath ToRoutingPath(const PathResult& result, size_t branch) const;
    static RoutingPath::Status StatusOf(PathEnd end);

    const Stats& GetStats() const { return m_stats; }
    // Compiled from a simulation's route tables (IRouteSource::IsSimulation).
    bool IsSimulation() const { return m_simulation; }

    ~PathEngine();
    PathEngine(const PathEngine&) = delete;
    PathEngine& operator=(const PathEngine&) = delete;

    struct Index; // the compiled tables

private:
    PathEngine();
    std::unique_ptr<Index> m;
    Stats m_stats;
    bool m_simulation = false;
};
