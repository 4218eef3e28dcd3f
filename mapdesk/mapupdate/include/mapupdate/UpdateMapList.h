// The rows of the map update dialogs: the maps listed for an update, each
// row owning its full path and the text of its "Path" cell, with the rules
// for what is listed, how a shared map is shown and which rows are shared.
// The dialogs show these rows; OK turns them into the saved entries and the
// run's items.
#pragma once

#include "mapupdate/UpdateMapData.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mapupdate {

struct UpdateMapRow {
    std::string path;                 // the full path, "Map File" shows its file name
    std::optional<std::string> shown; // the "Path" cell; none: a row OK leaves out
    bool operator==(const UpdateMapRow&) const = default;
};

class UpdateMapList {
public:
    // The picker's kind of a file of the shared-maps folder.
    static constexpr int kSharedMapFileKind = 10;

    // shared: the current workspace is a shared one (server names).
    explicit UpdateMapList(bool shared = false) : m_shared(shared) {}

    // "Mainyard Server" / "Local Workspace", and the same after two backslashes.
    static std::string ServerName(bool shared);
    static std::string PrefixedServerName(bool shared);
    // A "Path" text that begins with the current kind's plain or prefixed
    // name (letter case counts).
    bool IsShareText(const std::string& shown) const;
    // Whether some row with a "Path" cell has exactly this full path.
    bool IsListed(const std::string& path) const;

    // Each add skips a listed path and returns false for it.
    // A saved entry: its display text when it is shared, else its path.
    bool AddEntry(const UpdateMapEntry& entry);
    // A local file: "Path" is the full path.
    bool AddLocal(const std::string& path);
    // A map the shared-map picker chose, with its kind; sharedMapsFolder is
    // the workspace's "SharedMaps" folder.
    bool AddShared(const std::string& path, int kind, const std::string& sharedMapsFolder);
    // The picker's choice in path order; the number of rows added.
    size_t AddShared(const std::map<std::string, int>& picked, const std::string& sharedMapsFolder);

    // Removes the rows at these positions (any order, repeats ignored).
    void Remove(std::vector<size_t> rows);
    const std::vector<UpdateMapRow>& Rows() const { return m_rows; }
    size_t Count() const { return m_rows.size(); }

    // The rows with a "Path" cell, in list order, as saved entries and as
    // the run's items.
    std::vector<UpdateMapEntry> Entries() const;
    std::vector<MapUpdateItem> Items() const;

    // What a shared map's "Path" cell shows: the prefixed server name alone
    // for a device group's map; for a file of the shared-maps folder its
    // path with that folder replaced by the prefixed name, none when the
    // path is not under the folder (letter case ignored).
    static std::optional<std::string> SharedDisplayPath(const std::string& path, int kind,
                                                        const std::string& sharedMapsFolder, bool shared);

    // The map files (".map", ".dgraph", ".l2map", any case) of a folder, and
    // of its sub-folders when asked, in the order the file system lists
    // them, a sub-folder searched at its place. A missing folder adds nothing.
    static void FindMapFiles(const std::string& folder, std::vector<std::string>& out,
                             bool subFolders = true);
    static bool IsMapFileName(const std::string& name);
    static std::string FileNameOf(const std::string& path);

private:
    bool Add(UpdateMapRow row);

    bool m_shared;
    std::vector<UpdateMapRow> m_rows;
};

} // namespace mapupdate
