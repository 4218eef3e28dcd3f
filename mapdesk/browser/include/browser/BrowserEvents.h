// The events of the in-process dispatcher that the browser follows, and
// what each carries. A publisher of one of these passes what is listed
// here; the browser reads it during the call and keeps no pointer.
#pragma once

namespace browser_events {

enum : int {
    // The workspace (benchbase/WorkspaceEvents.h). 161 after opening, 163
    // before closing, 165 after its devices changed on the whole (the pane
    // refreshes).
    kWorkspace = 266,
    kWorkspaceOpened = 161,
    kWorkspaceClosing = 163,
    kWorkspaceChanged = 165,

    // Devices of the workspace (benchbase/WorkspaceTopologyManager.h).
    //  80 after a device was added: data a const std::string* (its host name).
    //  83 after devices were removed: data a const std::vector<std::string>*.
    //  84 after a device's type changed: data a const std::string*.
    // 165 after a device changed: data a const TopoDevice* (the device as it
    //     was: the name and sub type it is filed under), data2 a
    //     const std::string* with its name now (null: the same name).
    // 175 after many devices changed (the pane refreshes).
    kDevices = 265,
    kDeviceAdded = 80,
    kDevicesRemoved = 83,
    kDeviceRetyped = 84,
    kDeviceChanged = 165,
    kDevicesChanged = 175,

    // Device groups and link groups: 80 after one was added (data the
    // group: const DeviceList* or const LinkGroup*), 81 and 83 before one is
    // removed (data the group).
    kDeviceGroups = 1288,
    kLinkGroups = 1313,
    kGroupAdded = 80,
    kGroupRemoving = 81,
    kGroupsRemoving = 83,
    // A group changed: sender the group (const DeviceList* for 263, const
    // LinkGroup* for 298), code 164.
    kDeviceGroupNode = 263,
    kLinkGroupNode = 298,
    kNodeChanged = 164,
    // A site's devices changed: data the site (const Site*), code 165.
    kSiteNode = 297,
    kSiteChanged = 165,

    // Registered with the others; the browser does nothing on them.
    kRegisteredOnlyA = 264,
    kRegisteredOnlyB = 1289,
};

} // namespace browser_events
