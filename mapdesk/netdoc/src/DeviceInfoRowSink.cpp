// The device information sink and the parts of a device's information
// document.
#include "netdoc/DeviceInfoDoc.h"

#include "DocConfigFiles.h"

#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/StrFormat.h"
#include "devstock/DeviceUtility.h"
#include "devstock/GlobalDevstock.h"
#include "netdoc/ConfigSecretMask.h"
#include "netprims/InterfaceTypeCfg.h"
#include "topostore/Topostore.h"

#include <algorithm>

namespace netdoc {

namespace {

std::string DeviceConfigText(const std::string& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // With no current workspace the device is a default one, which fails the isValid test below,
    // so the result is empty text and not an error.
    const TopoDevice d = topo ? topo->GetDevice(device) : TopoDevice();
    std::string text;
    if (d.isValid())
        ReadWholeFile(BaselineConfigPath(d), text);
    return text;
}

} // namespace

std::vector<RoutingProtocol> WorkspaceInterfaceProtocols(const std::string& device,
                                                         const std::string& iface) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return {};
    // The configuration is read and parsed again on each call. As the sink's default protocol
    // source this runs once per link with a resolved far end, so long neighbour lists cost that
    // many reads.
    const auto facts = InterfaceConfigFacts::Parse(DeviceConfigText(device));
    return facts.InterfaceProtocols(iface, topo->GetInterface(device, iface).getPrimaryIp());
}

std::string WorkspaceBgpSection(const std::string& router) {
    return ConfigSecretMask::Apply(InterfaceConfigFacts::Section(DeviceConfigText(router), "router bgp"));
}

// ---- the sink ---------------------------------------------------------------

DeviceInfoDocImpl::DeviceInfoDocImpl()
    : m_protocols(WorkspaceInterfaceProtocols), m_bgp(WorkspaceBgpSection) {}

// Topology() then answers with the given topo and not the current workspace. Only the pointer is
// kept, so the topology must outlive the sink; null is allowed and makes the neighbour and BGP
// calls return 0.
DeviceInfoDocImpl::DeviceInfoDocImpl(const GlobalDevstock* topo, ProtocolSource protocols, BgpSource bgp)
    : m_ownWorkspace(false), m_topo(topo), m_protocols(std::move(protocols)), m_bgp(std::move(bgp)) {}

DeviceInfoDocImpl::~DeviceInfoDocImpl() {
    m_pNeighbours = nullptr;
    m_pKeyValues = nullptr;
    m_pBgp = nullptr;
}

const GlobalDevstock* DeviceInfoDocImpl::Topology() const {
    // The workspace is looked up on each call and not remembered, so a sink follows a change of
    // workspace. The result can be null, which callers test.
    return m_ownWorkspace ? GetCurrentGlobalDevstock(false) : m_topo;
}

void DeviceInfoDocImpl::AppendTableValue(KeyValues& table, const std::string& key, const std::string& value) {
    // Indexing creates the key on first use. Later values are added behind the earlier ones and
    // duplicates stay, so the order of calls is the order of values.
    table[key].push_back(value);
}

int DeviceInfoDocImpl::AddRow(const std::string& key, const std::string& value) {
    // A table that is not set means this kind of content is not collected: the call files nothing
    // and returns 0. An empty value, in contrast, is filed and counted.
    if (!m_pKeyValues)
        return 0;
    AppendTableValue(*m_pKeyValues, key, value);
    return 1;
}

int DeviceInfoDocImpl::AddBgpDocument(const std::string& key, const std::string& router) {
    const GlobalDevstock* topo = Topology();
    if (!m_pBgp || !topo || !m_bgp)
        return 0;
    const TopoDevice device = topo->GetDevice(router);
    if (!device.isValid() || !device.isRouter())
        return 0;
    // The source is asked by the name the topology holds, not by the spelling the caller passed.
    const std::string text = m_bgp(device.getName());
    if (text.empty())
        return 0;
    AppendTableValue(*m_pBgp, key, text);
    return 1;
}

