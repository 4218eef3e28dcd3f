// Reading devices and commands out of the names of saved files and folders.
#include "netprims/CaptureNames.h"

#include "netprims/IpAddress.h"
#include "netprims/ShowOutput.h"

#include "TextLines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace CaptureNames {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsSeparator(char c) {
    return c == '_' || c == '-' || c == '.' || c == ' ';
}

struct Token {
    std::size_t begin, end;
    std::string lower;
};

std::vector<Token> Tokens(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSeparator(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !IsSeparator(s[j]))
            ++j;
        if (j > i)
            out.push_back({i, j, Lower(s.substr(i, j - i))});
        i = j;
    }
    return out;
}

std::string_view TrimSeparators(std::string_view s) {
    while (!s.empty() && IsSeparator(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSeparator(s.back()))
        s.remove_suffix(1);
    return s;
}

// The last extension of a name, lower-cased, with its dot; empty for none.
std::string Extension(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string() : Lower(name.substr(dot));
}

bool IsTextExtension(const std::string& ext) {
    for (const char* e : {".txt", ".log", ".out", ".text", ".cap", ".md", ".lst"})
        if (ext == e)
            return true;
    return false;
}

// The workspace's own file names and what tools call a saved configuration:
// a last word or extension that names the table ("R1.route.txt", "R1-confg").
std::optional<DeviceTable> TableOfWord(const std::string& w) {
    static const std::array<std::pair<const char*, DeviceTable>, 18> kWords = {{
        {"config", DeviceTable::Config},
        {"confg", DeviceTable::Config},
        {"cfg", DeviceTable::Config},
        {"conf", DeviceTable::Config},
        {"run", DeviceTable::Config},
        {"running", DeviceTable::Config},
        {"route", DeviceTable::Route},
        {"routes", DeviceTable::Route},
        {"arp", DeviceTable::Arp},
        {"mac", DeviceTable::Mac},
        {"cdp", DeviceTable::Cdp},
        {"stp", DeviceTable::Stp},
        {"lldp", DeviceTable::Lldp},
        {"version", DeviceTable::Version},
        {"interfaces", DeviceTable::Interfaces},
        {"ipbrief", DeviceTable::IpBrief},
        {"vlan", DeviceTable::Vlan},
        {"vlans", DeviceTable::Vlan},
    }};
    for (const auto& [word, table] : kWords)
        if (w == word)
            return table;
    return std::nullopt;
}

// Words that finish a command named in a file ("show_cdp_neighbors_detail",
// "show_running-config", "show_ip_route_vrf_all"), never a host name.
bool IsCommandTail(const std::string& w) {
    for (const char* t :
         {"config", "table", "tree",  "address", "neighbors", "neighbor",  "entry",      "detail",    "brief",
          "all",    "vrf",   "ipv4",  "unicast", "dynamic",   "interface", "interfaces", "ip",        "route",
          "arp",    "cdp",   "lldp",  "mac",     "summary",   "status",    "static",     "connected", "local",
          "ospf",   "bgp",   "eigrp", "rip",     "isis",      "vlan",      "id"})
        if (w == t)
            return true;
    return false;
}

// An interface as a command's argument names it: "gi0", "vlan10", "eth1".
bool IsInterfaceWord(const std::string& w) {
    const std::size_t digit = w.find_first_of("0123456789");
    if (digit == 0 || digit == std::string::npos)
        return false;
    const std::string_view kind(w.data(), digit);
    static constexpr const char* kKinds[] = {"gi",
                                             "gig",
                                             "gigabitethernet",
                                             "te",
                                             "ten",
                                             "tengigabitethernet",
                                             "fa",
                                             "fastethernet",
                                             "et",
                                             "eth",
                                             "ethernet",
                                             "vl",
                                             "vlan",
                                             "po",
                                             "port-channel",
                                             "portchannel",
                                             "lo",
                                             "loopback",
                                             "se",
                                             "serial",
                                             "tu",
                                             "tunnel",
                                             "hu",
                                             "hundredgige",
                                             "fo",
                                             "fortygigabitethernet",
                                             "twe"};
    for (const char* k : kKinds)
        if (kind == k)
            return true;
    // "mgmt0"; "mgmt01" is a host.
    return kind == "mgmt" && w.size() == digit + 1;
}

// Past the words that finish a command after its table's, from `end`:
// "detail", "vrf CUST-A" (a VRF's name with whatever "-" joins to it),
// "vlan 10", "id 10", an interface and its port numbers ("Gi0_1", "Vlan10"; not
// "vlan10-sw", a host).
std::size_t EndOfArguments(std::string_view stem, const std::vector<Token>& t, std::size_t end) {
    const auto joinedByDash = [&](std::size_t i) { return i + 1 < t.size() && stem[t[i].end] == '-'; };
    const auto number = [&](std::size_t i) { return textlines::isNumber(t[i].lower); };
    while (end < t.size()) {
        const std::string& word = t[end].lower;
        if (IsCommandTail(word)) {
            ++end;
            if ((word == "vrf" || word == "vlan" || word == "id") && end < t.size()) {
                const bool vrf = word == "vrf";
                while (vrf && joinedByDash(end))
                    ++end;
                ++end;
            }
        } else if (word == "port" && end + 1 < t.size() && t[end + 1].lower.rfind("channel", 0) == 0 &&
                   t[end + 1].lower.size() > 7 && t[end + 1].lower[7] >= '0' && t[end + 1].lower[7] <= '9' &&
                   !(joinedByDash(end + 1) && !number(end + 2))) {
            end += 2; // "Port-channel1"
            while (end < t.size() && number(end))
                ++end;
        } else if (IsInterfaceWord(word) && !(joinedByDash(end) && !number(end + 1))) {
            ++end; // "Gi0_1", "Gi0-1", "Te1_1_1": the port's numbers follow
            while (end < t.size() && number(end))
                ++end;
        } else {
            break;
        }
    }
    return end;
}

std::string JoinedCommand(const std::vector<Token>& t, std::size_t from, std::size_t to) {
    std::string command = "show";
    for (std::size_t i = from; i < to; ++i)
        command += " " + t[i].lower;
    return command;
}

bool PlausibleHost(std::string_view s) {
    return !s.empty() && std::isalnum(static_cast<unsigned char>(s.front())) && !IsGenericName(s);
}

} // namespace

