// The sites and device groups of the open workspace, as the property pane
// and the map look them up by name. They are read from the workspace once
// per open workspace; one handed out stays valid until another workspace
// opens.
#pragma once

#include <string>

class DeviceList;
class Site;
class SiteManager;

namespace devicedata {

// The site of that name (without regard to case) in the open workspace, or null.
const Site* FindWorkspaceSite(const std::string& name);
// The open workspace's sites, or null while none is open.
SiteManager* WorkspaceSites();
// The device group of that name (without regard to case), or null.
const DeviceList* FindWorkspaceDeviceGroup(const std::string& name);
// Reads the sites and groups of the open workspace again after they changed
// (devices left them); what was handed out before stays readable, as it was,
// until another workspace opens.
void ReloadWorkspaceGroups();

} // namespace devicedata
