// The in-memory topology and its indexes. Names are keys without regard to
// case; interface names match whether written short or full.
#include "devstock/GlobalDevstock.h"

#include "corelib/DeviceType.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

namespace {
// Lower-cases byte by byte for use as a map key. The lambda takes unsigned char because
// std::tolower is undefined for negative char values.
std::string key(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
// Expands a short interface name to its full form before lower-casing it, so that both spellings
// compare equal.
std::string ifKey(std::string_view s) {
    return key(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(s));
}
} // namespace

// The devices map owns the records; the address, MAC and subnet indexes hold only a device key and
// an interface name, which are looked up again on use. A change to an interface's name, address or
// MAC, or the removal of a device, must therefore be followed by reindex().
struct GlobalDevstock::Impl {
    // Interfaces live in the record's own list, and device.interfaces stays empty until FindDevice
    // fills it in a copy.
    struct Rec {
        TopoDevice device;
        std::vector<TopoInterface> interfaces;
        std::vector<SwitchPort> ports;
    };
    std::map<std::string, Rec> devices; // by lower-case name, so listing is by name
    // Several interfaces may carry one address; they stay in the order they were indexed, and the
    // single-result lookups take the first.
    std::unordered_map<uint32_t, std::vector<std::pair<std::string, std::string>>>
        byIp; // ip -> (dev key, if name)
    // Every interface of a MAC address: routers often give all their
    // interfaces one address, and a host's address may show on several.
    std::multimap<MacAddress, std::pair<std::string, std::string>> byMac;
    std::map<NetAddress, std::vector<std::pair<std::string, std::string>>> bySubnet;
    // Every link once: the links' own fields, as AddLink compares them.
    std::unordered_set<std::string> linkKeys;

    static std::string linkKey(const LinkEntry& l) {
        std::string k = std::to_string(static_cast<int>(l.kind));
        for (const std::string* part : {&l.device1, &l.interface1, &l.device2, &l.interface2})
            (k += '\n') += *part;
        return (k += '\n') += l.subnet.textForm();
    }
    // Needed after links are taken out of the list; a stale key would make AddLink drop a link
    // that is no longer there.
    void rekeyLinks(const std::vector<LinkEntry>& links) {
        linkKeys.clear();
        for (const LinkEntry& l : links)
            linkKeys.insert(linkKey(l));
    }