int DeviceInfoDocImpl::AddNeighbourInterfaces(const std::string& device, const std::string& iface,
                                              const std::string& group, const std::string& sub,
                                              RoutingProtocol protocol) {
    const GlobalDevstock* topo = Topology();
    if (!topo || !m_pNeighbours)
        return 0;
    // The interface is resolved first, and the stored names from own are used from here on, so the
    // links are searched and compared with the topology's own spelling.
    const auto own = topo->FindInterface(device, iface);
    if (!own || !own->isValid())
        return 0;
    std::vector<LinkEntry> links;
    DeviceUtility::GetLinkEntriesInInterface(*topo, own->deviceName, own->name, links);
    int count = 0;
    for (const LinkEntry& link : links) {
        // A link may list this interface at either end. Device and interface are both compared,
        // since a link can join two ports of one device: for R1 e0 to R1 e1, asked about e1, the
        // first end does not match and e0 is correctly taken as the other side.
        const bool first = StlHelper::iequals(link.device1, own->deviceName) &&
                           InterfaceTypeCfg::Instance().sameInterface(link.interface1, own->name);
        const std::string& otherDevice = first ? link.device2 : link.device1;
        const std::string& otherIface = first ? link.interface2 : link.interface1;
        const TopoDevice neighbour = topo->GetDevice(otherDevice);
        const auto port = topo->FindInterface(otherDevice, otherIface);
        if (!neighbour.isValid() || !port || !port->isValid())
            continue;
        // A neighbour that runs another protocol is passed over; the walk goes on.
        const auto runs =
            m_protocols ? m_protocols(neighbour.getName(), port->name) : std::vector<RoutingProtocol>{};
        // Without a protocol source runs is empty, so no neighbour passes and the count stays 0.
        if (std::find(runs.begin(), runs.end(), protocol) == runs.end())
            continue;
        const std::string text =
            neighbour.getName() + "." + port->name + "(" + port->getPrimaryIp().textFormByMaskLen() + ")";
        // The group is created only once a neighbour has passed the tests, so an interface without
        // matching neighbours leaves no empty group behind. A new entry starts as a null pointer
        // and gets its table here.
        auto& inner = (*m_pNeighbours)[group];
        if (!inner)
            inner = std::make_unique<KeyValues>();
        AppendTableValue(*inner, sub, text);
        ++count;
    }
    return count;
}

// ---- the parts of the document ----------------------------------------------

int DevicePartDocument::Fill(const GlobalDevstock& topo, const std::string& host, IDeviceInfoDoc& sink,
                             int part, const DeviceInfoDocImpl::ProtocolSource& protocols) {
    const TopoDevice device = topo.FindDevice(host, true);
    if (!device.isValid())
        return 0;
    // Counts the rows the sink accepted, not those offered. A result of 0 can therefore mean an
    // unknown device, an unknown part or a sink that has no table for this part.
    int filed = 0;
    switch (part) {
    case kGeneral: {
        const auto* reg = device.getTypeRegister();
        filed += sink.AddRow("Host Name", device.getName());
        // A device type without a register entry still gets its row, with an empty value, as does
        // a null management address below.
        filed += sink.AddRow("Device Type", reg ? reg->GetDisplayName() : std::string());
        filed += sink.AddRow("Vendor", device.vendor);
        filed += sink.AddRow("Model", device.model);
        filed += sink.AddRow("Management IP",
                             device.manageIp.isNull() ? std::string() : device.manageIp.textForm());
        filed += sink.AddRow("Site", device.site);
        filed += sink.AddRow("Description", device.description);
        break;
    }
    case kInterfaces:
        for (const TopoInterface& i : device.interfaces) {
            // Both rows share the interface name as key, address first and description second. The
            // address row is filed even when empty, so a port without an address described as
            // "uplink" yields "" and then "uplink", and the position still tells which is which.
            filed += sink.AddRow(i.name, i.ip.isNull() ? std::string() : i.ip.textFormByMaskLen());
            filed += sink.AddRow(i.name, i.description);
        }
        break;
    case kNeighbours:
        for (const TopoInterface& i : device.interfaces) {
            for (const std::string& n : topo.GetInterfaceNeighbors(i))
                filed += sink.AddRow(i.name, n);
            // Skips only the protocol rows of this interface; its plain neighbours are already
            // filed.
            if (!protocols)
                continue;
            // This source tells what the near interface runs, while the sink checks the far end
            // with its own source. A neighbour is listed under a protocol only when both agree,
            // grouped by interface name and then protocol name.
            for (RoutingProtocol p : protocols(device.getName(), i.name))
                filed +=
                    sink.AddNeighbourInterfaces(device.getName(), i.name, i.name, RoutingProtocolName(p), p);
        }
        // Outside the interface loop, so the BGP section is filed at most once per device.
        if (device.isRouter())
            filed += sink.AddBgpDocument("BGP", device.getName());
        break;
    default:
        break;
    }
    return filed;
}

} // namespace netdoc
