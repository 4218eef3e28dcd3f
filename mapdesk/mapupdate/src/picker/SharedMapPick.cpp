// The picker's plain part: the groups it lists, the shared-maps folder and
// what ticked items give.
#include "mapupdate/SharedMapPick.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "topostore/WorkspaceDb.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace mapupdate {

namespace fs = std::filesystem;

namespace {

inline constexpr const char* kSharedMapsFolderName = "SharedMaps";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty path stays empty, as adding a separator would turn it into the root folder.
std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// The first group of that name wins. The pointer leads into the vector, so it is good only until
// the vector is changed, for instance by another Load.
template <class Group> const Group* FindByName(const std::vector<Group>& groups, const std::string& name) {
    const auto it =
        std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.GetName() == name; });
    return it == groups.end() ? nullptr : &*it;
}

} // namespace

// Old groups are cleared before db is checked, so a null database leaves none behind. The result
// for the sites is kept aside in ok so that the device lists are tried even if the sites fail;
// link groups are loaded only if the device lists succeed.
bool WorkspaceGroups::Load(WorkspaceDb* db) {
    sites = SiteManager();
    deviceLists.clear();
    linkGroups.clear();
    if (db == nullptr)
        return false;
    const NetmodelStore store(*db);
    const bool ok = store.LoadSites(sites);
    return store.LoadDeviceLists(deviceLists) && store.LoadLinkGroups(linkGroups) && ok;
}

Site* WorkspaceGroups::FindSite(const std::string& name) {
    return sites.FindSite(name);
}

const DeviceList* WorkspaceGroups::FindDeviceList(const std::string& name) const {
    return FindByName(deviceLists, name);
}

const LinkGroup* WorkspaceGroups::FindLinkGroup(const std::string& name) const {
    return FindByName(linkGroups, name);
}

// Turns ticked items into map paths, each with the kind of item it came from. Since emplace keeps
// an existing key, groups sharing one file give one entry with the kind met first: a site ticked
// ahead of a link group with the same path leaves kPickSite. Headings, unknown names and groups
// without a path add nothing.
std::map<std::string, int> CollectSelectedMaps(const std::vector<PickedItem>& ticked,
                                               WorkspaceGroups& groups) {
    std::map<std::string, int> maps;
    for (const PickedItem& item : ticked) {
        std::string path;
        switch (item.kind) {
        case kPickSite:
            if (const Site* site = groups.FindSite(item.text))
                path = site->GetDGraphFullPath();
            break;
        case kPickDeviceList:
            if (const DeviceList* list = groups.FindDeviceList(item.text))
                path = list->GetDGraphFullPath();
            break;
        case kPickLinkGroup:
            // A group for which IsTemplete() holds gives no path, even when ticked.
            if (const LinkGroup* group = groups.FindLinkGroup(item.text); group && !group->IsTemplete())
                path = group->GetDGraphFullPath();
            break;
        case kPickShared:
            // Ticked folders arrive here too. Their paths end in a separator, so they have no file
            // name and no extension, and even a folder named x.dgraph is dropped.
            if (IsSharedMapFile(item.path))
                path = item.path;
            break;
        default:
            break;
        }
        // A group that never had its map made stands for no file.
        if (!path.empty())
            maps.emplace(path, item.kind);
    }
    return maps;
}

// Narrower than UpdateMapList::IsMapFileName: .map files are not offered from the shared folder.
bool IsSharedMapFile(const std::string& name) {
    const std::string extension = Lower(fs::path(name).extension().string());
    return extension == ".dgraph" || extension == ".l2map";
}

// Gives the shared folder with a trailing separator, creating it if needed, or an empty path when
// the workspace is local or offline or has no baseline folder.
std::string PrepareSharedMapsFolder() {
    const QVEnvironment* environment = QVEnvironment::Instance();
    if (!environment->IsShareWorkspace() || environment->IsOffline())
        return {};
    const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();
    if (workspace.empty())
        return {};
    const fs::path folder = workspace / kSharedMapsFolderName;
    std::error_code error;
    // A failure to create is not reported. The path is returned anyway, and ListSharedFolder gives
    // empty lists for a folder that isn't there.
    fs::create_directories(folder, error);
    return WithSeparator(folder.string());
}

// A path ending in a separator has an empty file name, so separators are trimmed first:
// /w/SharedMaps/a/ gives "a". The size check keeps a lone "/" from becoming empty.
std::string FolderItemText(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return fs::path(trimmed).filename().string();
}

// Lists one level; the tree does the descending. Sub-folders get a trailing separator, which
// FolderItemText and CollectSelectedMaps count on. A folder that can't be opened gives empty
// lists.
FolderListing ListSharedFolder(const std::string& path) {
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator it(path, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        // Kept apart from error, which controls the loop, so that one entry whose type can't be
        // read doesn't end the listing.
        std::error_code kindError;
        if (entry.is_directory(kindError))
            listing.subFolders.push_back(WithSeparator(entry.path().string()));
        else if (IsSharedMapFile(entry.path().filename().string()))
            listing.mapFiles.push_back(entry.path().string());
    }
    return listing;
}

} // namespace mapupdate
