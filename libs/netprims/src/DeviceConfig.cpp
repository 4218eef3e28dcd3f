// Reads the host name, interfaces and static routes out of a configuration.
// Lines the workspace has no use for are passed over; broken interface and
// route lines are reported.
#include "netprims/DeviceConfig.h"

#include "TextLines.h"

using namespace textlines;

namespace DeviceConfigParser {

ParseResult<DeviceConfig> parse(std::string_view text) {
    ParseResult<DeviceConfig> r;
    DeviceConfig cfg;
    ConfigInterface* cur = nullptr;
    int lineNo = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNo;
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
            if (w[0] == "hostname" && w.size() == 2) {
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
        } else if (w[0] == "ip" && w.size() >= 4 && w[1] == "address") {
            auto loc = IpLocation::parse(std::string(w[2]) + " " + std::string(w[3]));
            if (!loc) {
                r.issues.push_back({lineNo, std::string(raw), "bad interface address"});
                continue;
            }
            if (w.size() >= 5 && w[4] == "secondary") {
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
            cur->accessVlan = toInt(w[3]);
        } else if (w[0] == "switchport" && w.size() >= 5 && w[1] == "trunk" && w[2] == "allowed" &&
                   w[3] == "vlan") {
            cur->trunkVlans = std::string(w[4]);
        } else if (w[0] == "duplex" && w.size() == 2) {
            cur->duplex = std::string(w[1]);
        } else if (w[0] == "bandwidth" && w.size() == 2) {
            cur->bandwidthKbps = toInt(w[1]);
        } else if (w[0] == "channel-group" && w.size() >= 2) {
            cur->channelGroup = toInt(w[1]);
        }
    }
    r.entries.push_back(std::move(cfg));
    return r;
}

} // namespace DeviceConfigParser
