// A calculated path as the map shows and keeps it: its id and name, the two
// addresses it runs between, and every branch the path engine found, each a
// routing path with the way it ended. Made from the engine once, then plain
// data: it outlives the engine it came from.
#pragma once

#include "corelib/QVGuid2.h"
#include "netprims/IpAddress.h"
#include "netprims/RoutingPath.h"
#include "pathpanel/PathEngine.h"

#include <optional>
#include <string>
#include <vector>

class GlobalDevstock;

class PathEntity {
public:
    struct Branch {
        RoutingPath path;
        PathEnd end = PathEnd::Reached;
        std::string EndName() const { return PathEndName(end); }
    };

    // Every branch from src to dest; the name says between what it runs.
    static PathEntity Discover(const PathEngine& engine, const IpAddress& src, const IpAddress& dest,
                               const PathOptions& options);
    // Between two devices' addresses; none, with error set, when a device is
    // unknown or has no address.
    static std::optional<PathEntity> DiscoverByEnds(const PathEngine& engine, const std::string& fromDevice,
                                                    const std::string& toDevice, const PathOptions& options,
                                                    std::string& error);

    // The hops of a traceroute printout (lines that start with a hop number
    // and name an address; hops that answered with stars are left out), as
    // a path of one branch over the devices that own the addresses; an
    // address no device owns is a hop of its own. None without a hop.
    static std::optional<PathEntity> FromTraceRoute(const std::string& text, const GlobalDevstock* topo);
    // The addresses of the printout's hops, in order.
    static std::vector<IpAddress> TraceRouteHops(const std::string& text);
    // A path the engineer defined by hand (the define-path tool): one branch
    // over the devices in the order given, from the first device's
    // management address to the last one's; a device the workspace does not
    // know runs by its name alone. Its kind is kManualPath. None without a
    // device.
    static std::optional<PathEntity> FromDefinedHops(const std::vector<std::string>& devices,
                                                     const GlobalDevstock* topo);

    // A routing path kept elsewhere (a procedure's result) as a path of one
    // branch under the id given (a new one when it is not valid); its end
    // follows the path's status. None without a hop.
    static std::optional<PathEntity> FromRoutingPath(const RoutingPath& path, const QVGuid2& id);

    const QVGuid2& GetId() const { return m_id; }
    void SetId(const QVGuid2& id) { m_id = id; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const IpAddress& GetSource() const { return m_src; }
    const IpAddress& GetDestination() const { return m_dest; }
    const std::vector<Branch>& GetBranches() const { return m_branches; }
    // The kind of path: 0 calculated, kManualPath defined by hand.
    static constexpr int kManualPath = 6;
    int GetPathType() const { return m_pathType; }
    // More branches than the options allowed; only the first are kept.
    bool IsTruncated() const { return m_truncated; }
    size_t ReachedCount() const;

    // One line per branch: "1. reached, 6 hops: HQ-PC1 > HQ-ACC1 > ...",
    // the end's sentence after it for a branch that did not reach; a path
    // defined by hand says so in place of its end. Branches over the same
    // devices name the interfaces in which they differ, the one a hop is
    // entered by before it and the one it is left by after it:
    // "HQ-CORE1 [Te1/1/3] > [Te1/1/3] HQ-CORE2".
    std::vector<std::string> Listing() const;
    static std::vector<std::string> ListBranches(const std::vector<Branch>& branches, bool manual);

    // Which of a hop's interfaces its line names.
    struct ShownInterfaces {
        bool in = false;
        bool out = false;
    };
    static std::vector<ShownInterfaces> InterfacesToShow(const std::vector<Branch>& branches, size_t index);
    static std::string BranchLine(size_t index, const Branch& branch, bool manual = false,
                                  const std::vector<ShownInterfaces>& shown = {});

private:
    static PathEntity FromResult(const PathEngine& engine, const PathResult& result);
    QVGuid2 m_id;
    std::string m_name;
    IpAddress m_src, m_dest;
    std::vector<Branch> m_branches;
    bool m_truncated = false;
    int m_pathType = 0;
};
