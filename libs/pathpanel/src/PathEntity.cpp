// Calculated paths as plain data, and how their branches are listed.
#include "pathpanel/PathEntity.h"

#include <algorithm>

// Turns what the path engine finds into a path entity and prints its branches as text. Both ways
// of discovering run the engine first and then pass through FromResult, which gives the entity a
// fresh id, its ends, its branches and a name. For the listing, each branch is compared with the
// others over the same devices to decide which interfaces tell them apart, and only then is its
// line put together.
PathEntity PathEntity::FromResult(const PathEngine& engine, const PathResult& result) {
    PathEntity e;
    e.m_id = QVGuid2::GenerateGuid();
    e.m_src = result.src;
    e.m_dest = result.dest;
    e.m_truncated = result.truncated;
    for (size_t i = 0; i < result.branches.size(); ++i)
        e.m_branches.push_back({engine.ToRoutingPath(result, i), result.branches[i].end});
    // Named by its ends: the devices when they own the addresses, else the addresses.
    auto endName = [&engine](const IpAddress& ip) {
        const auto owner = engine.OwnerDevice(ip);
        return owner ? engine.DeviceName(*owner) : ip.textForm();
    };
    e.m_name = endName(result.src) + " to " + endName(result.dest);
    return e;
}

PathEntity PathEntity::Discover(const PathEngine& engine, const IpAddress& src, const IpAddress& dest,
                                const PathOptions& options) {
    PathResult r;
    engine.Discover(src, dest, options, r);
    return FromResult(engine, r);
}

std::optional<PathEntity> PathEntity::DiscoverByEnds(const PathEngine& engine, const std::string& fromDevice,
                                                     const std::string& toDevice, const PathOptions& options,
                                                     std::string& error) {
    PathResult r;
    if (!engine.DiscoverByEnds(fromDevice, toDevice, options, r, error))
        return std::nullopt;
    PathEntity e = FromResult(engine, r);
    // The name FromResult made from the addresses is replaced by one made from the devices asked
    // for. Both lookups are dereferenced unchecked, so this must stay after the successful
    // discovery above.
    e.m_name = engine.DeviceName(*engine.FindDevice(fromDevice)) + " to " +
               engine.DeviceName(*engine.FindDevice(toDevice));
    return e;
}

// Paths from a traceroute or defined by hand count one here as well, because their single branch
// is stored as Reached.
size_t PathEntity::ReachedCount() const {
    size_t n = 0;
    for (const Branch& b : m_branches)
        n += b.end == PathEnd::Reached ? 1 : 0;
    return n;
}

namespace {

// Two branches over the same devices in the same order differ only in the
// links they take between them.
bool SameDevices(const RoutingPath& a, const RoutingPath& b) {
    return a.hops().size() == b.hops().size() &&
           std::equal(a.hops().begin(), a.hops().end(), b.hops().begin(),
                      [](const RoutingHop& x, const RoutingHop& y) { return x.deviceName == y.deviceName; });
}

} // namespace

std::vector<PathEntity::ShownInterfaces> PathEntity::InterfacesToShow(const std::vector<Branch>& branches,
                                                                      size_t index) {
    const std::vector<RoutingHop>& hops = branches[index].path.hops();
    std::vector<ShownInterfaces> shown(hops.size());
    for (size_t j = 0; j < branches.size(); ++j) {
        // Equal device lists also mean equal hop counts, which is what lets the loop below index
        // both branches with the same k.
        if (j == index || !SameDevices(branches[index].path, branches[j].path))
            continue;
        const std::vector<RoutingHop>& other = branches[j].path.hops();
        for (size_t k = 0; k < hops.size(); ++k) {
            // The flags only ever turn on. With three branches over R1 > R2 leaving R1 by Gi0/1,
            // Gi0/1 and Gi0/2, the first matches the second but differs from the third, so it
            // still shows R1's outgoing interface.
            shown[k].in = shown[k].in || hops[k].inInterface != other[k].inInterface;
            shown[k].out = shown[k].out || hops[k].outInterface != other[k].outInterface;
        }
    }
    return shown;
}

std::string PathEntity::BranchLine(size_t index, const Branch& branch, bool manual,
                                   const std::vector<ShownInterfaces>& shown) {
    const auto& hops = branch.path.hops();
    const std::string end = manual ? "defined by hand" : branch.EndName();
    // With interfaces shown, a line reads "1. defined by hand, 2 hops: R1 [Gi0/1] > [Gi0/2] R2":
    // the incoming interface stands before the device, the outgoing one after it.
    std::string line = std::to_string(index + 1) + ". " + end + ", " + std::to_string(hops.size()) +
                       (hops.size() == 1 ? " hop" : " hops");
    for (size_t i = 0; i < hops.size(); ++i) {
        line += i == 0 ? ": " : " > ";
        // A list shorter than the hops, even an empty one, is allowed and leaves the remaining
        // hops without interfaces; an empty interface name gets no brackets.
        const bool in = i < shown.size() && shown[i].in && !hops[i].inInterface.empty();
        const bool out = i < shown.size() && shown[i].out && !hops[i].outInterface.empty();
        if (in)
            line += "[" + hops[i].inInterface + "] ";
        line += hops[i].deviceName;
        if (out)
            line += " [" + hops[i].outInterface + "]";
    }
    if (branch.end != PathEnd::Reached && !branch.path.reason().empty())
        line += " (" + branch.path.reason() + ")";
    return line;
}

std::vector<std::string> PathEntity::ListBranches(const std::vector<Branch>& branches, bool manual) {
    std::vector<std::string> lines;
    // Each branch is checked against all the others, so the work grows with the square of the
    // branch count.
    for (size_t i = 0; i < branches.size(); ++i)
        lines.push_back(BranchLine(i, branches[i], manual, InterfacesToShow(branches, i)));
    return lines;
}

std::vector<std::string> PathEntity::Listing() const {
    std::vector<std::string> lines = ListBranches(m_branches, m_pathType == kManualPath);
    if (m_truncated)
        lines.push_back("More branches than the path options allow; the first " +
                        std::to_string(m_branches.size()) + " are shown.");
    return lines;
}
