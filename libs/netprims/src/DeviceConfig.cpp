// Reads the host name, interfaces, static routes and VLANs out of the
// configuration of any of the platforms, in one pass over its lines. Lines
// the workspace has no use for are passed over; broken lines are reported.
#include "netprims/DeviceConfig.h"

#include "ConfigParts.h"
#include "TextLines.h"

#include <algorithm>
#include <set>

using namespace textlines;
using configparts::Words;

namespace DeviceConfigParser {

namespace {

bool StartsWithDigit(std::string_view w) {
    return !w.empty() && w[0] >= '0' && w[0] <= '9';
}

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::size_t IndentOf(std::string_view raw) {
    std::size_t n = 0;
    while (n < raw.size() && (raw[n] == ' ' || raw[n] == '\t'))
        ++n;
    return n;
}

// How a banner begun on this line ends: the text that closes it, "EOF" on a
// line of its own (EOS: "banner login" with the text below), or nothing when
// the banner is this one line. An ASA writes every banner line as its own
// "banner motd TEXT", and text that begins with a letter is never a delimiter.
struct BannerClose {
    std::string text;
    bool ownLine = false;
};

BannerClose BannerEnd(std::string_view line, DeviceOs os) {
    const auto w = words(line);
    if (w.size() < 3)
        return os == DeviceOs::Eos || os == DeviceOs::Unknown ? BannerClose{"EOF", true} : BannerClose{};
    if (os == DeviceOs::Asa)
        return {};
    const std::string_view opening = line.substr(static_cast<size_t>(w[2].data() - line.data()));
    if (!startsWith(opening, "^C") && IsAlnum(opening[0]))
        return {};
    const std::string delimiter = startsWith(opening, "^C") ? "^C" : std::string(1, opening[0]);
    if (opening.substr(delimiter.size()).find(delimiter) != std::string_view::npos)
        return {};
    return {delimiter, false};
}

// "switchport trunk allowed vlan [add|remove|except|all|none] LIST" on the
// list the interface has so far; the list grows in place, so a configuration
// of many "add" lines costs no more than its length.
void TrunkVlans(std::string& now, const Words& w) {
    if (w.size() >= 6 && w[4] == "add") {
        if (!now.empty())
            now += ',';
        now.append(w[5]);
        return;
    }
    if (w.size() >= 6 && w[4] == "remove") {
        std::set<std::string_view> drop;
        for (std::size_t start = 0; start <= w[5].size();) {
            const std::size_t comma = std::min(w[5].find(',', start), w[5].size());
            drop.insert(w[5].substr(start, comma - start));
            start = comma + 1;
        }
        std::string out;
        for (std::size_t start = 0; start <= now.size();) {
            const std::size_t comma = std::min(now.find(',', start), now.size());
            const std::string_view item = std::string_view(now).substr(start, comma - start);
            if (!item.empty() && !drop.count(item)) {
                if (!out.empty())
                    out += ',';
                out.append(item);
            }
            start = comma + 1;
        }
        now = std::move(out);
        return;
    }
    if (w.size() >= 6 && w[4] == "except") {
        now = "except " + std::string(w[5]);
        return;
    }
    now = std::string(w[4]);
}

// "10", "20,30-32": the VLAN numbers of a "vlan" line; false when an item is
// no VLAN number or a range runs backwards.
bool VlanIds(std::string_view list, std::vector<int>& out) {
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        const int from = toInt(item.substr(0, dash), -1);
        const int to = dash == std::string_view::npos ? from : toInt(item.substr(dash + 1), -1);
        if (from < 1 || to > 4094 || to < from)
            return false;
        for (int id = from; id <= to; ++id)
            out.push_back(id);
        start = comma + 1;
    }
    return true;
}

// The reader's place in the configuration: which block the indented lines
// that follow belong to, and what it has gathered so far.
class Reader {
public:
    ParseResult<DeviceConfig> Run(std::string_view text);

private:
    enum class Block { None, Interface, VrfContext, RouterStatic, Vlan };

