// The hop loop: a depth-first walk over the compiled tables that follows
// every equal-cost next hop, with the branch so far held in fixed arrays.
#include "PathIndex.h"
#include "corelib/StrFormat.h"

#include <algorithm>
#include <array>

using namespace pathindex;

namespace {

// Finds the paths from a source to a destination and writes each as a branch of a PathResult. The
// public methods settle where to start: on the source's own device, on its gateway or neighbour,
// or on a router of its subnet. They then hand over to a Walk, which keeps the current branch as a
// stack of hops with a parallel stack of untried next hops. Enter pushes a device or ends the
// branch there, Run takes the next choice or steps back, and EndHere copies the stack into the
// result. The stacks belong to the thread, so one thread must run one Walk at a time.
constexpr uint32_t kNone = PathEngine::kNone;

// A device's choices are the entries first to first + count - 1 of Index::nextHops, of which next
// are already taken. With first 10, count 3 and next 1, entry 11 follows.
struct Frame {
    uint32_t first = 0, count = 0, next = 0;
};

// The branch being walked: one hop and one frame of choices per device on
// it. Kept per thread, so that a walk neither allocates nor clears them.
struct Scratch {
    std::array<PathHop, PathEngine::kMaxHopLimit> hops;
    std::array<Frame, PathEngine::kMaxHopLimit> frames;
};

// Built on a thread's first walk and reused by its later ones, which find the old contents in it;
// Enter therefore sets a hop and its frame anew before they are read.
Scratch& ThreadScratch() {
    thread_local Scratch s;
    return s;
}

class Walk {
public:
    // The limits are forced into range: maxHops 0 becomes 1, and a value above kMaxHopLimit is cut
    // to it, as the arrays have no more room. At least one branch is allowed.
    Walk(const PathEngine::Index& ix, uint32_t dest, const PathOptions& o, PathResult& out)
        : m(ix), m_dest(dest), m_destOwner(ix.OwnerDevice(dest)),
          m_maxHops(std::clamp(o.maxHops, 1, PathEngine::kMaxHopLimit)),
          m_maxBranches(static_cast<size_t>(std::max(o.maxBranches, 1))), m_out(out),
          m_hops(ThreadScratch().hops), m_frames(ThreadScratch().frames) {}

    // A hop that the walk does not branch from (an end system handing the
    // packet to its gateway).
    void Lead(const PathHop& hop) {
        // Raising the base keeps Run from stepping back into this hop, whose frame is never
        // filled. The hop still counts towards the hop limit and the loop check.
        m_hops[m_depth++] = hop;
        m_base = m_depth;
    }

    // Copies the whole stack, so each branch owns a full run of hops even where it shares its
    // beginning with another. Two branches of 3 and 4 hops take 7 entries, the second with
    // firstHop 3.
    void EndHere(PathEnd end, NoRouteCause cause = NoRouteCause::None, uint32_t loopDevice = 0) {
        PathBranch b;
        b.firstHop = static_cast<uint32_t>(m_out.hops.size());
        b.hopCount = static_cast<uint32_t>(m_depth);
        b.end = end;
        b.cause = cause;
        b.loopDevice = loopDevice;
        m_out.hops.insert(m_out.hops.end(), m_hops.begin(), m_hops.begin() + static_cast<long>(m_depth));
        m_out.branches.push_back(b);
    }

