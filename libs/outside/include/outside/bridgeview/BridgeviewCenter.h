// Layer-2 map centre (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

class BridgeviewCenter : public CModhubBase {
    MODHUB_CENTRE(BridgeviewCenter, "BridgeviewCenter", "")
public:
    // What each operation is called in its notice: the module's own maps are
    // not in this version yet; what it reads from the live network is not
    // available on this platform.
    static constexpr const char* kLayer2 = "The layer-2 map module";
    static constexpr const char* kConnectivity = "Layer-2 connectivity from the live network";
    static constexpr const char* kSwitchTable = "The live switch table";
    static constexpr const char* kSpanningTree = "The live spanning tree";
    static constexpr const char* kNeighbourTable = "The live neighbour table";
    static constexpr const char* kVerifySwitch = "Checking a switch against the live network";
    static constexpr const char* kOneIpTable = "The live one-IP table of a subnet";
    // The layer-2 views the main frame's commands open: not available here.
    virtual bool ShowLayer2Map() { return outside::TellNotYet(kLayer2); }
    virtual bool ShowLayer2Connectivity() { return outside::TellNotAvailable(kConnectivity); }
    virtual bool ShowSwitchTable(const std::string& device, int flags) {
        return outside::TellNotAvailable(kSwitchTable);
    }
    virtual bool ShowSpanningTree() { return outside::TellNotAvailable(kSpanningTree); }
    virtual bool ShowNeighbourTable(const std::string& device, int flags) {
        return outside::TellNotAvailable(kNeighbourTable);
    }
    // The check of a switch on a map (the map view, a text, a value): not
    // available here.
    virtual bool VerifySwitch(void* view, const std::string& text, std::intptr_t value) {
        OUTSIDE_RECORD("BridgeviewCenter::VerifySwitch " + text);
        return outside::TellNotAvailable(kVerifySwitch);
    }
    // The one-IP table of a subnet (the subnet text, the LAN type 1007): the
    // layer-2 tables are not available here.
    virtual bool ShowOneIpTable(const std::string& subnet, int type) {
        OUTSIDE_RECORD("BridgeviewCenter::ShowOneIpTable " + subnet);
        return outside::TellNotAvailable(kOneIpTable);
    }
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    // The layer-2 map of a group's devices (their distinct names and types).
    virtual bool ShowDevicesLayer2(const std::vector<std::string>& names, const std::vector<int>& keys) {
        OUTSIDE_RECORD("BridgeviewCenter::ShowDevicesLayer2 " + std::to_string(names.size()));
        return outside::TellNotYet(kLayer2);
    }
    // The devices and the segments shown as links of a map (names and sub
    // types, in parallel), handed to the layer-2 map of our own that is
    // still to come.
    static constexpr const char* kMapToLayer2 = "Drawing a map's devices on a layer-2 map";
    virtual bool ReceiveMapDevices(const std::vector<std::string>& names, const std::vector<int>& types) {
        OUTSIDE_RECORD("BridgeviewCenter::ReceiveMapDevices " + std::to_string(names.size()));
        return outside::TellNotYet(kMapToLayer2);
    }
    virtual void Refresh() { OUTSIDE_RECORD("BridgeviewCenter::Refresh"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("BridgeviewCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BridgeviewCenter::Cleanup"); }
    virtual void DeviceSymbolsReloaded() { OUTSIDE_RECORD("BridgeviewCenter::DeviceSymbolsReloaded"); }
    // Builds the layer-2 topology from the cached live data of a data folder.
    virtual bool BuildL2FromCache(const std::string& dataFolder, int flags) {
        OUTSIDE_RECORD("BridgeviewCenter::BuildL2FromCache " + dataFolder);
        return false;
    }
};

class BridgeviewCenterImpl {
public:
    static void Destroy() { OUTSIDE_RECORD("BridgeviewCenterImpl::Destroy"); }
};
