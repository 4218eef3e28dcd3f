// The map browser's file commands without a window: which commands the
// context menu offers, when a search box text is a search, which selected
// files a delete may remove, and the folder of a file that "Copy Full Path"
// and "Locate on Disk" use.
#pragma once

#include "mapfiles/mapbrowser/MapFileList.h"

#include <string>
#include <vector>

namespace mapbrowser {

// What the context menu depends on.
struct MenuFacts {
    int selected = 0;   // existing selected files
    int singleKind = 0; // the one file's kind (0 when several or none)
    bool inSharedMaps = false;
    bool inRecent = false; // the recent-files pseudo folder is shown
    bool shareWorkspace = false;
    bool loginOffline = false;
};
// The menu's commands in order; 0 is a separator.
std::vector<unsigned> ContextMenuCommands(const MenuFacts& facts);
// The menu text of a command of that menu.
const char* MenuText(unsigned command);

// A confirmed text searches when it is not empty and is not the hint.
bool IsSearchText(const std::string& text, const std::string& hint);

// The selected paths a delete may remove: each must be a listed entry that
// is not deleted (case ignored), a regular file (not a link) and lie
// directly in the shown folder (compared canonically); in the recent-files
// pseudo folder, directly in its entry's own folder.
std::vector<std::string> DeletablePaths(const std::vector<std::string>& selected,
                                        const std::vector<MapFileEntry>& entries,
                                        const std::string& shownFolder);

// The folder that holds the file: the path without its name and without a
// trailing separator ("C:\\maps\\a.dgraph" gives "C:\\maps").
std::string FolderOf(const std::string& path);

// "<path> was not found." and "Locate File \"<path>\" Error".
std::string NotFoundText(const std::string& path);
std::string LocateErrorText(const std::string& path);

} // namespace mapbrowser
