// A configuration read line by line into its interface blocks, routing
// sections and SNMP location and contact.
#include "chartroom/ConfigBlocks.h"

#include "corelib/StrFormat.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace chartroom {
namespace {

// Parse stores and FindInterface looks up by this same key, so a change here must serve both. The
// upper case makes the lookup ignore case.
std::string KeyOf(std::string_view name) {
    return StlHelper::toUpper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(name));
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The rest of the line after its first n words, trimmed.
std::string RestAfter(std::string_view line, size_t n) {
    // Works on the raw line because joining its words again would lose the inner spacing. For
    // "snmp-server location Main  St" and n = 2, pos stops after "location" and the result is
    // "Main  St". A line with nothing after its n words gives an empty string.
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = pos == std::string_view::npos ? line.size() : line.find_first_of(" \t", pos);
        if (pos == std::string_view::npos)
            return {};
    }
    const size_t first = line.find_first_not_of(" \t", pos);
    if (first == std::string_view::npos)
        return {};
    const size_t last = line.find_last_not_of(" \t");
    return std::string(line.substr(first, last - first + 1));
}

// Both OSPF spellings become "ospf", so interface lines and router sections name the protocol
// alike.
std::string ProtocolWord(const std::string& word) {
    const std::string w = StlHelper::toLower(word);
    return w == "ospfv3" ? "ospf" : w;
}

void AddOnce(std::vector<ConfigProtocol>& list, ConfigProtocol protocol) {
    if (std::find(list.begin(), list.end(), protocol) == list.end())
        list.push_back(std::move(protocol));
}

// The lines of an interface block that this reading keeps. w holds the
// line's words, lw the same in lower case.
void ReadInterfaceLine(ConfigInterface& iface, const std::vector<std::string>& w,
                       const std::vector<std::string>& lw) {
    // The first matching branch takes the line. Each one tests the word count before it indexes w,
    // but lw[0] relies on the caller having skipped blank lines.
    const bool ip = lw[0] == "ip";
    if (ip && w.size() >= 4 && lw[1] == "access-group") {
        (lw[3] == "out" ? iface.outAcl : iface.inAcl) = w[2];
    } else if (ip && w.size() >= 3 && lw[1] == "pim") {
        if (lw[2] == "sparse-mode" || lw[2] == "dense-mode" || lw[2] == "sparse-dense-mode")
            iface.pimMode = lw[2];
    } else if (ip && w.size() >= 4 && lw[1] == "vrf" && lw[2] == "forwarding") {
        iface.vrf = w[3];
    } else if (lw[0] == "vrf" && w.size() >= 3 && (lw[1] == "forwarding" || lw[1] == "member")) {
        iface.vrf = w[2];
    } else if (lw[0] == "speed" && w.size() >= 2) {
        iface.speed = w[1];
    } else if (ip && w.size() >= 4 && lw[1] == "address" && iface.ip.isNull()) {
        const auto address = IpAddress::parse(w[2]);
        const auto mask = IpAddress::parse(w[3]);
        const int length = mask ? IpAddress::maskLength(*mask) : -1;
        if (address && length >= 0)
            iface.ip = IpLocation(*address, length);
    } else if ((ip || lw[0] == "ipv6") && w.size() >= 5 && lw[1] == "ospf" && lw[3] == "area") {
        // "ip ospf 1 area 0" runs the protocol; "ip ospf cost 2" does not.
        AddOnce(iface.protocols, {"ospf", w[2]});
    } else if ((ip || lw[0] == "ipv6") && w.size() >= 3 && lw[1] == "router") {
        AddOnce(iface.protocols, {ProtocolWord(w[2]), {}});
    }
}

ConfigNetwork NetworkOf(const ConfigRouter& router, const IpAddress& address,
                        const std::vector<std::string>& w) {
    ConfigNetwork net{address.toUint(), ~IpAddress::classMask(address).toUint()};
    const auto given = w.size() >= 3 ? IpAddress::parse(w[2]) : std::nullopt;
    if (given && router.protocol.protocol != "rip") {
        const std::uint32_t bits = given->toUint();
        net.wildcard = (bits & 0x80000000u) ? ~bits : bits;
    }
    return net;
}

} // namespace

bool ConfigNetwork::Covers(const IpAddress& ip) const {
    return !ip.isNull() && (ip.toUint() & ~wildcard) == (address & ~wildcard);
}

// In BGP a network line names a prefix to announce, not the interfaces the protocol runs on, so
// RoutersCovering must pass such sections over.
bool ConfigRouter::RunsOnNetworks() const {
    return protocol.protocol != "bgp" && protocol.protocol != "isis";
}

