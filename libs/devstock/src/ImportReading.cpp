// Reading one saved file: the whole text at once, split at its prompts,
// each part classified by its command, the file's name or its look, and
// parsed once; problems are told against the file and its own line numbers.
#include "ImportReading.h"

#include "netprims/CaptureNames.h"
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/ShowOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace fs = std::filesystem;

namespace importing {

std::string Megabytes(std::uintmax_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

namespace {

template <typename T>
void Take(FileRead& file, const SectionRead& s, ParseResult<T>&& r, std::vector<T>& into) {
    for (const ParseIssue& issue : r.issues)
        file.problems.push_back({file.shown, s.firstLine + issue.lineNo - 1, issue.line, issue.reason});
    into = std::move(r.entries);
}

template <typename T> void Report(FileRead& file, const SectionRead& s, const ParseResult<T>& r) {
    for (const ParseIssue& issue : r.issues)
        file.problems.push_back({file.shown, s.firstLine + issue.lineNo - 1, issue.line, issue.reason});
}

std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts)
        if (!p.empty())
            out += (out.empty() ? "" : ", ") + p;
    return out;
}

void ParseSection(FileRead& file, SectionRead& s) {
    switch (s.table) {
    case DeviceTable::Config: {
        ParseResult<DeviceConfig> r = DeviceConfigParser::parse(s.text);
        Report(file, s, r);
        if (!r.entries.empty())
            s.config = std::move(r.entries.front());
        s.hostName = s.config.hostname.empty() ? ShowOutput::HostNameOf(s.text) : s.config.hostname;
        s.entries = static_cast<int>(s.config.interfaces.size());
        s.detail = DeviceOsName(s.config.os);
        break;
    }
    case DeviceTable::Route: {
        std::vector<RouteEntry> routes;
        Take(file, s, ShowTables::parseRouteTable(s.text), routes);
        s.routes = PackedRoutes(routes);
        s.entries = static_cast<int>(s.routes.size());
        break;
    }
    case DeviceTable::Arp:
        Take(file, s, ShowTables::parseArpTable(s.text), s.arps);
        s.entries = static_cast<int>(s.arps.size());
        break;
    case DeviceTable::Mac:
        Take(file, s, ShowTables::parseMacTable(s.text), s.macs);
        s.entries = static_cast<int>(s.macs.size());
        break;
    case DeviceTable::Cdp:
        Take(file, s, ShowTables::parseCdpNeighbors(s.text), s.neighbours);
        s.entries = static_cast<int>(s.neighbours.size());
        break;
    case DeviceTable::Lldp:
        Take(file, s, ShowTables::parseLldpNeighbors(s.text), s.neighbours);
        s.entries = static_cast<int>(s.neighbours.size());
        break;
    case DeviceTable::Stp: {
        auto r = ShowTables::parseSpanningTree(s.text);
        Report(file, s, r);
        s.entries = static_cast<int>(r.entries.size());
        for (const StpVlan& v : r.entries)
            s.instances.push_back(v.vlan);
        s.trees = std::move(r.entries);
        break;
    }
    case DeviceTable::Version: {
        auto r = DeviceFacts::parseShowVersion(s.text);
        Report(file, s, r);
        if (!r.entries.empty()) {
            s.version = std::move(r.entries.front());
            s.entries = 1;
            s.detail = Joined({s.version->model, s.version->software});
            if (!s.version->hostname.empty() && s.promptDevice.empty())
                s.promptDevice = s.version->hostname;
        }
        break;
    }
    case DeviceTable::Interfaces:
        Take(file, s, DeviceFacts::parseShowInterfaces(s.text), s.interfaces);
        s.entries = static_cast<int>(s.interfaces.size());
        break;
    case DeviceTable::IpBrief:
        Take(file, s, DeviceFacts::parseIpInterfaceBrief(s.text), s.interfaces);
        s.entries = static_cast<int>(s.interfaces.size());
        break;
    case DeviceTable::Vlan:
        Take(file, s, DeviceFacts::parseShowVlan(s.text), s.vlans);
        s.entries = static_cast<int>(s.vlans.size());
        break;
    }
}

} // namespace

