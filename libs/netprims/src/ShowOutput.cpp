// Splitting saved sessions at their prompts and recognising the tables.
#include "netprims/ShowOutput.h"

#include "TextLines.h"

#include <array>

using namespace textlines;

namespace ShowOutput {

namespace {

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// Characters a host name in a prompt is made of; "(config)" and the
// route processor's "RP/0/RSP0/CPU0:" prefix of IOS-XR included.
bool IsPromptNameChar(char c) {
    return IsAlnum(c) || c == '-' || c == '_' || c == '.' || c == '(' || c == ')' || c == '/' || c == ':' ||
           c == '@' || c == '~';
}

// The first words of what engineers type at a device prompt. A line whose
// word after "#" or ">" is none of these is data, not a prompt.
constexpr std::array<std::string_view, 30> kVerbs = {
    "show",    "sh",         "sho",   "terminal",    "term",        "ter",    "dir",  "more",
    "ping",    "traceroute", "trace", "configure",   "conf",        "exit",   "end",  "enable",
    "en",      "write",      "wr",    "copy",        "admin",       "run",    "bash", "clear",
    "display", "no",         "pager", "environment", "start-shell", "disable"};

bool IsVerb(std::string_view word) {
    for (std::string_view v : kVerbs)
        if (word == v)
            return true;
    return false;
}

// A typed word against the word of a command: the devices accept any
// abbreviation ("sh", "ip", "ro" for "show ip route").
bool Abbreviates(std::string_view typed, std::string_view word) {
    return !typed.empty() && typed.size() <= word.size() && startsWith(word, typed);
}

struct KnownCommand {
    DeviceTable table;
    std::array<std::string_view, 3> words; // after "show"; empty words end the list
};

// Longer and more particular commands first: "show ip interface brief"
// before "show interfaces", "show ip route" before "show route".
constexpr KnownCommand kCommands[] = {
    {DeviceTable::Config, {"running-config"}},
    {DeviceTable::Config, {"startup-config"}},
    {DeviceTable::Config, {"configuration"}},
    {DeviceTable::IpBrief, {"ip", "interface", "brief"}},
    {DeviceTable::IpBrief, {"ipv4", "interface", "brief"}},
    {DeviceTable::IpBrief, {"interface", "ip", "brief"}},
    {DeviceTable::Route, {"ip", "route"}},
    {DeviceTable::Route, {"ipv4", "route"}},
    {DeviceTable::Route, {"route"}},
    {DeviceTable::Arp, {"ip", "arp"}},
    {DeviceTable::Arp, {"arp"}},
    {DeviceTable::Mac, {"mac", "address-table"}},
    {DeviceTable::Mac, {"mac-address-table"}},
    {DeviceTable::Mac, {"cam", "dynamic"}},
    {DeviceTable::Cdp, {"cdp", "neighbors"}},
    {DeviceTable::Cdp, {"cdp", "entry"}},
    {DeviceTable::Lldp, {"lldp", "neighbors"}},
    {DeviceTable::Lldp, {"lldp", "entry"}},
    {DeviceTable::Stp, {"spanning-tree"}},
    {DeviceTable::Version, {"version"}},
    {DeviceTable::Vlan, {"vlan"}},
    {DeviceTable::Interfaces, {"interfaces"}},
};

// "show interfaces status", "show interfaces trunk" and their kin are other
// tables: after "show interfaces" only an interface's name may follow.
bool InterfacesOnly(const std::vector<std::string_view>& w, std::size_t next) {
    if (next >= w.size())
        return true;
    for (char c : w[next])
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

int CountLinesStartingWith(std::string_view text, std::string_view part, int enough) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string_view::npos; at += part.size())
        if ((at == 0 || text[at - 1] == '\n') && ++n >= enough)
            break;
    return n;
}

// A configuration shows itself by its first lines or by its top-level
// commands; show output never has "hostname " or "interface " at the start
// of a line.
bool LooksLikeConfig(std::string_view text) {
    for (std::string_view mark :
         {"!Command: show running-config", "! Command: show running-config", "!! IOS XR Configuration",
          "Building configuration", "Current configuration", "ASA Version ", ": Saved", "! device: "})
        if (Has(text.substr(0, 4096), mark))
            return true;
    return CountLinesStartingWith(text, "hostname ", 1) > 0 ||
           CountLinesStartingWith(text, "switchname ", 1) > 0 ||
           CountLinesStartingWith(text, "interface ", 2) >= 2;
}

} // namespace

std::optional<Prompt> ReadPrompt(std::string_view raw) {
    const std::string_view line = trim(raw);
    if (line.empty() || !IsAlnum(line[0]))
        return std::nullopt;
    // The name runs up to the first "#" or ">"; a character no name holds
    // before it ends the look (every line of a table is asked, most of them
    // long and no prompt).
    std::size_t mark = 0;
    while (mark < line.size() && line[mark] != '#' && line[mark] != '>') {
        if (!IsPromptNameChar(line[mark]))
            return std::nullopt;
        ++mark;
    }
    if (mark == line.size())
        return std::nullopt;
    std::string_view name = line.substr(0, mark);
    const std::string_view command = trim(line.substr(mark + 1));
    const auto w = words(command);
    if (w.empty() || !IsLower(w[0][0]) || !IsVerb(w[0]))
        return std::nullopt;
    // "RP/0/RSP0/CPU0:PE1" names the device after the route processor;
    // "LEAF1(config)" is the device in a configuration mode.
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos)
        name = name.substr(colon + 1);
    if (const auto paren = name.find('('); paren != std::string_view::npos)
        name = name.substr(0, paren);
    // A firewall's failover unit and context follow its name: "fw1/pri/act".
    if (const auto slash = name.find('/'); slash != std::string_view::npos)
        name = name.substr(0, slash);
    if (name.empty())
        return std::nullopt;
    return Prompt{name, command};
}

