// The design filters on disk and in a tree control. Design-note paths name
// folders and filters by their labels joined with "\": the first label is
// "System", the shipped filters in the system folder's "resource/DesignReader"
// (read-only), or "User", the engineer's own in "<user folder>/DesignReader".
// A path whose labels are not plain names resolves to nothing, so no path
// ever leaves those two folders.
#pragma once

#include "mfc/CTreeCtrl.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notepanel {

class CDesignNoteData {
public:
    static constexpr const char* kSystemRoot = "System";
    static constexpr const char* kUserRoot = "User";
    static constexpr char kSeparator = '\\';
    // Tree images: folders and filters.
    static constexpr int kFolderImage = 0, kFileImage = 1;
    // Item data of the tree's items.
    static constexpr DWORD_PTR kFolderItem = 1, kFileItem = 2;

    static std::filesystem::path SystemFolder(); // <system>/resource/DesignReader
    static std::filesystem::path UserFolder();   // <user>/DesignReader, made when missing

    // The folder on disk of a design-note path (a folder's path), or empty.
    static std::string GetRootPath(const std::string& notePath);
    // The script file of a design-note path (a filter's path): its folder
    // on disk followed by ".drs"; empty when the path does not resolve.
    static std::string GetScriptFileFullPath(const std::string& notePath);
    // Whether a design-note path lies in the shipped, read-only filters.
    static bool IsSystemPath(const std::string& notePath);
    // A filter by its design-note path, or by its name alone (the first
    // filter of that name, the engineer's before the shipped ones): its script
    // file, or empty when there is none.
    static std::string ResolveFilter(const std::string& nameOrPath);
    // The design-note paths of every filter, the engineer's first.
    static std::vector<std::string> AllFilters();

    // Fills the tree with both roots, their folders (image 0) and filters
    // (image 1), each level sorted by name, the roots expanded.
    static void ShowScriFilesToTreeCtrl(CTreeCtrl& tree);
    // The design-note path of an item: its labels from the root down.
    static std::string GetFullPath(const CTreeCtrl& tree, HTREEITEM item);
    // The item of a design-note path, or null.
    static HTREEITEM FindTreeItem(const CTreeCtrl& tree, const std::string& notePath);
    // 1 for the items of configuration filters (every item of the tree), 0
    // for none.
    static int GetFilterType(const CTreeCtrl& tree, HTREEITEM item);

    // A new folder or empty filter named name under the folder of parentPath.
    // False when the name is not a plain name, the parent is a shipped or
    // unknown folder, or the entry exists.
    static bool NewFolder(const std::string& parentPath, const std::string& name);
    static bool NewFile(const std::string& parentPath, const std::string& name);
    // Prepares stored text for a multi-line edit: every line end becomes "\r\n".
    static std::string RepleaceCRorLF(const std::string& text);
};

class CDesignNoteFilter {
public:
    static constexpr const char* kAskDelete = "Are you sure you want to delete \"{0}\"?";
    static constexpr const char* kCannotDelete = "That is a system default entry and cannot be deleted.";
    static constexpr const char* kDeleteFailed = "The system failed to delete \"{0}\".";

    static bool IsFilterDir(const CTreeCtrl& tree, HTREEITEM item);
    // The two roots and every shipped folder.
    static bool IsFixedDir(const CTreeCtrl& tree, HTREEITEM item);
    // A shipped filter.
    static bool IsDefaultParser(const CTreeCtrl& tree, HTREEITEM item);
    // Deletes the item's folder (with everything in it) or filter (with its
    // sample map) after asking, and takes the item out of the tree. Fixed
    // entries and shipped filters are refused. deleted tells whether it went.
    static void OnDelete(CTreeCtrl& tree, HTREEITEM item, bool& deleted, CWnd* parent);
};

} // namespace notepanel