FileRead Describe(const fs::path& file, const fs::path& root) {
    FileRead out;
    // The root is the files' own common folder: the path inside it is
    // found by its spelling, without asking the file system.
    fs::path relative = root.empty() ? file.filename() : file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        relative = file.filename();
    out.shown = relative.generic_string();
    // The folder itself may be what names the device ("PE-XR1/" chosen, or
    // the only folder the files share): it is read as the outermost folder.
    const fs::path named = root.has_filename() ? root.filename() / relative : relative;
    const CaptureNames::PathParts parts = CaptureNames::ReadPath(named);
    out.pathDevice = parts.device;
    out.pathTable = parts.table;
    return out;
}

bool Load(const fs::path& file, std::uintmax_t maxBytes, FileRead& out) {
    // One read of the whole file: saved output is read far more often than
    // it is large. Its size is asked of the file opened, which is opened
    // without waiting (a pipe or a device among the files is refused, not
    // waited on).
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    std::FILE* f = nullptr;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        f = ::fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0)
            ::close(fd);
        out.skipped = "the file cannot be read";
        return false;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        std::fclose(f);
        out.skipped = "the file is too large (over " + Megabytes(maxBytes) + ")";
        return false;
    }
    out.text = std::make_unique<std::string>();
    out.text->resize(static_cast<std::size_t>(size));
    const std::size_t got = size ? std::fread(out.text->data(), 1, out.text->size(), f) : 0;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        out.text.reset();
        out.skipped = "the file cannot be read";
        return false;
    }
    out.text->resize(got);
    out.read = true;
    return true;
}

void Parse(FileRead& out) {
    if (!out.text)
        return;
    const std::vector<ShowOutput::Section> parts = ShowOutput::Split(*out.text);
    for (const ShowOutput::Section& part : parts) {
        std::optional<DeviceTable> table;
        if (!part.command.empty())
            table = ShowOutput::TableOfCommand(part.command);
        else if (parts.size() == 1 && out.pathTable)
            table = out.pathTable; // the file's name or folder names its command
        if (!table && part.command.empty())
            table = ShowOutput::ClassifyText(part.text);
        if (!table) {
            // A command that printed nothing ("terminal length 0") left
            // nothing out: its part is the prompt's line alone.
            const std::size_t output = part.text.find('\n');
            if (!part.command.empty() && output != std::string_view::npos &&
                part.text.find_first_not_of(" \t\r\n", output) != std::string_view::npos)
                out.notRead.push_back(std::string(part.command));
            continue;
        }
        SectionRead s;
        s.promptDevice = std::string(part.device);
        s.table = *table;
        s.text = part.text;
        s.firstLine = part.firstLine;
        ParseSection(out, s);
        out.sections.push_back(std::move(s));
    }
    if (out.sections.empty())
        out.skipped = out.notRead.empty() ? "neither a configuration nor show output the workspace reads"
                                          : "no output of a command the workspace reads";
}

namespace {

std::set<std::string> VrfsOf(const SectionRead& s) {
    std::set<std::string> out;
    for (const RouteEntry& r : s.routes.Unpack())
        out.insert(r.isDefaultVrf() ? std::string() : r.vrf);
    return out;
}

// "Gig 0/1" and "GigabitEthernet0/1" as one interface.
std::string InterfaceKey(const std::string& name) {
    std::string joined;
    for (char c : name)
        if (c != ' ')
            joined += c;
    return Upper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(joined));
}

// A neighbour as the summary and the detail both name it: "R2.lab.local"
// and "R2(SSI1234)" are R2.
std::string NeighbourKey(const std::string& id) {
    return Upper(id.substr(0, id.find_first_of(".(")));
}

