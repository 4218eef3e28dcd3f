// The commands of the device tree's menus. They act on the device tree's
// selected item (or, for the selection menu, on every selected device): most
// go on to the context helper, which carries out a device command wherever
// it was chosen; the others show the device's properties, add devices of a
// folder's type, work on an interface's address or remove devices from the
// workspace. Every command checks the item's kind and the engineer's rights
// itself; a menu that greyed or left out an entry is no guarantee.
#pragma once

#include "mfc/CCmdTarget.h"

#include <string>
#include <vector>

class ObjectBrowser;

namespace browser {

struct DeviceRef;

class DeviceTreeCommands : public CCmdTarget {
public:
    explicit DeviceTreeCommands(ObjectBrowser& browser);

    // Adds a device of a type by hand (also the main frame's add commands).
    void AddDeviceOfType(int type);
    // Starts a monitor of the device (also the map's context operations).
    void MonitorDevice(const std::string& hostName, int type);

    static constexpr const char* kConfirmRemove =
        "Are you sure you want to remove the selected device(s) from the workspace?";
    static constexpr const char* kConfirmDeleteEndSystem = "Are you sure you want to delete the end system?";
    static constexpr const char* kNoEndSystem = "The end system does not exist in the workspace.";
    static constexpr const char* kNoWorkspace = "Please open or create a workspace first.";
    static constexpr const char* kAddManuallyRefused =
        "Add Device Manually operation requires higher privilege level than your current account has. "
        "Please contact your Quorvane administrator for more details. ";
    static constexpr const char* kRemoveRefused =
        "Remove devices operation requires higher privilege level than your current account has. Please "
        "contact your Quorvane administrator for more details.";
    static constexpr const char* kSitesRefused =
        "Add devices to site operation requires higher privilege level than your current account has. Please "
        "contact your Quorvane administrator for more details.";

    // Handlers, public for the tests that drive one directly.
    void OnForwardDeviceCommand(UINT id);
    void OnSelectionCommand(UINT id);
    void OnProperties();
    void OnAddDeviceManually();
    void OnAddDeviceFromConfigFile();
    void OnAddWlc();
    void OnAddLwap();
    void OnAddMplsCloud();
    void OnModifyMplsCloud();
    void OnRemoveMplsCloud();
    void OnGenerateVirtualRoutingTable();
    void OnViewVirtualRoutingTable();
    void OnInterfaceCommand(UINT id);
    void OnExternalTool(UINT id);
    void OnChangeSubType(UINT id);
    void OnFixupRouteTable();
    void OnNatTable();
    void OnLayer2Command();
    void OnRouterDeviceData();
    void OnUpdateRouterDeviceData(CCmdUI* pCmdUI);
    void OnExecuteShowCommands();
    void OnViewShowCommandOutputs();
    void OnCollaborationCommand(UINT id);
    void OnCollaborationDataCommand(UINT id);
    void OnUpdateCollaborationDataCommand(CCmdUI* pCmdUI);
    void OnDeviceTypeCommand();
    void OnMonitorDevice();
    void OnShareSelectedObject();
    void OnModifyEndSystem(UINT id);
    void OnDeleteEndSystem();
    void OnDevicepanelDeviceCommand(UINT id);
    void OnNoEffect() {}

private:
    // The device of the selected item, when it is (or lies below) a device.
    bool SelectedDevice(DeviceRef& device) const;
    std::string SelectedText() const;
    void RemoveFromWorkspace(const std::vector<std::string>& hostNames);
    ObjectBrowser& m_browser;
    DECLARE_MESSAGE_MAP()
};

} // namespace browser