    // Walks until the stack is back at its base, which means that no choice is left. If Enter ends
    // the branch at once, the loop has nothing to do.
    void Run(uint32_t device, uint32_t inInterface) {
        Enter(device, inInterface);
        while (m_depth > m_base) {
            if (m_out.branches.size() >= m_maxBranches) {
                // The branch limit alone does not mean that paths are missing: truncated is set
                // only if a device on the stack still has an untried next hop.
                for (size_t i = m_base; i < m_depth; ++i)
                    if (m_frames[i].next < m_frames[i].count)
                        m_out.truncated = true;
                return;
            }
            Frame& f = m_frames[m_depth - 1];
            // All choices of this device are used up, so the walk steps back to the one before it,
            // which goes on with its own next choice.
            if (f.next == f.count) {
                --m_depth;
                continue;
            }
            // The choice is counted as taken before it is followed, so that the frame goes on with
            // the following one when the walk comes back.
            const NextHop& nh = m.nextHops[f.first + f.next++];
            // The same hop is rewritten for each choice of the device. Branches already ended keep
            // their values, since EndHere copied them.
            PathHop& hop = m_hops[m_depth - 1];
            hop.outInterface = nh.outInterface;
            hop.nextHop = nh.gateway;
            hop.route = nh.route;
            switch (nh.kind) {
            case HopKind::Discard:
                EndHere(PathEnd::Discard);
                break;
            case HopKind::Unresolved:
                EndHere(PathEnd::NoRoute, NoRouteCause::NextHopUnresolved);
                break;
            case HopKind::Connected: {
                // On a connected subnet the packet goes straight to the destination, so the
                // device's ARP entry for it is asked first, then the owner of the address. An
                // answer that names this same device must not be entered, or it would show as a
                // loop.
                const uint32_t n = m.Neighbor(hop.device, m_dest);
                if (n != kNone && m.interfaces[n].device != hop.device)
                    Enter(m.interfaces[n].device, n);
                else
                    EndHere(PathEnd::Reached); // on the subnet, outside the workspace
                break;
            }
            case HopKind::Gateway:
                if (nh.neighborInterface == kNone)
                    EndHere(PathEnd::UnknownNextHop);
                else
                    Enter(nh.neighborDevice, nh.neighborInterface);
                break;
            }
        }
    }

private:
    // Arrives at a device: either the branch ends there or its next hops
    // become the choices of a new frame.
    void Enter(uint32_t device, uint32_t inInterface) {
        // Tested before the push, as the next slot may lie beyond the arrays. The branch ends with
        // the hops it has.
        if (m_depth >= static_cast<size_t>(m_maxHops)) {
            EndHere(PathEnd::HopLimit);
            return;
        }
        // Compares with the devices of this branch only: two equal-cost branches may pass the same
        // device without a loop. The repeated device is not added as a hop but passed as
        // loopDevice.
        for (size_t i = 0; i < m_depth; ++i)
            if (m_hops[i].device == device) {
                EndHere(PathEnd::Loop, NoRouteCause::None, device);
                return;
            }
        m_hops[m_depth] = {device, inInterface, kNone, 0, kNone};
        m_frames[m_depth] = {};
        ++m_depth;
        const DeviceHot& dev = m.hot[device];
        // Comes before the router and table tests, because a destination that is an end system
        // needs neither to be reached.
        if (m_destOwner == device)
            return EndAndLeave(PathEnd::Reached);
        if (!dev.router)
            return EndAndLeave(PathEnd::NoRoute, NoRouteCause::NotARouter);
        if (!dev.hasTable)
            return EndAndLeave(PathEnd::NoRoute, NoRouteCause::NoRouteTable);
        // Filled in place: from here on Run finds the next hops in the frame just pushed.
        Frame& f = m_frames[m_depth - 1];
        if (!m.LookupHops(device, m_dest, f.first, f.count))
            return EndAndLeave(PathEnd::NoRoute, NoRouteCause::NoMatchingRoute);
    }

    // Takes the device off again after the copy, so Run continues with the choices of the device
    // before it.
    void EndAndLeave(PathEnd end, NoRouteCause cause = NoRouteCause::None) {
        EndHere(end, cause);
        --m_depth;
    }

    const PathEngine::Index& m;
    const uint32_t m_dest;
    const uint32_t m_destOwner;
    const int m_maxHops;
    const size_t m_maxBranches;
    PathResult& m_out;
    std::array<PathHop, PathEngine::kMaxHopLimit>& m_hops;
    std::array<Frame, PathEngine::kMaxHopLimit>& m_frames;
    size_t m_depth = 0;
    size_t m_base = 0;
};

} // namespace