// What the part's entries are, each by what names it in its table.
std::set<std::string> KeysOf(const SectionRead& s) {
    std::set<std::string> out;
    switch (s.table) {
    case DeviceTable::Route:
        for (const RouteEntry& r : s.routes.Unpack())
            out.insert((r.isDefaultVrf() ? std::string() : r.vrf) + "|" + r.prefix.textForm() + "|" +
                       r.nextHop.textForm() + "|" + InterfaceKey(r.outInterface));
        break;
    case DeviceTable::Arp:
        for (const ArpEntry& a : s.arps)
            out.insert(a.ip.textForm() + "|" + a.mac.TextForm() + "|" + InterfaceKey(a.interfaceName));
        break;
    case DeviceTable::Mac:
        for (const MacEntry& m : s.macs)
            out.insert(std::to_string(m.vlan) + "|" + m.mac.TextForm());
        break;
    case DeviceTable::Cdp:
    case DeviceTable::Lldp:
        for (const CdpNeighbor& n : s.neighbours)
            out.insert(NeighbourKey(n.deviceId) + "|" + InterfaceKey(n.localInterface));
        break;
    case DeviceTable::Interfaces:
    case DeviceTable::IpBrief:
        for (const InterfaceStatus& i : s.interfaces)
            out.insert(InterfaceKey(i.name));
        break;
    case DeviceTable::Vlan:
        for (const VlanEntry& v : s.vlans)
            out.insert(std::to_string(v.id));
        break;
    case DeviceTable::Stp:
        for (int vlan : s.instances)
            out.insert(std::to_string(vlan));
        break;
    case DeviceTable::Version:
        if (s.version)
            out.insert("version");
        break;
    default: // configurations are not joined
        break;
    }
    return out;
}

// Two outputs of one table are the same table collected twice when they
// share at least half of the smaller one's entries (an empty output is
// held by any): two collections a while apart differ in a few entries,
// the tables of two VRFs or VLANs in nearly all.
bool Alike(const SectionRead& a, const SectionRead& b) {
    if (a.keys.empty() || b.keys.empty())
        return true;
    if (a.keys.back() < b.keys.front() || b.keys.back() < a.keys.front())
        return false;
    std::size_t shared = 0;
    auto i = a.keys.begin(), j = b.keys.begin();
    while (i != a.keys.end() && j != b.keys.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++shared, ++i, ++j;
        }
    }
    return 2 * shared >= std::min(a.keys.size(), b.keys.size());
}

// Whether a holds everything b does: a route table only when it has every
// VRF of the other.
bool Holds(const SectionRead& a, const SectionRead& b) {
    return std::includes(a.vrfs.begin(), a.vrfs.end(), b.vrfs.begin(), b.vrfs.end()) && Alike(a, b);
}

// Keys and VRFs are worked out once, when a part first meets another.
void Key(SectionRead& s) {
    if (s.keyed)
        return;
    const std::set<std::string> keys = KeysOf(s);
    s.keys.assign(keys.begin(), keys.end());
    if (s.table == DeviceTable::Route) {
        const std::set<std::string> vrfs = VrfsOf(s);
        s.vrfs.assign(vrfs.begin(), vrfs.end());
    }
    s.keyed = true;
}

} // namespace

bool Fuller(const SectionRead& a, const SectionRead& b) {
    if (a.entries != b.entries)
        return a.entries > b.entries;
    return a.text.size() > b.text.size();
}

void JoinPart(std::vector<SectionRead*>& parts, SectionRead& s) {
    if (!parts.empty())
        Key(s);
    for (SectionRead* p : parts)
        Key(*p);
    for (const SectionRead* p : parts)
        if (Holds(*p, s) && !(Holds(s, *p) && !Fuller(*p, s))) {
            s.repeat = true;
            return;
        }
    std::erase_if(parts, [&](SectionRead* p) {
        if (!Holds(s, *p))
            return false;
        p->repeat = true;
        return true;
    });
    parts.push_back(&s);
}

} // namespace importing