std::vector<Section> Split(std::string_view text) {
    std::vector<Section> out;
    int lineNo = 0;
    std::size_t start = 0;
    // Each section's text runs from its prompt line to the next one.
    const auto close = [&](std::size_t end) {
        if (!out.empty())
            out.back().text = text.substr(start, end - start);
    };
    forEachLine(text, [&](std::string_view line, std::size_t at) {
        ++lineNo;
        if (const auto prompt = ReadPrompt(line)) {
            close(at);
            out.push_back(Section{prompt->device, prompt->command, {}, lineNo});
            start = at;
        } else if (out.empty()) {
            out.push_back(Section{});
            start = at;
        }
    });
    close(text.size());
    return out;
}

std::optional<DeviceTable> TableOfCommand(std::string_view command) {
    const auto w = words(command);
    if (w.size() < 2 || w[0].size() < 2 || !Abbreviates(w[0], "show"))
        return std::nullopt;
    for (const KnownCommand& c : kCommands) {
        std::size_t i = 1;
        bool match = true;
        for (std::string_view word : c.words) {
            if (word.empty())
                break;
            if (i >= w.size() || !Abbreviates(w[i], word)) {
                match = false;
                break;
            }
            ++i;
        }
        // One letter is too little to tell "show i" from "show interfaces".
        if (match && w[1].size() < 2 && c.words[0].size() > 1)
            match = false;
        if (match && c.table == DeviceTable::Interfaces && !InterfacesOnly(w, i))
            match = false;
        if (match)
            return c.table;
    }
    return std::nullopt;
}

std::optional<DeviceTable> ClassifyText(std::string_view text) {
    if (LooksLikeConfig(text))
        return DeviceTable::Config;
    if (Has(text, "Device ID:") || Has(text, "Local Intrfce") || Has(text, "Capability Codes:"))
        return DeviceTable::Cdp;
    if (Has(text, "Chassis id:") || Has(text, "LLDP neighbor") || Has(text, "Local Intf") ||
        Has(text, "Neighbor Device ID") || Has(text, "Neighbor Port ID"))
        return DeviceTable::Lldp;
    if (Has(text, "Spanning tree enabled protocol"))
        return DeviceTable::Stp;
    if (Has(text, "Gateway of last resort") || Has(text, "IP Route Table for VRF") ||
        Has(text, "ubest/mbest") || (Has(text, "Codes:") && Has(text, "connected")))
        return DeviceTable::Route;
    if (Has(text, "OK? Method") || Has(text, "IP Interface Status for VRF") ||
        (Has(text, "Interface") && Has(text, "IP-Address") && Has(text, "Status")))
        return DeviceTable::IpBrief;
    if (Has(text, "Protocol  Address") || Has(text, "IP ARP Table") || Has(text, "Internet  ") ||
        Has(text, "Hardware Addr"))
        return DeviceTable::Arp;
    if (Has(text, "Mac Address Table") || Has(text, "MAC Address") || Has(text, "Mac Address") ||
        Has(text, "Non-static Address Table") || Has(text, "Destination Address"))
        return DeviceTable::Mac;
    if (Has(text, " uptime is ") || Has(text, "Processor board ID") || Has(text, "Processor Board ID") ||
        Has(text, "Software image version") || Has(text, "Software Version") ||
        Has(text, "Software, Version"))
        return DeviceTable::Version;
    if (Has(text, "line protocol is") || Has(text, "admin state is"))
        return DeviceTable::Interfaces;
    if (Has(text, "VLAN Name") || Has(text, "VLAN  Name"))
        return DeviceTable::Vlan;
    return std::nullopt;
}

std::optional<DeviceTable> Classify(std::string_view command, std::string_view text) {
    if (!words(command).empty())
        return TableOfCommand(command);
    return ClassifyText(text);
}

std::string HostNameOf(std::string_view configText) {
    std::string found;
    forEachLine(configText, [&](std::string_view raw, std::size_t) {
        if (!found.empty() || raw.empty() || raw[0] == ' ' || raw[0] == '\t')
            return;
        const auto w = words(raw);
        if (w.size() == 2 && (w[0] == "hostname" || w[0] == "switchname"))
            found = std::string(w[1]);
    });
    // EOS and IOS-XR may quote the name.
    if (found.size() >= 2 && found.front() == '"' && found.back() == '"')
        found = found.substr(1, found.size() - 2);
    return found;
}

const char* TableTitle(DeviceTable table) {
    switch (table) {
    case DeviceTable::Config:
        return "configuration";
    case DeviceTable::Route:
        return "route table";
    case DeviceTable::Arp:
        return "ARP table";
    case DeviceTable::Mac:
        return "MAC address table";
    case DeviceTable::Cdp:
        return "CDP neighbours";
    case DeviceTable::Stp:
        return "spanning tree";
    case DeviceTable::Lldp:
        return "LLDP neighbours";
    case DeviceTable::Version:
        return "version";
    case DeviceTable::Interfaces:
        return "interfaces";
    case DeviceTable::IpBrief:
        return "interface addresses";
    case DeviceTable::Vlan:
        return "VLANs";
    }
    return "table";
}

} // namespace ShowOutput