bool IsGenericName(std::string_view name) {
    static const char* const kGeneric[] = {"configs",       "config",    "configurations",
                                           "configuration", "cfg",       "show",
                                           "shows",         "output",    "outputs",
                                           "captures",      "capture",   "collected",
                                           "collection",    "raw",       "data",
                                           "logs",          "log",       "sessions",
                                           "session",       "tables",    "files",
                                           "file",          "backups",   "backup",
                                           "running",       "devices",   "commands",
                                           "results",       "dump",      "export",
                                           "exports",       "archive",   "lab",
                                           "labs",          "network",   "import",
                                           "readme",        "notes",     "all",
                                           "txt",           "text",      "routers",
                                           "switches",      "firewalls", "cli",
                                           "per",           "by",        "folder",
                                           "folders"};
    // A device may well be named by its address ("10.1.1.1/show_version.txt").
    if (IpAddress::isValidIpAddress(TrimSeparators(name)))
        return false;
    // Generic when every word of it is, or is a number: "session-log",
    // "capture-2026-12-01", "outputs_20261201".
    const std::vector<Token> words = Tokens(name);
    return std::all_of(words.begin(), words.end(), [](const Token& w) {
        if (std::all_of(w.lower.begin(), w.lower.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return true;
        return std::any_of(std::begin(kGeneric), std::end(kGeneric),
                           [&](const char* g) { return w.lower == g; });
    });
}

NameParts ReadName(std::string_view name) {
    NameParts out;
    std::string_view stem = name;
    // "R1.config", "R1.route.txt": text extensions go, table extensions say the table.
    for (int pass = 0; pass < 2; ++pass) {
        const std::string ext = Extension(stem);
        if (ext.empty())
            break;
        if (IsTextExtension(ext)) {
            stem.remove_suffix(ext.size());
        } else if (const auto table = TableOfWord(ext.substr(1)); table && stem.size() > ext.size()) {
            out.table = table;
            out.namesCommand = true;
            stem.remove_suffix(ext.size());
            break;
        } else {
            break;
        }
    }
    const std::vector<Token> t = Tokens(stem);
    if (t.empty())
        return out;
    // The first "show" followed by the shortest run of words that names a
    // table, else the first "show"; "sh" and "sho" count as "show" only
    // before a table ("sh-core1" is a host).
    auto show = t.end();
    std::optional<DeviceTable> shown;
    std::size_t end = 0;
    for (auto at = t.begin(); at != t.end() && !shown; ++at) {
        if (at->lower != "show" && at->lower != "sh" && at->lower != "sho")
            continue;
        const std::size_t k = static_cast<std::size_t>(at - t.begin());
        for (std::size_t j = k + 2; j <= t.size() && !shown; ++j)
            if ((shown = ShowOutput::TableOfCommand(JoinedCommand(t, k + 1, j)))) {
                show = at;
                end = j;
            }
        if (!shown && show == t.end() && at->lower == "show") {
            show = at;
            end = k + 1;
        }
    }
    if (show != t.end() && show + 1 != t.end() && (shown || show->lower == "show")) {
        out.namesCommand = true;
        out.table = shown;
        const std::size_t k = static_cast<std::size_t>(show - t.begin());
        // The words that finish the command after the table's; what is left
        // names the device.
        if (out.table)
            end = EndOfArguments(stem, t, end);
        std::string_view host;
        if (k > 0)
            host = TrimSeparators(stem.substr(0, t[k].begin));
        else if (out.table && end < t.size())
            host = TrimSeparators(stem.substr(t[end - 1].end));
        else if (!out.table && t.size() >= k + 3 && t.back().begin > 0 && stem[t.back().begin - 1] == '-' &&
                 stem[t[k].end] != '-')
            host = stem.substr(t.back().begin); // "show_ip_bgp_all-R1": the other separator
        if (PlausibleHost(host))
            out.device = std::string(host);
        return out;
    }
    // No "show": a table word at the end ("R1_route", "R1-confg") or a
    // configuration's word at the start ("running-config_R1").
    if (const auto table = TableOfWord(t.back().lower)) {
        std::size_t first = t.size() - 1;
        if (t.size() >= 2 && (t.back().lower == "config" && t[first - 1].lower == "running"))
            --first;
        out.table = out.table ? out.table : table;
        out.namesCommand = true;
        const std::string_view host = TrimSeparators(stem.substr(0, t[first].begin));
        if (PlausibleHost(host))
            out.device = std::string(host);
        return out;
    }
    if (t.size() >= 2 && TableOfWord(t.front().lower) == DeviceTable::Config) {
        std::size_t last = 0;
        if (t[0].lower == "running" || t[0].lower == "startup")
            last = t[1].lower == "config" ? 1 : 0;
        if (last + 1 < t.size()) {
            out.table = DeviceTable::Config;
            out.namesCommand = true;
            const std::string_view host = TrimSeparators(stem.substr(t[last].end));
            if (PlausibleHost(host))
                out.device = std::string(host);
            return out;
        }
    }
    if (PlausibleHost(stem))
        out.device = std::string(stem);
    return out;
}

PathParts ReadPath(const std::filesystem::path& relative) {
    PathParts out;
    const NameParts file = ReadName(relative.filename().string());
    out.table = file.table;
    out.device = file.device;
    // Folders from the file's own outwards: the nearest that names a
    // command gives the table, the nearest that can be a host the device.
    std::vector<std::string> folders;
    for (const auto& part : relative.parent_path())
        folders.push_back(part.string());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const NameParts folder = ReadName(*it);
        if (folder.namesCommand) {
            if (!out.table)
                out.table = folder.table;
            if (out.device.empty() && !folder.device.empty() && !file.namesCommand)
                out.device = folder.device;
            continue;
        }
        if (out.device.empty() && PlausibleHost(*it))
            out.device = *it;
    }
    return out;
}

} // namespace CaptureNames
