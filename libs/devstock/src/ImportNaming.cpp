// Which device a part of the files belongs to, and whether two
// configurations that give one host name are of two devices.
#include "ImportNaming.h"

#include "corelib/StrFormat.h"

#include <algorithm>

namespace importing {

namespace {

// A path's name without the date or time a collection added to it
// ("R1-2026-12-01", "R1_20261201" are R1; "SW-1" stays).
std::string Undated(const std::string& name) {
    std::size_t end = name.size();
    std::size_t digits = 0;
    while (end > 0) {
        const std::size_t cut = name.find_last_of("-_", end - 1);
        if (cut == std::string::npos || cut == 0 || cut + 1 == end ||
            name.find_first_not_of("0123456789", cut + 1) < end)
            break;
        digits += end - cut - 1;
        end = cut;
    }
    return digits >= 6 ? name.substr(0, end) : name;
}

// Whether a path's name is the host's own: the name, or its full name
// ("R1.corp.example").
bool NamesHost(const std::string& name, const std::string& host) {
    return Upper(name) == Upper(host) || Upper(name.substr(0, name.find('.'))) == Upper(host);
}

bool HasAddress(const DeviceConfig& config, const std::string& address) {
    const IpAddress ip(address);
    return std::any_of(config.interfaces.begin(), config.interfaces.end(),
                       [&](const ConfigInterface& i) { return i.ip.unmaskedAddress() == ip; });
}

} // namespace

std::string DeviceOf(const FileRead& f, const SectionRead& s,
                     const std::map<std::string, std::string>& aliases) {
    if (s.table == DeviceTable::Config && !s.hostName.empty())
        return s.hostName;
    if (!s.promptDevice.empty())
        return s.promptDevice;
    if (f.pathDevice.empty())
        return {};
    const auto alias = aliases.find(Upper(f.pathDevice));
    return alias == aliases.end() ? f.pathDevice : alias->second;
}

bool OtherDevices(const FileRead& fa, const SectionRead& a, const FileRead& fb, const SectionRead& b,
                  const std::string& host) {
    const std::string pa = Undated(fa.pathDevice), pb = Undated(fb.pathDevice);
    if (host.empty() || pa.empty() || pb.empty() || Upper(pa) == Upper(pb) || NamesHost(pa, host) ||
        NamesHost(pb, host))
        return false;
    // An address in one path that the other configuration has names that device.
    if (IpAddress::isValidIpAddress(pa) && HasAddress(b.config, pa))
        return false;
    if (IpAddress::isValidIpAddress(pb) && HasAddress(a.config, pb))
        return false;
    return true;
}

std::map<std::string, std::string> Aliases(const std::vector<FileRead>& reads,
                                           const GlobalDevstock& current) {
    // The host names configurations give themselves, by the name their path gives.
    std::map<std::string, std::string> aliases;
    for (const FileRead& f : reads)
        for (const SectionRead& s : f.sections)
            if (s.table == DeviceTable::Config && !s.hostName.empty() && !f.pathDevice.empty() &&
                Upper(f.pathDevice) != Upper(s.hostName))
                aliases.emplace(Upper(f.pathDevice), s.hostName);
    // A folder named by the device's full name ("FW-ASA1.lab.example") is
    // the device its first label names, when the files or the workspace
    // have that device.
    std::map<std::string, std::string> hosts; // by upper-case name
    for (const FileRead& f : reads)
        for (const SectionRead& s : f.sections)
            if (s.table == DeviceTable::Config && !s.hostName.empty())
                hosts.emplace(Upper(s.hostName), s.hostName);
    for (const FileRead& f : reads) {
        const std::size_t dot = f.pathDevice.find('.');
        if (dot == std::string::npos || dot == 0 || IpAddress::isValidIpAddress(f.pathDevice) ||
            aliases.count(Upper(f.pathDevice)) || hosts.count(Upper(f.pathDevice)) ||
            current.FindDevice(f.pathDevice).isValid())
            continue;
        const std::string label = f.pathDevice.substr(0, dot);
        if (const auto h = hosts.find(Upper(label)); h != hosts.end())
            aliases.emplace(Upper(f.pathDevice), h->second);
        else if (const TopoDevice known = current.FindDevice(label); known.isValid())
            aliases.emplace(Upper(f.pathDevice), known.name);
    }
    return aliases;
}

} // namespace importing
