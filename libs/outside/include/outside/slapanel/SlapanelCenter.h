// Live access and IP SLA (stand-in). Live access to devices is not available
// on this platform.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <map>
#include <string>
#include <vector>

class CWnd;

class SlapanelCenter : public CModhubBase {
    MODHUB_CENTRE(SlapanelCenter, "SlapanelCenter", "")
public:
    // Live access of the main frame's commands: not available here.
    virtual bool TuneLiveAccess(const std::string& device, int all) {
        return outside::TellNotAvailable(kLiveAccess);
    }
    virtual bool ShowLiveSettingsPane() { return outside::TellNotAvailable(kLiveSettings); }
    virtual bool ShowLiveSettings(int mode) { return outside::TellNotAvailable(kLiveSettings); }
    virtual bool OpenLiveAccessForDevice(const std::string& device) {
        return outside::TellNotAvailable(kLiveAccess);
    }
    virtual bool ActivateLiveAccess() { return outside::TellNotAvailable(kLiveAccess); }
    virtual bool ShowCommandResults() { return outside::TellNotAvailable(kLiveAccess); }
    // Live mode after the access settings were reloaded.
    virtual void SetLiveMode(bool on) { OUTSIDE_RECORD("SlapanelCenter::SetLiveMode"); }
    static constexpr const char* kLiveSettings = "Live network settings";
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    // The call is recorded as "SlapanelCenter::RunDeviceCommand <command>
    // device=<name> type=<type>".
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        OUTSIDE_RECORD("SlapanelCenter::RunDeviceCommand " + std::to_string(command) + " device=" + device +
                       " type=" + std::to_string(type));
        return outside::TellDeviceCommandNotAvailable(command);
    }
    // Live access to a text the map hands over (a device name or address,
    // a site's name) with the map's value for it (1 an unknown device, 4 a
    // site, 1021 an address the workspace does not know) and the view that
    // asks: not available here.
    virtual bool OpenLiveAccess(const std::string& text, int value, void* view) {
        OUTSIDE_RECORD("SlapanelCenter::OpenLiveAccess " + text + " value=" + std::to_string(value));
        return outside::TellNotAvailable(kLiveAccess);
    }
    // Live access to a switch port (device and port): not available here.
    virtual bool OpenPortLiveAccess(const std::string& device, const std::string& port) {
        OUTSIDE_RECORD("SlapanelCenter::OpenPortLiveAccess device=" + device + " port=" + port);
        return outside::TellNotAvailable(kLiveAccess);
    }
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("SlapanelCenter::SetMainFrame"); }
    virtual bool IsDiscovering() { return false; }
    virtual std::string GetPaneTitle(int paneId) { return "IP Accounting"; }
    virtual void OnClosing() { OUTSIDE_RECORD("SlapanelCenter::OnClosing"); }
    virtual void Cleanup() { OUTSIDE_RECORD("SlapanelCenter::Cleanup"); }
    virtual void DeviceSymbolsReloaded() { OUTSIDE_RECORD("SlapanelCenter::DeviceSymbolsReloaded"); }
    // Live access to the named devices of a map (device names joined by line
    // feeds, the map's name and file): not available here.
    virtual bool OpenLiveAccessForMapObjects(const std::string& devices, const std::string& mapName,
                                             const std::string& mapFile) {
        return outside::TellNotAvailable(kLiveAccess);
    }
    // Live access to the devices a map hands over: their names, each
    // device's interfaces, a path's source and destination address (empty
    // otherwise), the map's name and file. Recorded as "SlapanelCenter::
    // OpenLiveAccessForMapObjects <devices> <interfaces> <source> <destination>
    // <map name>"; running show commands on devices is not available here.
    virtual bool
    OpenLiveAccessForMapObjects(const std::vector<std::string>& devices,
                                const std::map<std::string, std::vector<std::string>>& interfaces,
                                const std::string& source, const std::string& destination,
                                const std::string& mapName, const std::string& mapFile) {
        std::size_t count = 0;
        for (const auto& entry : interfaces)
            count += entry.second.size();
        OUTSIDE_RECORD("SlapanelCenter::OpenLiveAccessForMapObjects " + std::to_string(devices.size()) + " " +
                       std::to_string(count) + " " + source + " " + destination + " " + mapName);
        return outside::TellNotAvailable(kShowCommands);
    }
    // Discovery of the live network: not available here.
    virtual bool DiscoverLiveNetwork(void* frame) { return outside::TellNotAvailable(kDiscovery); }
    // The discovery page of the workspace wizard (the wizard, 1): none here,
    // so the wizard shows in its place that discovery is not available.
    virtual CWnd* CreateDiscoveryPage(CWnd* wizard, int mode) {
        OUTSIDE_RECORD("SlapanelCenter::CreateDiscoveryPage");
        return nullptr;
    }
    // Whether discovery runs on that page (the page, 1).
    virtual bool IsDiscoveryRunning(CWnd* page, int mode) { return false; }
    // Retrieval of a device's live configuration (host, sub type, mode, 0):
    // not available here.
    virtual bool RetrieveDeviceConfig(const std::string& host, int subType, int mode, int flags) {
        OUTSIDE_RECORD("SlapanelCenter::RetrieveDeviceConfig " + host);
        return outside::TellNotAvailable(kLiveRetrieval);
    }
    // Whether a live task keeps devices from being removed (main window, 1):
    // no live task runs here.
    virtual bool IsLiveTaskRunning(void* mainWnd, int mode) { return false; }
    // Live access to a device with two texts (name, type, the texts, the
    // owner window, 0): not available here.
    virtual int RunLiveAccessWithTexts(const std::string& device, int type, const std::string& first,
                                       const std::string& second, void* owner, int flags) {
        OUTSIDE_RECORD("SlapanelCenter::RunLiveAccessWithTexts " + device);
        outside::TellNotAvailable(kLiveAccess);
        return 0;
    }
    // A live-access task on a device (name, type, two texts, a number, a
    // last text, the owner window): not available here.
    virtual bool RunLiveAccessTask(const std::string& device, int type, const std::string& first,
                                   const std::string& second, int number, const std::string& last,
                                   void* owner) {
        OUTSIDE_RECORD("SlapanelCenter::RunLiveAccessTask " + device);
        return outside::TellNotAvailable(kLiveAccess);
    }
    // The live-data commands of a workspace group (its name and scope code:
    // 1 link group, 2 device group, 4 site, 5 a site's own devices) and of
    // a list of devices: not available here.
    virtual bool RetrieveLiveData(const std::string& scope, int code) {
        OUTSIDE_RECORD("SlapanelCenter::RetrieveLiveData " + scope);
        return outside::TellNotAvailable(kLiveRetrieval);
    }
    virtual bool TuneLiveAccessOfScope(const std::string& scope, int code) {
        OUTSIDE_RECORD("SlapanelCenter::TuneLiveAccessOfScope " + scope);
        return outside::TellNotAvailable(kLiveAccess);
    }
    virtual bool CreateAssetReport(const std::string& scope, int code) {
        OUTSIDE_RECORD("SlapanelCenter::CreateAssetReport " + scope);
        return outside::TellNotAvailable(kAssetReport);
    }
    // The same words as the device command 33837.
    virtual bool ExecuteShowCommands(const std::vector<std::string>& devices) {
        OUTSIDE_RECORD("SlapanelCenter::ExecuteShowCommands " + std::to_string(devices.size()));
        return outside::TellNotAvailable(kShowCommands);
    }
    static constexpr const char* kAssetReport = "Asset reports of live devices";
    static constexpr const char* kShowCommands = "Executing show commands on devices";
    static constexpr const char* kLiveRetrieval = "Live retrieval of device configurations";
    static constexpr const char* kLiveAccess = "Live access to devices";
    static constexpr const char* kDiscovery = "Discovery of the live network";
    static constexpr const char* kDiscoveryMissing =
        "Discovery of the live network is not available on this platform. Finish the wizard to "
        "work with the new workspace; configuration files and show output can be imported into it "
        "with Import Files.";
};
