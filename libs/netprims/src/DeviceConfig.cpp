// Reads the host name, interfaces and static routes out of a configuration.
// Lines the workspace has no use for are passed over; broken interface and
// route lines are reported.
#include "netprims/DeviceConfig.h"

#include "TextLines.h"

#include <algorithm>
#include <set>

using namespace textlines;

namespace DeviceConfigParser {

namespace {

// The text that ends a banner begun on this line ("banner motd ^C" or
// "banner login #"), or empty when the banner ends on the same line.
std::string BannerEnd(std::string_view line) {
    const auto w = words(line);
    if (w.size() < 3)
        return {};
    const std::string_view opening = line.substr(static_cast<size_t>(w[2].data() - line.data()));
    const std::string delimiter = startsWith(opening, "^C") ? "^C" : std::string(1, opening[0]);
    return opening.substr(delimiter.size()).find(delimiter) == std::string_view::npos ? delimiter
                                                                                      : std::string();
}

// "switchport trunk allowed vlan [add|remove|except|all|none] LIST" on the
// list the interface has so far; the list grows in place, so a configuration
// of many "add" lines costs no more than its length.
void TrunkVlans(std::string& now, const std::vector<std::string_view>& w) {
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

} // namespace

ParseResult<DeviceConfig> parse(std::string_view text) {
    ParseResult<DeviceConfig> r;
    DeviceConfig cfg;
    ConfigInterface* cur = nullptr;
    int lineNo = 0;
    std::string bannerEnd; // inside a banner until this text comes
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
        if (!bannerEnd.empty()) {
            // A banner's lines are text for people, whatever they begin with.
            if (raw.find(bannerEnd) != std::string_view::npos)
                bannerEnd.clear();
            continue;
        }
        const bool indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        std::string_view line = trim(raw);
        if (line.empty() || line[0] == '!') {
            if (!line.empty()) {
                cur = nullptr;
            }
            continue;
        }
        auto w = words(line);
        if (!indented) {
            cur = nullptr;
            if (w[0] == "banner") {
                bannerEnd = BannerEnd(line);
            } else if (w[0] == "hostname" && w.size() == 2) {
                cfg.hostname = std::string(w[1]);
            } else if (w[0] == "interface" && w.size() >= 2) {
                cfg.interfaces.push_back(ConfigInterface{});
                cur = &cfg.interfaces.back();
                cur->name = std::string(w[1]);
            } else if (w[0] == "ip" && w.size() >= 2 && w[1] == "route") {
                // ip route PREFIX MASK (NEXTHOP | INTERFACE [NEXTHOP]) [distance]
                StaticRoute sr;
                auto net = w.size() >= 5 ? IpLocation::parse(std::string(w[2]) + " " + std::string(w[3]))
                                         : std::nullopt;
                if (!net) {
                    r.issues.push_back({lineNo, std::string(raw), "bad static route"});
                    continue;
                }
                sr.prefix = NetAddress(*net);
                if (auto nh = IpAddress::parse(w[4])) {
                    sr.nextHop = *nh;
                } else {
                    sr.outInterface = std::string(w[4]);
                    if (w.size() >= 6) {
                        if (auto nh2 = IpAddress::parse(w[5])) {
                            sr.nextHop = *nh2;
                        }
                    }
                }
                cfg.staticRoutes.push_back(sr);
            } else if (w[0] == "ip" && w.size() == 3 && w[1] == "default-gateway") {
                if (auto gw = IpAddress::parse(w[2])) {
                    cfg.defaultGateway = *gw;
                } else {
                    r.issues.push_back({lineNo, std::string(raw), "bad default gateway"});
                }
            }
            continue;
        }
        if (!cur) {
            continue; // a sub-command of a section the workspace does not read
        }
        if (w[0] == "description") {
            cur->description = std::string(trim(line.substr(11)));
        } else if (w[0] == "shutdown") {
            cur->shutdown = true;
        } else if (w[0] == "ip" && w.size() >= 3 && w[1] == "address" &&
                   (w.size() >= 4 || w[2].find('/') != std::string_view::npos)) {
            // "ip address 10.1.1.1 255.255.255.0", or "ip address 10.1.1.1/24"
            // as NX-OS writes it (either may end in "secondary").
            const bool withLength = w[2].find('/') != std::string_view::npos;
            auto loc = withLength ? IpLocation::parse(w[2])
                                  : IpLocation::parse(std::string(w[2]) + " " + std::string(w[3]));
            if (!loc) {
                r.issues.push_back({lineNo, std::string(raw), "bad interface address"});
                continue;
            }
            if (w.back() == "secondary") {
                cur->secondaryIps.push_back(*loc);
            } else {
                cur->ip = *loc;
            }
        } else if (w[0] == "mac-address" && w.size() == 2) {
            if (auto mac = MacAddress::parse(w[1])) {
                cur->mac = *mac;
            } else {
                r.issues.push_back({lineNo, std::string(raw), "bad MAC address"});
            }
        } else if (w[0] == "switchport" && w.size() >= 3 && w[1] == "mode") {
            cur->switchportMode = std::string(w[2]);
        } else if (w[0] == "switchport" && w.size() >= 4 && w[1] == "access" && w[2] == "vlan") {
            const int vlan = toInt(w[3], -1);
            if (vlan >= 1 && vlan <= 4094)
                cur->accessVlan = vlan;
            else
                r.issues.push_back({lineNo, std::string(raw), "bad access VLAN"});
        } else if (w[0] == "switchport" && w.size() >= 5 && w[1] == "trunk" && w[2] == "allowed" &&
                   w[3] == "vlan") {
            TrunkVlans(cur->trunkVlans, w);
        } else if (w[0] == "duplex" && w.size() == 2) {
            cur->duplex = std::string(w[1]);
        } else if (w[0] == "bandwidth" && w.size() == 2) {
            cur->bandwidthKbps = toInt(w[1]);
        } else if (w[0] == "channel-group" && w.size() >= 2) {
            const int group = toInt(w[1], -1);
            if (group >= 1 && group <= 4096)
                cur->channelGroup = group;
            else
                r.issues.push_back({lineNo, std::string(raw), "bad channel group"});
        }
    }
    r.entries.push_back(std::move(cfg));
    return r;
}

} // namespace DeviceConfigParser
