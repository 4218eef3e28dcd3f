// The sites of the open workspace, as the property pane and the map look
// them up by name. The sites are read from the workspace once per open
// workspace; a site handed out stays valid until another workspace opens.
#pragma once

#include <string>

class Site;
class SiteManager;

namespace devicedata {

// The site of that name (without regard to case) in the open workspace, or null.
const Site* FindWorkspaceSite(const std::string& name);
// The open workspace's sites, or null while none is open.
SiteManager* WorkspaceSites();

} // namespace devicedata
