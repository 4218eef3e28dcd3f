// The map browser's command rules: menu composition, the search rule, the
// delete guard and the folder of a file.
#include "mapfiles/mapbrowser/MapBrowserCommands.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include <QString>

#include <filesystem>

namespace fs = std::filesystem;

namespace mapbrowser {

namespace {

// Ignores case but not separators: "a/b" and "a\b" count as different here, unlike in SameFolder.
bool SameText(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The canonical form of an existing folder, empty when there is none.
fs::path Canonical(const fs::path& folder) {
    // The error_code form reports a missing folder through ec instead of throwing.
    std::error_code ec;
    fs::path canonical = fs::canonical(folder, ec);
    return ec ? fs::path() : canonical;
}

} // namespace

// Builds the menu from the facts alone, in display order, with 0 as a separator. Nothing selected
// gives an empty menu. Each id returned needs a text in MenuText and a handler in the view's
// message map.
std::vector<unsigned> ContextMenuCommands(const MenuFacts& facts) {
    const bool upload = facts.shareWorkspace && !facts.loginOffline;
    std::vector<unsigned> menu;
    // Kind 1 is a .vsd drawing, the only kind offered the choice of programs to open it with.
    if (facts.selected == 1 && facts.singleKind == 1) {
        menu = {ID_THUMBNAIL_OPENBYQUORVANE, ID_THUMBNAIL_OPENBYVISIO, ID_THUMBNAIL_OPENBYCHOOSE, 0};
        // Files in the shared maps get neither locate nor copy path nor upload.
        if (facts.inSharedMaps) {
            menu.push_back(ID_THUMBNAIL_DELETEFROMDISK);
            return menu;
        }
        menu.insert(menu.end(),
                    {ID_THUMBNAIL_LOCATEONDISK, ID_THUMBNAIL_DELETEFROMDISK, ID_THUMBNAIL_COPYFULLPATH});
        if (upload)
            menu.insert(menu.end(), {0, ID_THUMBNAIL_UPLOADTOMS});
        return menu;
    }
    if (facts.selected == 1) {
        if (facts.inSharedMaps)
            return {ID_THUMBNAIL_OPEN, ID_THUMBNAIL_DELETEFROMDISK};
        menu = {ID_THUMBNAIL_OPEN, 0, ID_THUMBNAIL_LOCATEONDISK, ID_THUMBNAIL_DELETEFROMDISK,
                ID_THUMBNAIL_COPYFULLPATH};
        if (upload)
            menu.insert(menu.end(), {0, ID_THUMBNAIL_UPLOADTOMS});
        return menu;
    }
    // With several files only delete and upload remain, and upload is also left out for the recent
    // list.
    if (facts.selected > 1) {
        menu = {ID_THUMBNAIL_DELETEFROMDISKS};
        if (!facts.inSharedMaps && !facts.inRecent && upload)
            menu.push_back(ID_THUMBNAIL_UPLOADTOMS);
    }
    return menu;
}

// Separators and unknown commands give an empty text, not null.
const char* MenuText(unsigned command) {
    switch (command) {
    case ID_THUMBNAIL_OPENBYQUORVANE:
        return text::kOpenInProgramMenu;
    case ID_THUMBNAIL_OPENBYVISIO:
        return text::kOpenInVisioMenu;
    case ID_THUMBNAIL_OPENBYCHOOSE:
        return text::kChooseProgramMenu;
    case ID_THUMBNAIL_LOCATEONDISK:
        return text::kLocateMenu;
    case ID_THUMBNAIL_DELETEFROMDISK:
        return text::kDeleteMenu;
    case ID_THUMBNAIL_DELETEFROMDISKS:
        return text::kDeleteManyMenu;
    case ID_THUMBNAIL_COPYFULLPATH:
        return text::kCopyPathMenu;
    case ID_THUMBNAIL_UPLOADTOMS:
        return text::kUploadMenu;
    case ID_THUMBNAIL_OPEN:
        return text::kOpenMenu;
    default:
        return "";
    }
}

// The box may hold its own hint as text, which must not start a search.
bool IsSearchText(const std::string& text, const std::string& hint) {
    return !text.empty() && text != hint;
}

// Narrows the selection to files that may be deleted, keeping its order; it deletes nothing
// itself. A path passes when it belongs to an entry not marked deleted, is a regular file on disk
// and lies directly in the folder expected for it.
std::vector<std::string> DeletablePaths(const std::vector<std::string>& selected,
                                        const std::vector<MapFileEntry>& entries,
                                        const std::string& shownFolder) {
    const bool recent = IsRecentFolder(shownFolder);
    // The recent list is no folder on disk, so there is nothing to resolve; each entry's own
    // folder is used below.
    const fs::path shown = recent ? fs::path() : Canonical(TrimFolder(shownFolder));
    std::vector<std::string> deletable;
    for (const std::string& path : selected) {
        const MapFileEntry* listed = nullptr;
        for (const MapFileEntry& entry : entries)
            if (!entry.deleted && SameText(entry.FullPath(), path))
                listed = &entry;
        if (listed == nullptr)
            continue;
        std::error_code ec;
        // symlink_status looks at the link itself, so a symbolic link is skipped even when it
        // points to a regular file.
        if (!fs::is_regular_file(fs::symlink_status(path, ec)))
            continue;
        const fs::path parent = Canonical(fs::path(path).parent_path());
        const fs::path folder = recent ? Canonical(listed->folder) : shown;
        // Both sides are canonical, so different spellings of one folder still match. The empty
        // check is needed because two folders that cannot be resolved would both be empty and
        // compare equal.
        if (parent.empty() || parent != folder)
            continue;
        deletable.push_back(path);
    }
    return deletable;
}

// Accepts both separators: "/maps//a.map" gives "/maps", and a bare "a.map" gives an empty folder.
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos)
        return {};
    std::string folder = path.substr(0, cut);
    // "/a.map" lies in "/": the root keeps its one separator.
    return folder.empty() ? path.substr(0, 1) : TrimFolder(folder);
}

std::string NotFoundText(const std::string& path) {
    return path + text::kWasNotFound;
}

std::string LocateErrorText(const std::string& path) {
    return std::string(text::kLocateErrorHead) + path + text::kLocateErrorTail;
}

} // namespace mapbrowser
