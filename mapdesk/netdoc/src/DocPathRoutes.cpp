// Saved paths calculated for a document, their titles and hop tables.
#include "netdoc/DocPathRoutes.h"

#include "benchbase/PathletManager.h"
#include "corelib/DeviceType.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "pathpanel/PathEntity.h"

#include <cctype>

namespace netdoc {

namespace {

constexpr const char* kIn = "[In]";
constexpr const char* kOut = "[Out]";

// An interface without an address is named alone.
std::string TextOf(const std::optional<TopoInterface>& iface) {
    // The empty text tells the callers to try their next source for the name.
    if (!iface || !iface->isValid())
        return {};
    return iface->ip.isNull() ? iface->name : InterfaceText(iface->name, iface->ip.textFormByMaskLen());
}

std::optional<TopoInterface> OwnerOf(const GlobalDevstock& topo, const IpAddress& ip) {
    // A hop that delivers directly has no gateway, so there is no owner to look up.
    if (ip.isNull())
        return std::nullopt;
    return topo.FindInterfaceByIp(ip);
}

// The interface the hop is entered by, as the previous hop reaches it: the
// interface owning the previous hop's gateway, else that address; for a
// connected delivery the hop's interface on the link from the previous
// device, else the interface the path engine entered it by.
std::string IncomingText(const GlobalDevstock& topo, const RoutingHop& hop, const RoutingHop& previous) {
    std::string text = TextOf(OwnerOf(topo, previous.nextHopIp));
    // A gateway that no known interface owns is still shown, as its bare address.
    if (text.empty() && !previous.nextHopIp.isNull())
        text = previous.nextHopIp.textForm();
    if (!text.empty())
        return text;
    // Reached when the previous hop has no gateway. A link may be stored either way round: for R1
    // e0 to R2 e1, with R1 previous and R2 the hop, interface2 (e1) is the entry; stored as R2 to
    // R1 it is interface1.
    for (const LinkEntry& link : topo.GetLinks()) {
        const bool forward = StlHelper::iequals(link.device1, previous.deviceName) &&
                             StlHelper::iequals(link.device2, hop.deviceName);
        const bool backward = StlHelper::iequals(link.device2, previous.deviceName) &&
                              StlHelper::iequals(link.device1, hop.deviceName);
        if (!forward && !backward)
            continue;
        // A link whose interface gives no text does not end the search, as another link between
        // the same two devices may do better.
        text = TextOf(topo.FindInterface(hop.deviceName, forward ? link.interface2 : link.interface1));
        if (!text.empty())
            return text;
    }
    if (!hop.inInterface.empty())
        text = TextOf(topo.FindInterface(hop.deviceName, hop.inInterface));
    // The engine's plain name is the last resort, and it may itself be empty.
    return text.empty() ? hop.inInterface : text;
}

std::string OutgoingText(const GlobalDevstock& topo, const RoutingHop& hop) {
    const std::string text = TextOf(topo.FindInterface(hop.deviceName, hop.outInterface));
    // An interface the workspace does not know is shown by the name the hop carries.
    return text.empty() ? hop.outInterface : text;
}

// The protocol of the route the hop used, when the interface it names is one
// the workspace knows: the out interface, or for the incoming side the one
// owning the hop's gateway.
std::string ProtocolText(const GlobalDevstock& topo, const RoutingHop& hop, bool outgoing) {
    // For an incoming row the caller passes the previous hop, since its route is the one that led
    // here. The interface is looked up just to decide whether a protocol is shown; the text comes
    // from the route line.
    const std::optional<TopoInterface> iface =
        outgoing ? topo.FindInterface(hop.deviceName, hop.outInterface) : OwnerOf(topo, hop.nextHopIp);
    if (!iface || !iface->isValid())
        return {};
    return RouteProtocol(hop.routeText);
}

} // namespace

std::string RoutingPathTitle(const VerifiedRoute& route) {
    return "Path[" + route.path.getSrcIp().textForm() + "-" + route.path.getDestIp().textForm() + "]" +
           (route.forward ? "(Forward)" : "(Backward)");
}

// Works a path out once and keeps it under its GUID. Later calls return the kept result without
// asking the engine, even if the path's ends or the engine have changed since.
const VerifiedPaths::Kept& VerifiedPaths::Calculate(const PathletEntity& entity, const PathEngine& engine) {
    const std::string key = entity.GetGuid().ToString(0);
    if (const auto kept = m_kept.find(key); kept != m_kept.end())
        return kept->second;
    // The entry is made before the ends are checked, so a path with unusable addresses is
    // remembered as having no routes.
    Kept& kept = m_kept[key];
    const std::optional<IpAddress> src = IpAddress::parse(entity.getSource().address);
    const std::optional<IpAddress> dest = IpAddress::parse(entity.getDest().address);
    if (!src || !dest || src->isNull() || dest->isNull())
        return kept;
    // Routes get one entry for each branch, drawn one for the whole discovery: three branches
    // forward add three routes but a single drawn path. The move comes last because the branches
    // are read from found before it.
    const auto add = [&](const IpAddress& from, const IpAddress& to, bool forward) {
        PathEntity found = PathEntity::Discover(engine, from, to, PathOptions::FromSettings());
        found.SetName(entity.GetName());
        for (const PathEntity::Branch& branch : found.GetBranches())
            kept.routes.push_back({branch.path, forward});
        if (!found.GetBranches().empty())
            kept.drawn.push_back(std::move(found));
    };
    // A direction of 2 runs from destination to source alone, kBothWays runs both, and any other
    // value runs forward alone. Forward routes are therefore listed first when both exist.
    const int direction = entity.getPathDirection();
    if (direction != 2)
        add(*src, *dest, true);
    if (direction == 2 || direction == PathletEntity::kBothWays)
        add(*dest, *src, false);
    return kept;
}

const std::vector<VerifiedRoute>& VerifiedPaths::Of(const PathletEntity& entity, const PathEngine& engine) {
    return Calculate(entity, engine).routes;
}

const std::vector<PathEntity>& VerifiedPaths::Drawn(const PathletEntity& entity, const PathEngine& engine) {
    return Calculate(entity, engine).drawn;
}

// Names are compared exactly and the first match wins. The caller must not delete the returned
// path.
PathletEntity* FindSavedPath(PathletManager* manager, const std::string& name) {
    if (!manager)
        return nullptr;
    for (const auto& path : manager->GetAll())
        if (path->GetName() == name)
            return path.get();
    return nullptr;
}

// Adds one entry for each device on the path and returns the number of hops plus their rows. For
// R1 to R2 with the destination on R2, R1 counts itself and an out row, R2 itself and an in row,
// which makes 4.
int BuildHopTable(const GlobalDevstock& topo, const RoutingPath& path, docpanel::HopTable& out) {
    std::vector<RoutingHop> hops;
    // LAN segments are taken out first, so that the hop before each one is a real device: R1,
    // segment, R2 becomes R1, R2.
    for (const RoutingHop& hop : path.hops())
        if (topo.GetDeviceMainType(hop.deviceName) != DeviceType::lan_segment)
            hops.push_back(hop);
    const TopoDevice destination = topo.FindDeviceByIp(path.getDestIp());
    int count = 0;
    for (size_t i = 0; i < hops.size(); ++i) {
        const RoutingHop& hop = hops[i];
        docpanel::HopEntry entry{hop.deviceName, {}};
        if (i > 0) {
            const RoutingHop& previous = hops[i - 1];
            entry.rows.push_back(
                {kIn, IncomingText(topo, hop, previous), ProtocolText(topo, previous, false)});
            ++count;
        }
        // The destination device gets no out row. If no device owns the destination address, no
        // hop counts as the destination and the last one gets an out row too.
        const bool atDestination = destination.isValid() && destination.name == hop.deviceName;
        if (!atDestination) {
            entry.rows.push_back({kOut, OutgoingText(topo, hop), ProtocolText(topo, hop, true)});
            ++count;
        }
        ++count;
        out.push_back(std::move(entry));
    }
    return count;
}

std::string InterfaceText(const std::string& name, const std::string& addressByMaskLen) {
    return name + "(" + addressByMaskLen + ")";
}

std::string RouteProtocol(const std::string& routeText) {
    // The code is what the route's line prints before its prefix.
    std::vector<std::string> code;
    for (const std::string& word : StlHelper::split(routeText, ' ', false)) {
        // The cast is needed because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(word[0])))
            break;
        code.push_back(word);
    }
    if (code.empty())
        return {};
    // Letter case matters here, as the lower-case "i" is a code of its own.
    static const std::map<std::string, std::string> kNames = {
        {"C", "Connected"}, {"L", "Local"}, {"S", "Static"}, {"O", "OSPF"}, {"D", "EIGRP"},
        {"B", "BGP"},       {"R", "RIP"},   {"i", "IS-IS"},  {"E", "EGP"},  {"M", "Mobile"}};
    std::string first = code.front();
    if (first.size() > 1 && first.back() == '*')
        first.pop_back(); // a candidate default
    const auto named = kNames.find(first);
    // An unknown code is shown as printed, its star included, because the stripped copy serves
    // only for the lookup.
    std::string text = named != kNames.end() ? named->second : code.front();
    for (size_t i = 1; i < code.size(); ++i)
        text += " " + code[i];
    return text;
}

} // namespace netdoc
