// The asset report's reading of a configuration, over its blocks.
#include "netdoc/AssetReportFacts.h"

#include <algorithm>

namespace netdoc {
namespace {

// A linear search that keeps the order of first appearance: adding "OSPF", "BGP", "OSPF" leaves
// "OSPF", "BGP".
void AddOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

// The parsed blocks stay in the result because Interface and InterfaceProtocols look things up in
// them later; the plain fields are filled once here.
DeviceConfigFacts DeviceConfigFacts::Parse(std::string_view config) {
    DeviceConfigFacts facts;
    facts.m_blocks = chartroom::ConfigBlocks::Parse(config);
    for (const chartroom::ConfigRouter& router : facts.m_blocks.Routers())
        AddOnce(facts.protocols, router.protocol.Name());
    facts.location = facts.m_blocks.Location();
    facts.contact = facts.m_blocks.Contact();
    facts.version = facts.m_blocks.Version();
    return facts;
}

const chartroom::ConfigInterface* DeviceConfigFacts::Interface(const std::string& name) const {
    return m_blocks.FindInterface(name);
}

// Protocols named on the interface's own lines come first, then those of the routers covering its
// address. Both go through AddOnce, so a protocol found both ways is listed once. An interface
// without a block in the configuration gives an empty text.
std::string DeviceConfigFacts::InterfaceProtocols(const std::string& name) const {
    const chartroom::ConfigInterface* iface = Interface(name);
    if (!iface)
        return {};
    std::vector<std::string> names;
    for (const chartroom::ConfigProtocol& protocol : iface->protocols)
        AddOnce(names, protocol.Name());
    for (const chartroom::ConfigRouter* router : m_blocks.RoutersCovering(iface->ip.unmaskedAddress()))
        AddOnce(names, router->protocol.Name());
    std::string text;
    for (const std::string& protocol : names)
        text += (text.empty() ? "" : ", ") + protocol;
    return text;
}

} // namespace netdoc