    // The devices `keep` accepts, by name.
    template <class Keep> std::vector<TopoDevice> devicesWhere(Keep keep) const {
        std::vector<TopoDevice> out;
        for (const auto& [k, rec] : devices) {
            if (keep(rec.device)) {
                out.push_back(rec.device);
            }
        }
        return out;
    }
    const Rec* find(const std::string& name) const {
        auto it = devices.find(key(name));
        return it == devices.end() ? nullptr : &it->second;
    }
    // The pointer stays good while other devices come and go, as map nodes do not move, but not
    // once this device is erased.
    Rec* find(const std::string& name) {
        auto it = devices.find(key(name));
        return it == devices.end() ? nullptr : &it->second;
    }
    // Tries the exact spelling first, which spares expanding every name, then compares normalised
    // names. The result points into rec.interfaces, so adding an interface to that record may
    // invalidate it.
    const TopoInterface* findIf(const Rec& rec, const std::string& iface) const {
        for (const auto& i : rec.interfaces) {
            if (i.name == iface) { // the common case: the name as stored
                return &i;
            }
        }
        const std::string k = ifKey(iface);
        for (const auto& i : rec.interfaces) {
            if (ifKey(i.name) == k) {
                return &i;
            }
        }
        return nullptr;
    }
    void index(const TopoInterface& i) {
        auto add = [&](const IpLocation& loc) {
            if (!loc.isNull()) {
                byIp[loc.unmaskedAddress().toUint()].emplace_back(key(i.deviceName), i.name);
                if (loc.has_ip_mask()) {
                    bySubnet[NetAddress(loc)].emplace_back(key(i.deviceName), i.name);
                }
            }
        };
        add(i.ip);
        for (const auto& s : i.secondaryIps) {
            add(s);
        }
        if (!i.mac.isNull()) {
            byMac.emplace(i.mac, std::make_pair(key(i.deviceName), i.name));
        }
    }
    // Builds the three indexes anew from the records. Entries then follow device name order
    // instead of the order of adding, so the first match for a shared address can differ from
    // before.
    void reindex() {
        byIp.clear();
        byMac.clear();
        bySubnet.clear();
        for (const auto& [k, rec] : devices) {
            for (const auto& i : rec.interfaces) {
                index(i);
            }
        }
    }
};

GlobalDevstock::GlobalDevstock() : d(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlobalDevstock::~GlobalDevstock() = default;

// A name already held, in any case, gives false and leaves the stored device as it was;
// UpdateDevice is the way to change it.
bool GlobalDevstock::AddDevice(const TopoDevice& device) {
    if (device.name.empty()) {
        return false;
    }
    auto [it, inserted] = d->devices.emplace(key(device.name), Impl::Rec{device, {}, {}});
    // Interfaces that came along in the argument are dropped: they have to go through AddInterface
    // to be stored and indexed.
    it->second.device.interfaces.clear();
    return inserted;
}

// Refuses an unknown device, an empty name and an interface the device already has under its short
// or full name. That keeps interface names unique within a record, which findIf relies on.
bool GlobalDevstock::AddInterface(const TopoInterface& iface) {
    Impl::Rec* rec = d->find(iface.deviceName);
    if (!rec || iface.name.empty() || d->findIf(*rec, iface.name)) {
        return false;
    }
    TopoInterface copy = iface;
    // The device's stored spelling replaces the caller's, so all records of a device name it
    // alike.
    copy.deviceName = rec->device.name;
    rec->interfaces.push_back(copy);
    d->index(copy);
    return true;
}

// Copies the descriptive fields only. Name, types, configuration file name, interfaces and ports
// stay as stored, so no index is affected.
bool GlobalDevstock::UpdateDevice(const TopoDevice& device) {
    Impl::Rec* rec = d->find(device.name);
    if (!rec) {
        return false;
    }
    TopoDevice& stored = rec->device;
    stored.vendor = device.vendor;
    stored.model = device.model;
    stored.site = device.site;
    stored.manageIp = device.manageIp;
    stored.defaultGateway = device.defaultGateway;
    stored.description = device.description;
    return true;
}

bool GlobalDevstock::UpdateInterfaceDescription(const std::string& device, const std::string& iface,
                                                const std::string& description) {
    Impl::Rec* rec = d->find(device);
    if (!rec) {
        return false;
    }
    const TopoInterface* found = d->findIf(*rec, iface);
    if (!found) {
        return false;
    }
    // The cast is legal because the record was reached through the non-const find. No index holds
    // the description, so nothing needs rebuilding; that would not be so for a name, an address or
    // a MAC.
    const_cast<TopoInterface*>(found)->description = description;
    return true;
}

bool GlobalDevstock::AddSwitchPort(const SwitchPort& port) {
    Impl::Rec* rec = d->find(port.deviceName);
    if (!rec || port.name.empty()) {
        return false;
    }
    // A port is stored once per switch: the same port again (a second table
    // listing it, short or full, in any case) is refused, not duplicated.
    for (const SwitchPort& p : rec->ports)
        if (InterfaceTypeCfg::Instance().sameInterface(p.name, port.name))
            return false;
    SwitchPort copy = port;
    copy.deviceName = rec->device.name;
    rec->ports.push_back(copy);
    return true;
}

// The key set decides whether the link is new, which avoids a search through the list. A repeated
// link is dropped silently, and the devices it names are not checked.
void GlobalDevstock::AddLink(const LinkEntry& link) {
    if (d->linkKeys.insert(Impl::linkKey(link)).second) {
        m_links.push_back(link);
    }
}

// A new Impl takes the records, indexes and link keys with it; the links and the layer-2 tables
// are held outside it and are cleared separately.
void GlobalDevstock::Clear() {
    d = std::make_unique<Impl>();
    m_links.clear();
    m_layer2.Clear();
}

// Gives a copy, so changing it does not touch the topology. An unknown name gives a default
// device, for which isValid() is false.
TopoDevice GlobalDevstock::FindDevice(const std::string& name, bool withInterfaces) const {
    const Impl::Rec* rec = d->find(name);
    if (!rec) {
        return {};
    }
    TopoDevice dev = rec->device;
    if (withInterfaces) {
        dev.interfaces = rec->interfaces;
    }
    return dev;
}

bool GlobalDevstock::HasDevice(const std::string& name) const {
    return d->find(name) != nullptr;
}

// 0 stands for an unknown device, the same value a device without a type has.
int GlobalDevstock::GetDeviceType(const std::string& name) const {
    const Impl::Rec* rec = d->find(name);
    return rec ? rec->device.subType : 0;
}

int GlobalDevstock::GetDeviceMainType(const std::string& name) const {
    const Impl::Rec* rec = d->find(name);
    return rec ? rec->device.mainType : 0;
}

std::vector<TopoDevice> GlobalDevstock::GetDevices() const {
    return d->devicesWhere([](const TopoDevice&) { return true; });
}

std::vector<TopoDevice> GlobalDevstock::GetDevicesOfType(int mainType) const {
    return d->devicesWhere([mainType](const TopoDevice& device) { return device.mainType == mainType; });
}

std::vector<TopoDevice> GlobalDevstock::FindDeviceObjects(const std::string& name) const {
    std::vector<TopoDevice> out;
    if (const Impl::Rec* rec = d->find(name)) {
        out.push_back(rec->device);
    }
    return out;
}

std::vector<TopoDevice> GlobalDevstock::GetEndHosts() const {
    return d->devicesWhere(
        [](const TopoDevice& device) { return DeviceType::IsEndSystemDevice(device.subType); });
}

std::vector<TopoDevice> GlobalDevstock::GetClouds() const {
    return d->devicesWhere([](const TopoDevice& device) { return DeviceType::IsWanOrLan(device.subType); });
}

// Also drops the device's layer-2 tables. With removeLinks 0 its links stay in the list and keep
// naming it.
bool GlobalDevstock::DeleteDevice(const std::string& name, int removeLinks, int) {
    auto it = d->devices.find(key(name));
    if (it == d->devices.end()) {
        return false;
    }
    // Copied before the erase, which destroys the record, because the tables and links are still
    // to be removed by this name.
    const std::string realName = it->second.device.name;
    d->devices.erase(it);
    d->reindex();
    m_layer2.Remove(realName);
    if (removeLinks) {
        std::erase_if(m_links, [&](const LinkEntry& l) { return l.touches(realName); });
        d->rekeyLinks(m_links);
    }
    return true;
}

// Removes many devices with a single rebuild of the indexes and a single pass over the links,
// where DeleteDevice would repeat both for each one. Links go in every case here. The predicate
// sees devices without their interfaces and must not change the topology, as it runs while the map
// is being erased from.
size_t GlobalDevstock::DeleteDevicesWhere(const std::function<bool(const TopoDevice&)>& doomed) {
    std::vector<std::string> gone;
    std::erase_if(d->devices, [&](const auto& entry) {
        if (!doomed(entry.second.device))
            return false;
        gone.push_back(entry.second.device.name);
        return true;
    });
    if (gone.empty())
        return 0;
    d->reindex();
    for (const std::string& n : gone)
        m_layer2.Remove(n);
    // Lower-case keys in a set let each link be tested with two lookups, whatever the case its
    // ends are spelt in and however many devices went.
    std::unordered_set<std::string> goneKeys;
    for (const std::string& n : gone)
        goneKeys.insert(key(n));
    std::erase_if(m_links, [&](const LinkEntry& l) {
        return goneKeys.count(key(l.device1)) || goneKeys.count(key(l.device2));
    });
    d->rekeyLinks(m_links);
    return gone.size();
}

size_t GlobalDevstock::DeviceCount() const {
    return d->devices.size();
}

// When several interfaces share the address, the device of the one indexed first is given;
// FindDevicesByIp gives them all.
TopoDevice GlobalDevstock::FindDeviceByIp(const IpAddress& ip) const {
    auto it = d->byIp.find(ip.toUint());
    if (it == d->byIp.end() || it->second.empty()) {
        return {};
    }
    return FindDevice(it->second.front().first, false);
}

// Text that is not an address gives the same invalid device as an address nobody has.
TopoDevice GlobalDevstock::FindDeviceByIp(const std::string& ipText) const {
    auto ip = IpAddress::parse(ipText);
    return ip ? FindDeviceByIp(*ip) : TopoDevice{};
}

// Appends to out and returns just the number added: with 2 entries there already and 3 matches,
// out holds 5 and the result is 3. A device appears once per matching interface, so it may come up
// repeatedly.
size_t GlobalDevstock::FindDevicesByIp(std::vector<std::pair<TopoDevice, TopoInterface>>& out,
                                       const std::string& ipText) const {
    const size_t before = out.size();
    auto ip = IpAddress::parse(ipText);
    if (!ip) {
        return 0;
    }
    auto it = d->byIp.find(ip->toUint());
    if (it == d->byIp.end()) {
        return 0;
    }
    for (const auto& [devKey, ifName] : it->second) {
        const Impl::Rec* rec = d->find(devKey);
        const TopoInterface* i = rec ? d->findIf(*rec, ifName) : nullptr;
        if (i) {
            out.emplace_back(rec->device, *i);
        }
    }
    return out.size() - before;
}

std::optional<TopoInterface> GlobalDevstock::FindInterfaceByIp(const IpAddress& ip) const {
    auto it = d->byIp.find(ip.toUint());
    if (it == d->byIp.end() || it->second.empty()) {
        return std::nullopt;
    }
    return FindInterface(it->second.front().first, it->second.front().second);
}

// For a MAC address on several interfaces, multimap::find may give any one of them; use
// FindInterfacesByMac where the choice matters.
std::optional<TopoInterface> GlobalDevstock::FindInterfaceByMac(const MacAddress& mac) const {
    auto it = d->byMac.find(mac);
    if (it == d->byMac.end()) {
        return std::nullopt;
    }
    return FindInterface(it->second.first, it->second.second);
}

std::vector<TopoInterface> GlobalDevstock::FindInterfacesByMac(const MacAddress& mac) const {
    std::vector<TopoInterface> out;
    const auto [from, to] = d->byMac.equal_range(mac);
    for (auto it = from; it != to; ++it)
        if (auto i = FindInterface(it->second.first, it->second.second))
            out.push_back(*i);
    return out;
}

// Collects the interfaces of every indexed subnet that contains the address, the most specific
// subnet first. An interface with addresses in two such subnets is listed twice.
std::vector<TopoInterface> GlobalDevstock::FindInterfacesOnSubnetOf(const IpAddress& ip) const {
    std::vector<TopoInterface> out;
    for (int len = 31; len >= 0; --len) {
        auto it = d->bySubnet.find(NetAddress(ip, len));
        if (it == d->bySubnet.end()) {
            continue;
        }
        for (const auto& [devKey, ifName] : it->second) {
            if (auto i = FindInterface(devKey, ifName)) {
                out.push_back(*i);
            }
        }
    }
    return out;
}

std::vector<TopoInterface> GlobalDevstock::GetInterfaces(const std::string& device) const {
    const Impl::Rec* rec = d->find(device);
    return rec ? rec->interfaces : std::vector<TopoInterface>{};
}

std::optional<TopoInterface> GlobalDevstock::FindInterface(const std::string& device,
                                                           const std::string& iface) const {
    const Impl::Rec* rec = d->find(device);
    const TopoInterface* i = rec ? d->findIf(*rec, iface) : nullptr;
    if (!i) {
        return std::nullopt;
    }
    return *i;
}

// For callers that want a plain value: a miss gives a default interface, for which isValid() is
// false.
TopoInterface GlobalDevstock::GetInterface(const std::string& device, const std::string& iface) const {
    return FindInterface(device, iface).value_or(TopoInterface{});
}

std::vector<SwitchPort> GlobalDevstock::GetSwitchPorts(const std::string& device) const {
    const Impl::Rec* rec = d->find(device);
    return rec ? rec->ports : std::vector<SwitchPort>{};
}

// Ports are not indexed, so the device's list is searched by normalised name. A miss gives a port
// for which isValid() is false.
SwitchPort GlobalDevstock::FindSwitchPort(const std::string& device, const std::string& port) const {
    const Impl::Rec* rec = d->find(device);
    if (!rec) {
        return {};
    }
    const std::string k = ifKey(port);
    for (const auto& p : rec->ports) {
        if (ifKey(p.name) == k) {
            return p;
        }
    }
    return {};
}

std::vector<std::string> GlobalDevstock::GetLabelValues(const std::string& device, const std::string& iface,
                                                        const std::string& label) const {
    // The labels a map can show for an interface: its address and its description.
    std::vector<std::string> out;
    auto i = FindInterface(device, iface);
    if (!i) {
        return out;
    }
    // An empty label asks for both values, the address before the description; any other unknown
    // label gives an empty list.
    if (label.empty() || label == "ip") {
        if (!i->ip.isNull()) {
            out.push_back(i->ip.textFormByMaskLen());
        }
    }
    if ((label.empty() || label == "description") && !i->description.empty()) {
        out.push_back(i->description);
    }
    return out;
}

// Neighbours come in the order of the links, each spelling of a name once, even when several links
// lead to it. An empty iface takes in all the device's interfaces.
std::vector<std::string> GlobalDevstock::GetNeighborDevices(const std::string& device,
                                                            const std::string& iface, bool layer2) const {
    std::vector<std::string> out;
    const auto& cfg = InterfaceTypeCfg::Instance();
    for (const auto& l : m_links) {
        if ((l.kind == LinkEntry::Kind::L2) != layer2) {
            continue;
        }
        auto consider = [&](const std::string& d1, const std::string& i1, const std::string& d2) {
            if (key(d1) == key(device) && (iface.empty() || cfg.sameInterface(i1, iface)) &&
                std::find(out.begin(), out.end(), d2) == out.end()) {
                out.push_back(d2);
            }
        };
        // A link is stored in one direction, so both ends are tried: for a link R1 to R2, asking
        // about R2 finds R1 through the second call.
        consider(l.device1, l.interface1, l.device2);
        consider(l.device2, l.interface2, l.device1);
    }
    return out;
}

std::vector<std::string> GlobalDevstock::GetInterfaceNeighbors(const TopoInterface& iface,
                                                               bool layer2) const {
    return GetNeighborDevices(iface.deviceName, iface.name, layer2);
}

// The neighbour's first interface whose primary address shares a subnet with the primary address
// of iface. Secondary addresses are not compared, and no match gives a null location.
IpLocation GlobalDevstock::GetFacingLocation(const std::string& neighbor, const TopoInterface& iface) const {
    if (iface.ip.isNull()) {
        return {};
    }
    for (const auto& i : GetInterfaces(neighbor)) {
        if (!i.ip.isNull() && i.ip.inSameNet(iface.ip)) {
            return i.ip;
        }
    }
    return {};
}

// An unknown subnet still comes back in the result, but with no members, so isValid() is false.
LanInfo GlobalDevstock::GetLanInfo(const NetAddress& subnet) const {
    LanInfo lan;
    lan.subnet = subnet;
    // The subnet index holds primary and secondary addresses alike.
    const auto it = d->bySubnet.find(subnet);
    if (it == d->bySubnet.end())
        return lan;
    for (const auto& [devKey, ifName] : it->second) {
        const Impl::Rec* rec = d->find(devKey);
        const TopoInterface* i = rec ? d->findIf(*rec, ifName) : nullptr;
        if (!i)
            continue;
        IpAddress ip = i->ip.unmaskedAddress();
        if (i->ip.isNull() || NetAddress(i->ip) != subnet)
            for (const IpLocation& s : i->secondaryIps)
                if (!s.isNull() && NetAddress(s) == subnet)
                    ip = s.unmaskedAddress();
        lan.members.push_back({rec->device.name, i->name, ip});
    }
    return lan;
}

// Lists every subnet some interface has an address in, including those with a single member, so it
// covers more than the LAN devices TopologyBuilder makes.
std::vector<NetAddress> GlobalDevstock::GetLans() const {
    // The subnet index is ordered and holds secondary addresses too.
    std::vector<NetAddress> out;
    out.reserve(d->bySubnet.size());
    for (const auto& [subnet, members] : d->bySubnet)
        out.push_back(subnet);
    return out;
}
