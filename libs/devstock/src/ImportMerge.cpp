// Typing and merging imported devices.
#include "ImportMerge.h"

#include "corelib/DeviceType.h"
#include "corelib/StrFormat.h"
#include "devstock/ConfiguredInterfaces.h"
#include "netprims/DataFolder.h"
#include "netprims/InterfaceTypeCfg.h"

#include <algorithm>
#include <set>

namespace importing {

namespace {

// Decides what kind of device an imported configuration describes, and writes devices with their
// interfaces and switch ports into a new topology. The text helpers feed DeviceTypeOf, which
// MergeConfigured asks only when the workspace has no type for the device. The merge functions
// read the current topology and write only to result. MergeConfigured and MergeKnown share the
// steps that take maker and model and that fill interface gaps from show output, while CopyDevice
// passes a device through unchanged.
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The model is upper-cased before comparing, so the prefixes must be given in upper case. A null
// version matches nothing.
bool ModelStarts(const VersionInfo* v, std::initializer_list<const char*> prefixes) {
    if (!v)
        return false;
    const std::string model = StlHelper::toUpper(v->model);
    for (const char* p : prefixes)
        if (model.rfind(p, 0) == 0)
            return true;
    return false;
}

// Switch families by their model numbers; a model the list lacks says nothing.
bool ModelIsSwitch(const VersionInfo* v) {
    return ModelStarts(v, {"WS-C",  "C9200", "C9300", "C9400", "C9500", "C9600", "C3850",
                           "C3650", "C2960", "IE-",   "N9K",   "N7K",   "N5K",   "N3K",
                           "NEXUS", "DCS-",  "CCS-",  "7050",  "7280",  "7060"});
}

bool ModelIsRouter(const VersionInfo* v) {
    return ModelStarts(v, {"CISCO", "ISR", "ASR", "C8", "CSR", "NCS", "XRV", "C1111", "C1100"});
}

bool RoutesBetweenVlans(const std::string& config, const DeviceConfig& cfg) {
    // The leading line break ties each command to the start of a line, so "no ip routing" does not
    // count as "ip routing".
    if (Has(config, "\nip routing") || Has(config, "\nfeature interface-vlan") ||
        Has(config, "\n no switchport") || Has(config, "\n  no switchport") ||
        Has(config, "\n   no switchport"))
        return true;
    // Addressed VLAN interfaces route on the switches that enable routing
    // by default; a management address alone does not make a router.
    int addressedVlans = 0;
    for (const ConfigInterface& i : cfg.interfaces)
        if (!i.ip.isNull() && StlHelper::toUpper(i.name).rfind("VLAN", 0) == 0)
            ++addressedVlans;
    // One addressed VLAN is taken as management and two or more as routing. IOS and IOS XE are
    // left out, so there only the commands tested above count.
    return addressedVlans > 1 && cfg.os != DeviceOs::IosXe && cfg.os != DeviceOs::Ios;
}

} // namespace

int DeviceTypeOf(const std::string& config, const DeviceConfig& cfg, const VersionInfo* version) {
    // The configuration's own system wins; the version's is used only when that one is unknown.
    const DeviceOs os = cfg.os != DeviceOs::Unknown ? cfg.os : version ? version->os : DeviceOs::Unknown;
    // Firewalls are tested first, so a "nameif" line decides even when the system is unknown or
    // the ports look like a switch's.
    if (os == DeviceOs::Asa || Has(config, "\nnameif ") || Has(config, " nameif ") ||
        config.rfind("ASA Version", 0) == 0 || Has(config, "\nASA Version") ||
        ModelStarts(version, {"ASA", "FPR", "FIREPOWER"}))
        return DeviceType::firewall;
    if (os == DeviceOs::IosXr)
        return DeviceType::router;
    const bool switchports = std::any_of(cfg.interfaces.begin(), cfg.interfaces.end(),
                                         [](const ConfigInterface& i) { return !i.switchportMode.empty(); });
    const bool switchFamily = os == DeviceOs::NxOs || os == DeviceOs::Eos || ModelIsSwitch(version);
    // A single interface with a switchport mode rules out a router, whatever the model. Without
    // one, an "ISR4331" on IOS XE is a router, while a "WS-C2960X" goes on to the switch test. The
    // router models matter here only for NX-OS and EOS, which otherwise count as switch families.
    if (!switchports && (!switchFamily || ModelIsRouter(version)))
        return DeviceType::router;
    return RoutesBetweenVlans(config, cfg) ? DeviceType::l3_switch : DeviceType::lan_switch;
}

std::string VendorOf(DeviceOs os) {
    switch (os) {
    case DeviceOs::Ios:
    case DeviceOs::IosXe:
    case DeviceOs::NxOs:
    case DeviceOs::IosXr:
    case DeviceOs::Asa:
        return "Cisco";
    case DeviceOs::Eos:
        return "Arista";
    case DeviceOs::Unknown:
        break;
    }
    return {};
}

namespace {

// Maker and model as the version says, else the maker the configuration's
// system gives; what neither says stays as the workspace had it.
void TakeMakerAndModel(TopoDevice& dev, const GatheredFacts& facts) {
    // The version's maker replaces a known one, but the maker derived from the system only fills
    // an empty field.
    if (facts.version && !facts.version->vendor.empty())
        dev.vendor = facts.version->vendor;
    else if (dev.vendor.empty() && facts.config)
        dev.vendor = VendorOf(facts.config->os);
    if (facts.version && !facts.version->model.empty())
        dev.model = facts.version->model;
}

// What "show interfaces" adds to a configured interface: its hardware
// address, and its description and bandwidth where the configuration is silent.
void Enrich(TopoInterface& i, const GatheredFacts& facts) {
    const auto& names = InterfaceTypeCfg::Instance();
    for (const InterfaceStatus* s : facts.interfaces) {
        // Names are matched by sameInterface rather than as plain text. The loop does not stop at
        // a match, so a later output can still fill what an earlier one left empty.
        if (!names.sameInterface(s->name, i.name))
            continue;
        if (i.mac.isNull() && !s->mac.isNull())
            i.mac = s->mac;
        if (i.description.empty())
            i.description = s->description;
        // A bandwidth equal to the default for the interface name counts as not configured. With a
        // default of 1000000 and a reported 100000, the interface takes 100000, and later outputs
        // then leave it alone.
        if (s->bandwidthKbps > 0 && i.bandwidthKbps == names.getBandwidth(i.name))
            i.bandwidthKbps = s->bandwidthKbps;
    }
}

} // namespace

void MergeConfigured(const GlobalDevstock& current, const std::string& name, const GatheredFacts& facts,
                     GlobalDevstock& result) {
    // The caller must have a configuration in facts, as the pointer is used without a test.
    const DeviceConfig& cfg = *facts.config;
    TopoDevice dev = current.FindDevice(name);
    if (!dev.isValid()) {
        dev = TopoDevice{};
        dev.name = name;
    }
    // A type the engineer gave stays; a device the workspace could not type
    // takes the one its configuration tells.
    if (dev.mainType == 0 || dev.mainType == DeviceType::unknown_device)
        dev.mainType = dev.subType = DeviceTypeOf(facts.configText, cfg, facts.version);
    TakeMakerAndModel(dev, facts);
    dev.configFileName = QVDataFolder::TableFileName(name, DeviceTable::Config);
    // A configuration without a gateway leaves the known one in place.
    if (!cfg.defaultGateway.isNull())
        dev.defaultGateway = cfg.defaultGateway;
    // Interfaces are added to result one by one below, so the copied device goes in without its
    // old list.
    dev.interfaces.clear();
    result.AddDevice(dev);

    for (const ConfigInterface& ci : cfg.interfaces) {
        TopoInterface i = ConfiguredInterface(name, ci);
        Enrich(i, facts);
        result.AddInterface(i);
        SwitchPort sp;
        if (ConfiguredSwitchPort(name, ci, sp))
            result.AddSwitchPort(sp);
    }
    // What the workspace knew of the device and the configuration leaves out stays.
    std::set<std::string> inConfig;
    // Both sides of the comparison are expanded to the full name and upper-cased, so a short and a
    // long spelling of one port count as the same and it is not added twice.
    for (const ConfigInterface& ci : cfg.interfaces)
        inConfig.insert(StlHelper::toUpper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(ci.name)));
    const auto kept = [&](const std::string& port) {
        return inConfig.count(StlHelper::toUpper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(port))) ==
               0;
    };
    for (const TopoInterface& old : current.GetInterfaces(name))
        if (kept(old.name))
            result.AddInterface(old);
    // An old switch port is dropped when the configuration names its interface, even if
    // ConfiguredSwitchPort gave no port for it: the configuration has the last word on interfaces
    // it lists.
    for (const SwitchPort& old : current.GetSwitchPorts(name))
        if (kept(old.name))
            result.AddSwitchPort(old);
}

void MergeKnown(const GlobalDevstock& current, const TopoDevice& device, const GatheredFacts& facts,
                GlobalDevstock& result) {
    TopoDevice dev = device;
    TakeMakerAndModel(dev, facts);
    dev.interfaces.clear();
    result.AddDevice(dev);
    // Each interface is taken by value, so Enrich fills the copy and current stays as it was.
    for (TopoInterface i : current.GetInterfaces(device.name)) {
        Enrich(i, facts);
        result.AddInterface(i);
    }
    for (const SwitchPort& p : current.GetSwitchPorts(device.name))
        result.AddSwitchPort(p);
}

void CopyDevice(const GlobalDevstock& current, const TopoDevice& dev, GlobalDevstock& result) {
    result.AddDevice(dev);
    // Interfaces and ports are looked up in current by the device's name, so dev must carry the
    // name it has there.
    for (const TopoInterface& i : current.GetInterfaces(dev.name))
        result.AddInterface(i);
    for (const SwitchPort& p : current.GetSwitchPorts(dev.name))
        result.AddSwitchPort(p);
}

} // namespace importing