void PathEngine::Discover(const IpAddress& src, const IpAddress& dest, const PathOptions& options,
                          PathResult& out) const {
    out.Clear();
    out.src = src;
    out.dest = dest;
    Walk walk(*m, dest.toUint(), options, out);
    const uint32_t a = src.toUint();
    const uint32_t srcIf = m->OwnerInterface(a);
    if (srcIf != kNone) {
        const uint32_t device = m->interfaces[srcIf].device;
        const Device& dev = m->devices[device];
        // A router decides by its own table. The second test covers a source and destination on
        // one device, where the walk ends as Reached at its first hop.
        if (dev.router || m->OwnerDevice(dest.toUint()) == device)
            return walk.Run(device, kNone);
        // An end system or switch: onto its own subnet, else to its default gateway.
        const Interface& own = m->interfaces[srcIf];
        const bool local = own.holds(dest.toUint());
        const uint32_t gw = local ? dest.toUint() : dev.defaultGateway;
        walk.Lead({device, kNone, srcIf, gw, kNone});
        const uint32_t next = gw == 0 ? kNone : m->OwnerInterface(gw);
        if (next != kNone && m->interfaces[next].device != device)
            return walk.Run(m->interfaces[next].device, next);
        // Nobody else in the workspace owns the address, but it lies on the source's subnet, so
        // the path counts as reached with the lead hop alone.
        if (local)
            return walk.EndHere(PathEnd::Reached);
        return walk.EndHere(PathEnd::NoRoute, NoRouteCause::NoGateway);
    }
    // A bare address: the router on its subnet with the longest mask.
    uint64_t lengths = m->subnetLengths;
    // Takes the highest set bit first and clears it: with lengths 24 and 30 present, the /30 is
    // tried before the /24. The loop test also keeps zero away from __builtin_clzll, which is
    // undefined for it.
    while (lengths) {
        const int len = 63 - __builtin_clzll(lengths);
        lengths &= ~(1ull << len);
        const uint32_t i = m->subnets.Find(SubnetKey(len, a & MaskOf(len)));
        // The router is entered through the interface that lies on the source's subnet.
        if (i != FlatMap::kMissing)
            return walk.Run(m->interfaces[i].device, i);
    }
    walk.EndHere(PathEnd::NoSource);
}

PathResult PathEngine::Discover(const IpAddress& src, const IpAddress& dest,
                                const PathOptions& options) const {
    PathResult r;
    Discover(src, dest, options, r);
    return r;
}

// The map's keys are in lower case, so the name is lowered as well and its case does not matter.
std::optional<uint32_t> PathEngine::FindDevice(const std::string& name) const {
    const auto it = m->deviceByName.find(StlHelper::toLower(name));
    if (it == m->deviceByName.end())
        return std::nullopt;
    return it->second;
}

namespace {
// A device's own address: its management address, else its first one.
uint32_t AddressOf(const PathEngine::Index& m, uint32_t device) {
    if (m.devices[device].manageIp != 0)
        return m.devices[device].manageIp;
    // Runs through the interfaces of all devices in index order; the result is 0 when the device
    // has no address.
    for (const Interface& i : m.interfaces)
        if (i.device == device && i.ip != 0)
            return i.ip;
    return 0;
}
} // namespace

bool PathEngine::DiscoverFromDevice(const std::string& device, const IpAddress& dest,
                                    const PathOptions& options, PathResult& out, std::string& error) const {
    const auto id = FindDevice(device);
    if (!id) {
        error = device + " is not a device of the workspace.";
        return false;
    }
    const uint32_t src = AddressOf(*m, *id);
    error.clear();
    // An end system or switch starts as its address does: through its gateway.
    if (!m->hot[*id].router && src != 0 && m->OwnerDevice(src) == *id) {
        Discover(IpAddress(src), dest, options, out);
        return true;
    }
    out.Clear();
    // May be the null address: a router without any address can still be walked from, since Run
    // needs only its id.
    out.src = IpAddress(src);
    out.dest = dest;
    Walk walk(*m, dest.toUint(), options, out);
    walk.Run(*id, kNone);
    error.clear();
    return true;
}

bool PathEngine::DiscoverByEnds(const std::string& fromDevice, const std::string& toDevice,
                                const PathOptions& options, PathResult& out, std::string& error) const {
    const auto from = FindDevice(fromDevice);
    const auto to = FindDevice(toDevice);
    const uint32_t src = from ? AddressOf(*m, *from) : 0;
    const uint32_t dst = to ? AddressOf(*m, *to) : 0;
    // An unknown device and one without an address both come out as 0 and share one message. If
    // both ends fail, the source is named. The result is left untouched.
    if (src == 0 || dst == 0) {
        error = (src == 0 ? fromDevice : toDevice) + " is not a device of the workspace with an address.";
        return false;
    }
    Discover(IpAddress(src), IpAddress(dst), options, out);
    error.clear();
    return true;
}