ConfigBlocks ConfigBlocks::Parse(std::string_view config) {
    ConfigBlocks blocks;
    // These point into vectors that grow while parsing. Each line at the start of a row clears
    // both before anything is pushed, so neither is used after its vector has moved its elements.
    ConfigInterface* iface = nullptr;
    ConfigRouter* router = nullptr;
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        if (end == std::string_view::npos)
            end = config.size();
        std::string_view line = config.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        std::vector<std::string> lw;
        for (const std::string& word : w)
            lw.push_back(StlHelper::toLower(word));
        if (!std::isspace(static_cast<unsigned char>(line.front()))) {
            // A line at the start ends the block before it ("!" included).
            iface = nullptr;
            router = nullptr;
            if (lw[0] == "interface" && w.size() >= 2) {
                // The map holds an index rather than a pointer, as the vector may move. An
                // interface that appears twice keeps its first entry, and the later block adds to
                // it.
                const auto [it, added] =
                    blocks.m_interfaceIndex.emplace(KeyOf(w[1]), blocks.m_interfaces.size());
                if (added)
                    blocks.m_interfaces.push_back({w[1]});
                iface = &blocks.m_interfaces[it->second];
            } else if (lw[0] == "router" && w.size() >= 2) {
                // Each router line makes its own entry, even for a protocol seen before. "router
                // ospf 1" stores "ospf" and "1"; "router rip" leaves the second part empty.
                blocks.m_routers.push_back({{ProtocolWord(w[1]), w.size() >= 3 ? w[2] : std::string()}, {}});
                router = &blocks.m_routers.back();
            } else if (lw[0] == "version" && w.size() >= 2 && blocks.m_version.empty()) {
                blocks.m_version = RestAfter(line, 1);
            } else if (lw[0] == "snmp-server" && w.size() >= 3) {
                if (lw[1] == "location")
                    blocks.m_location = RestAfter(line, 2);
                else if (lw[1] == "contact")
                    blocks.m_contact = RestAfter(line, 2);
            }
            continue;
        }
        // Any depth of indentation counts as inside the block, so network lines nested in a router
        // section are read too. Under other headings both pointers are null and the line is
        // dropped.
        if (iface) {
            ReadInterfaceLine(*iface, w, lw);
        } else if (router && lw[0] == "network" && w.size() >= 2) {
            if (const auto address = IpAddress::parse(w[1]))
                router->networks.push_back(NetworkOf(*router, *address, w));
        }
    }
    return blocks;
}

// The pointer leads into this object's own vector, so it must not outlive the object. Null means
// the configuration has no such interface.
const ConfigInterface* ConfigBlocks::FindInterface(std::string_view name) const {
    const auto it = m_interfaceIndex.find(KeyOf(name));
    return it == m_interfaceIndex.end() ? nullptr : &m_interfaces[it->second];
}

// Sections come in configuration order, each once however many of its networks cover the address.
// The pointers lead into m_routers.
std::vector<const ConfigRouter*> ConfigBlocks::RoutersCovering(const IpAddress& ip) const {
    std::vector<const ConfigRouter*> covering;
    for (const ConfigRouter& router : m_routers)
        if (router.RunsOnNetworks() && std::any_of(router.networks.begin(), router.networks.end(),
                                                   [&](const ConfigNetwork& net) { return net.Covers(ip); }))
            covering.push_back(&router);
    return covering;
}

// Takes the word as it is written in a configuration, so "ospfv3" is listed although ProtocolWord
// folds it into "ospf".
bool ConfigBlocks::IsRoutingProtocol(std::string_view word) {
    static const char* const kProtocols[] = {"ospf", "ospfv3", "bgp", "eigrp", "rip", "isis"};
    return std::find(std::begin(kProtocols), std::end(kProtocols), StlHelper::toLower(std::string(word))) !=
           std::end(kProtocols);
}

// Copies the first section whose heading begins with head, line ends included, and returns an
// empty string when there is none.
std::string ConfigBlocks::Section(std::string_view config, std::string_view head) {
    std::string section;
    bool inside = false;
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        end = end == std::string_view::npos ? config.size() : end + 1;
        const std::string_view line = config.substr(start, end - start);
        start = end;
        // A blank line starts with its own line end, which counts as space, so it does not close
        // the section.
        const bool topLevel = !line.empty() && !std::isspace(static_cast<unsigned char>(line.front()));
        if (topLevel) {
            // The next line at the start of a row ends the search, even if it begins with head as
            // well.
            if (inside)
                break;
            inside = StlHelper::istartsWith(line, head);
        }
        if (inside)
            section.append(line);
    }
    return section;
}

} // namespace chartroom