    void TopLine(const Words& w, std::string_view line);
    void InterfaceLine(std::size_t indent, const Words& w, std::string_view line);
    void InterfaceAddress(const Words& w);
    void RouterStaticLine(std::size_t indent, const Words& w);
    void VlanHeader(const Words& w, std::string_view line);
    void AsaName(const Words& w);
    void Leave();
    void Add(configparts::RouteLine route);
    void Problem(std::string reason) {
        m_r.issues.push_back({m_lineNo, std::string(m_raw), std::move(reason)});
    }
    VlanEntry& Vlan(int id);
    ConfigInterface& Current() { return m_cfg.interfaces.back(); }

    ParseResult<DeviceConfig> m_r;
    DeviceConfig m_cfg;
    configparts::OsClues m_os;
    int m_lineNo = 0;
    std::string_view m_raw;
    Block m_block = Block::None;
    // The open interface: the indent of its own commands (deeper lines belong
    // to sub-modes such as "hsrp 10"), and what says it is a switch port.
    std::size_t m_ifIndent = 0;
    bool m_switchport = false, m_routed = false;
    // "vrf context V" (NX-OS) or "router static" / " vrf V" (IOS-XR).
    std::string m_vrf;
    std::size_t m_xrVrfIndent = 0, m_xrFamilyIndent = 0;
    bool m_xrInVrf = false, m_xrIpv4 = false;
    std::vector<int> m_vlanIds;   // of the open "vlan" block
    std::vector<int> m_vlanIndex; // VLAN number to its entry, so later blocks merge
};

ParseResult<DeviceConfig> Reader::Run(std::string_view text) {
    BannerClose banner;
    for (std::string_view raw : splitLines(text)) {
        ++m_lineNo;
        m_raw = raw;
        if (!banner.text.empty()) {
            // A banner's lines are text for people, whatever they begin with.
            const bool closes =
                banner.ownLine ? trim(raw) == banner.text : raw.find(banner.text) != std::string_view::npos;
            if (closes)
                banner = {};
            continue;
        }
        m_os.See(raw);
        const std::size_t indent = IndentOf(raw);
        const std::string_view line = trim(raw);
        if (line.empty())
            continue;
        if (line[0] == '!') {
            // Only a mark in the first column closes a block: IOS-XR closes
            // its nested blocks with indented ones.
            if (indent == 0)
                Leave();
            continue;
        }
        const Words w = words(line);
        if (indent == 0) {
            Leave();
            if (w[0] == "banner")
                banner = BannerEnd(line, m_os.Verdict());
            else
                TopLine(w, line);
            continue;
        }
        switch (m_block) {
        case Block::Interface:
            InterfaceLine(indent, w, line);
            break;
        case Block::VrfContext:
            if (w.size() >= 2 && w[0] == "ip" && w[1] == "route")
                Add(configparts::IpRouteLine(w, m_vrf));
            break;
        case Block::RouterStatic:
            RouterStaticLine(indent, w);
            break;
        case Block::Vlan:
            if (w[0] == "name" && w.size() >= 2 && m_vlanIds.size() == 1)
                Vlan(m_vlanIds[0]).name = std::string(trim(line.substr(4)));
            break;
        case Block::None:
            break; // a sub-command of a section the workspace does not read
        }
    }
    Leave();
    std::stable_sort(m_cfg.vlans.begin(), m_cfg.vlans.end(),
                     [](const VlanEntry& a, const VlanEntry& b) { return a.id < b.id; });
    m_cfg.os = m_os.Verdict();
    m_r.entries.push_back(std::move(m_cfg));
    return std::move(m_r);
}

void Reader::TopLine(const Words& w, std::string_view line) {
    if ((w[0] == "hostname" || w[0] == "switchname") && w.size() == 2) {
        m_cfg.hostname = std::string(w[1]);
    } else if (w[0] == "interface" && w.size() >= 2 && w[1] != "preconfigure") {
        // (An IOS-XR "interface preconfigure" is for a card not yet fitted.)
        m_cfg.interfaces.push_back(ConfigInterface{});
        Current().name = std::string(w[1]);
        m_block = Block::Interface;
        m_ifIndent = 0;
        m_switchport = m_routed = false;
    } else if (w[0] == "ip" && w.size() >= 2 && w[1] == "route") {
        Add(configparts::IpRouteLine(w, {}));
    } else if (w[0] == "ip" && w.size() == 3 && w[1] == "default-gateway") {
        if (auto gw = IpAddress::parse(w[2]))
            m_cfg.defaultGateway = *gw;
        else
            Problem("bad default gateway");
    } else if (w[0] == "vrf" && w.size() == 3 && w[1] == "context") {
        m_block = Block::VrfContext;
        m_vrf = std::string(w[2]);
    } else if (w[0] == "router" && w.size() == 2 && w[1] == "static") {
        m_block = Block::RouterStatic;
        m_vrf.clear();
        m_xrInVrf = m_xrIpv4 = false;
    } else if (w[0] == "vlan") {
        VlanHeader(w, line);
    } else if (w[0] == "route") {
        Add(configparts::AsaRouteLine(w, m_cfg.names));
    } else if (w[0] == "name" && w.size() >= 3) {
        AsaName(w);
    }
}

void Reader::InterfaceLine(std::size_t indent, const Words& w, std::string_view line) {
    if (m_ifIndent == 0)
        m_ifIndent = indent;
    if (indent > m_ifIndent)
        return; // a sub-mode's line ("hsrp 10" / "    ip 10.1.1.254")
    ConfigInterface& cur = Current();
    if (w[0] == "description") {
        cur.description = std::string(trim(line.substr(11)));
    } else if (w[0] == "shutdown") {
        cur.shutdown = true;
    } else if (w[0] == "no" && w.size() == 2 && w[1] == "shutdown") {
        cur.shutdown = false;
    } else if ((w[0] == "ip" || w[0] == "ipv4") && w.size() >= 3 && w[1] == "address") {
        InterfaceAddress(w);
    } else if (w[0] == "nameif" && w.size() == 2) {
        cur.nameif = std::string(w[1]);
    } else if (w[0] == "vrf" && w.size() == 2) {
        cur.vrf = std::string(w[1]); // IOS-XR, EOS
    } else if (w[0] == "vrf" && w.size() == 3 && (w[1] == "member" || w[1] == "forwarding")) {
        cur.vrf = std::string(w[2]); // NX-OS, IOS-XE
    } else if (w[0] == "ip" && w.size() == 4 && w[1] == "vrf" && w[2] == "forwarding") {
        cur.vrf = std::string(w[3]); // IOS
    } else if (w[0] == "mac-address" && w.size() >= 2) {
        // (an ASA adds "standby MAC" for its failover peer)
        if (auto mac = MacAddress::parse(w[1]))
            cur.mac = *mac;
        else
            Problem("bad MAC address");
    } else if (w[0] == "no" && w.size() == 2 && w[1] == "switchport") {
        m_routed = true;
    } else if (w[0] == "switchport" && w.size() == 1) {
        m_switchport = true; // NX-OS: a layer-2 port, access unless a mode says otherwise
    } else if (w[0] == "switchport" && w.size() >= 3 && w[1] == "mode") {
        cur.switchportMode = std::string(w[2]);
    } else if (w[0] == "switchport" && w.size() >= 4 && w[1] == "access" && w[2] == "vlan") {
        const int vlan = toInt(w[3], -1);
        if (vlan >= 1 && vlan <= 4094)
            cur.accessVlan = vlan;
        else
            Problem("bad access VLAN");
    } else if (w[0] == "switchport" && w.size() >= 5 && w[1] == "trunk" && w[2] == "allowed" &&
               w[3] == "vlan") {
        TrunkVlans(cur.trunkVlans, w);
    } else if (w[0] == "duplex" && w.size() == 2) {
        cur.duplex = std::string(w[1]);
    } else if (w[0] == "bandwidth" && w.size() == 2) {
        cur.bandwidthKbps = toInt(w[1]);
    } else if (w[0] == "channel-group" && w.size() >= 2) {
        const int group = toInt(w[1], -1);
        if (group >= 1 && group <= 4096)
            cur.channelGroup = group;
        else
            Problem("bad channel group");
    }
}

// "ip address 10.1.1.1 255.255.255.0", "ip address 10.1.1.1/24" (NX-OS, EOS),
// "ipv4 address ..." (IOS-XR); any may end in "secondary", an ASA's in
// "standby ADDRESS". "ip address dhcp" and the like carry no address.
void Reader::InterfaceAddress(const Words& w) {
    if (!StartsWithDigit(w[2]))
        return;
    const bool withLength = w[2].find('/') != std::string_view::npos;
    if (!withLength && w.size() < 4)
        return;
    const auto loc = withLength ? configparts::LocationOf(w[2]) : configparts::LocationOf(w[2], w[3]);
    if (!loc) {
        Problem("bad interface address");
        return;
    }
    if (std::find(w.begin() + 3, w.end(), "secondary") != w.end())
        Current().secondaryIps.push_back(*loc);
    else
        Current().ip = *loc;
}

// IOS-XR: " address-family ipv4 unicast" and " vrf V" /
// "  address-family ipv4 unicast", each closed by a line no deeper than it.
void Reader::RouterStaticLine(std::size_t indent, const Words& w) {
    if (m_xrInVrf && indent <= m_xrVrfIndent) {
        m_xrInVrf = false;
        m_xrIpv4 = false;
        m_vrf.clear();
    }
    if (m_xrIpv4 && indent <= m_xrFamilyIndent)
        m_xrIpv4 = false;
    if (w[0] == "vrf" && w.size() == 2) {
        m_xrInVrf = true;
        m_xrVrfIndent = indent;
        m_vrf = std::string(w[1]);
    } else if (w[0] == "address-family") {
        m_xrIpv4 = w.size() >= 3 && w[1] == "ipv4" && w[2] == "unicast";
        m_xrFamilyIndent = indent;
    } else if (m_xrIpv4) {
        Add(configparts::XrStaticRouteLine(w, m_vrf));
    }
}

// "vlan 10", "vlan 20,30-32"; "vlan internal allocation policy", "vlan
// database", "vlan configuration 10" define no VLAN.
void Reader::VlanHeader(const Words& w, std::string_view line) {
    m_vlanIds.clear();
    if (w.size() < 2 || !StartsWithDigit(w[1]))
        return;
    if (!VlanIds(w[1], m_vlanIds)) {
        m_vlanIds.clear();
        Problem("bad VLAN list");
        return;
    }
    for (int id : m_vlanIds)
        Vlan(id);
    if (w.size() >= 4 && w[2] == "name" && m_vlanIds.size() == 1) {
        const std::size_t at = static_cast<std::size_t>(w[3].data() - line.data());
        Vlan(m_vlanIds[0]).name = std::string(line.substr(at));
    }
    m_block = Block::Vlan;
}

// "name 10.2.0.0 branch-net [description ...]": names of IPv6 addresses are
// of no use to the IPv4 tables and are passed over.
void Reader::AsaName(const Words& w) {
    if (const auto ip = IpAddress::parse(w[1]))
        m_cfg.names[std::string(w[2])] = *ip;
    else if (w[1].find(':') == std::string_view::npos)
        Problem("bad named address");
}

void Reader::Leave() {
    if (m_block == Block::Interface) {
        // NX-OS and EOS leave the default "switchport mode access" unwritten.
        ConfigInterface& cur = Current();
        if (m_routed)
            cur.switchportMode.clear();
        else if (cur.switchportMode.empty() && (m_switchport || cur.accessVlan > 0))
            cur.switchportMode = "access";
    }
    m_block = Block::None;
    m_vrf.clear();
}

void Reader::Add(configparts::RouteLine route) {
    if (route.route)
        m_cfg.staticRoutes.push_back(std::move(*route.route));
    else if (!route.problem.empty())
        Problem(std::move(route.problem));
}

VlanEntry& Reader::Vlan(int id) {
    if (m_vlanIndex.empty())
        m_vlanIndex.assign(4095, -1);
    int& at = m_vlanIndex[static_cast<std::size_t>(id)];
    if (at < 0) {
        at = static_cast<int>(m_cfg.vlans.size());
        m_cfg.vlans.push_back(VlanEntry{});
        m_cfg.vlans.back().id = id;
    }
    return m_cfg.vlans[static_cast<std::size_t>(at)];
}

} // namespace

ParseResult<DeviceConfig> parse(std::string_view text) {
    return Reader().Run(text);
}

} // namespace DeviceConfigParser
