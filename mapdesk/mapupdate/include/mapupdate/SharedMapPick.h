// What the shared-map picker lists and what its ticked items stand for,
// apart from any window: the workspace's sites, device lists and link
// groups, the shared-maps folder and its map files, and the map paths that
// ticked items give.
#pragma once

#include "netmodel/Groups.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class WorkspaceDb;

namespace mapupdate {

// The item data of the picker's tree items.
enum PickKind {
    kPickHeading = -1, // a heading of the tree: stands for no map
    kPickSite = 0,
    kPickDeviceList = 1,
    kPickLinkGroup = 2,
    kPickShared = 10, // the shared-maps folder, a sub-folder or a map file
};

// The groups of a workspace, as the picker lists them.
struct WorkspaceGroups {
    SiteManager sites;
    std::vector<DeviceList> deviceLists;
    std::vector<LinkGroup> linkGroups;

    // False when there is no database or it could not be read.
    bool Load(WorkspaceDb* db);
    Site* FindSite(const std::string& name);
    const DeviceList* FindDeviceList(const std::string& name) const;
    const LinkGroup* FindLinkGroup(const std::string& name) const;
};

// A ticked tree item: its text, kind and (shared-maps items) path.
struct PickedItem {
    std::string text;
    int kind = kPickHeading;
    std::string path;
};

// The map paths the ticked items stand for, each with the kind of the first
// item that gave it. A site, device list or link group gives its D-graph map
// (none when it has none, a link group also none when it is a template); a
// shared-maps item only when it is a map file; other kinds nothing.
std::map<std::string, int> CollectSelectedMaps(const std::vector<PickedItem>& ticked,
                                               WorkspaceGroups& groups);

// Whether a file is a map of the shared-maps folder: a D-graph or layer-2
// map, whatever the case of its extension.
bool IsSharedMapFile(const std::string& name);

// The shared-maps folder of the open workspace, with a trailing separator,
// when the workspace is shared and online; empty otherwise. It is created
// when it does not exist.
std::string PrepareSharedMapsFolder();

// The text of a folder item: the last component of the path.
std::string FolderItemText(const std::string& path);

// The entries of one folder, in the order the file system gives them: its
// map files (full paths) and its sub-folders (full paths, each with a
// trailing separator). Other files are left out; a folder that cannot be
// read lists nothing.
struct FolderListing {
    std::vector<std::string> mapFiles;
    std::vector<std::string> subFolders;
};
FolderListing ListSharedFolder(const std::string& path);

} // namespace mapupdate
