// A device's information document, part by part, and the sink it is written
// into. DevicePartDocument writes the rows of one part (0 general, 1
// interfaces, 2 neighbours and routing) into any IDeviceInfoDoc;
// DeviceInfoDocImpl is the program's sink, built on the stack by the
// documentation actions, that files the rows into tables its caller owns. A
// kind of row whose table is not attached is refused.
#pragma once

#include "netdoc/InterfaceConfigFacts.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GlobalDevstock;

namespace netdoc {

class IDeviceInfoDoc {
public:
    // A key and one of its values; 1 when filed, 0 when refused.
    virtual int AddRow(const std::string& key, const std::string& value) = 0;
    // The BGP section of a router filed under key; 1 when a text was filed.
    virtual int AddBgpDocument(const std::string& key, const std::string& router) = 0;
    // The neighbours of a device's interface that run the protocol, filed
    // under group and sub; the number of texts filed.
    virtual int AddNeighbourInterfaces(const std::string& device, const std::string& iface,
                                       const std::string& group, const std::string& sub,
                                       RoutingProtocol protocol) = 0;
    virtual void Reserved3() = 0;

protected:
    ~IDeviceInfoDoc() = default;
};

class DeviceInfoDocImpl : public IDeviceInfoDoc {
public:
    using KeyValues = std::map<std::string, std::vector<std::string>>;
    // Group key -> (sub key -> texts); the sink creates the inner tables,
    // which then belong to the neighbour table.
    using NeighbourTable = std::map<std::string, std::unique_ptr<KeyValues>>;
    // The protocols an interface of a device runs.
    using ProtocolSource =
        std::function<std::vector<RoutingProtocol>(const std::string& device, const std::string& iface)>;
    // The configuration text of a router's BGP section, empty when none.
    using BgpSource = std::function<std::string(const std::string& router)>;

    // The open workspace's topology and configuration files.
    DeviceInfoDocImpl();
    // A given topology and sources (they must outlive the sink).
    DeviceInfoDocImpl(const GlobalDevstock* topo, ProtocolSource protocols, BgpSource bgp);
    ~DeviceInfoDocImpl();
    DeviceInfoDocImpl(const DeviceInfoDocImpl&) = delete;
    DeviceInfoDocImpl& operator=(const DeviceInfoDocImpl&) = delete;

    int AddRow(const std::string& key, const std::string& value) override;
    int AddBgpDocument(const std::string& key, const std::string& router) override;
    int AddNeighbourInterfaces(const std::string& device, const std::string& iface, const std::string& group,
                               const std::string& sub, RoutingProtocol protocol) override;
    void Reserved3() override {}

    // Appends value under key, the entry made on first use; order and repeats kept.
    static void AppendTableValue(KeyValues& table, const std::string& key, const std::string& value);

    // The tables, attached by the caller after construction (not owned).
    NeighbourTable* m_pNeighbours = nullptr;
    KeyValues* m_pKeyValues = nullptr;
    KeyValues* m_pBgp = nullptr;

private:
    const GlobalDevstock* Topology() const;
    bool m_ownWorkspace = true;
    const GlobalDevstock* m_topo = nullptr;
    ProtocolSource m_protocols;
    BgpSource m_bgp;
};

// The parts of a device's information document.
class DevicePartDocument {
public:
    enum : int { kGeneral = 0, kInterfaces = 1, kNeighbours = 2 };
    // Writes part `part` of the device into the sink; the number of rows
    // the sink filed, 0 for an unknown device or part.
    static int Fill(const GlobalDevstock& topo, const std::string& host, IDeviceInfoDoc& sink, int part,
                    const DeviceInfoDocImpl::ProtocolSource& protocols);
};

// The routing protocols of an interface and a router's BGP section, read from
// the device's configuration file in the open workspace (secrets masked).
std::vector<RoutingProtocol> WorkspaceInterfaceProtocols(const std::string& device, const std::string& iface);
std::string WorkspaceBgpSection(const std::string& router);

} // namespace netdoc
