// The rows of the map update dialogs and their rules.
#include "mapupdate/UpdateMapList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace mapupdate {

namespace fs = std::filesystem;

namespace {

// A text shorter than head simply compares unequal, so no length check is needed here. An empty
// head matches every text.
bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& head) {
    // The three-iterator std::equal reads as many characters of text as head has, so a shorter
    // text must be turned away first.
    if (text.size() < head.size())
        return false;
    return std::equal(head.begin(), head.end(), text.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char above 127 can be, hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

std::string UpdateMapList::ServerName(bool shared) {
    return shared ? "Mainyard Server" : "Local Workspace";
}

// The literal is two backslashes, giving \\Mainyard Server or \\Local Workspace.
std::string UpdateMapList::PrefixedServerName(bool shared) {
    return "\\\\" + ServerName(shared);
}

// A prefix test, so \\Mainyard Server\a\b.l2map counts as well as the bare name. The name compared
// depends on m_shared: text made for the other kind of workspace is not recognised.
bool UpdateMapList::IsShareText(const std::string& shown) const {
    return StartsWith(shown, ServerName(m_shared)) || StartsWith(shown, PrefixedServerName(m_shared));
}

// Rows without display text don't count as listed, so their path can be added again. The
// comparison is exact, including case and separators.
bool UpdateMapList::IsListed(const std::string& path) const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [&](const UpdateMapRow& r) { return r.shown && r.path == path; });
}

// Refuses a path that is already listed and reports that with false. A row without display text is
// still stored and holds an index, but Entries and Items pass over it.
bool UpdateMapList::Add(UpdateMapRow row) {
    if (IsListed(row.path))
        return false;
    m_rows.push_back(std::move(row));
    return true;
}

// Share entries keep their stored text, since it can't be rebuilt from the path alone; other
// entries show the path itself.
bool UpdateMapList::AddEntry(const UpdateMapEntry& entry) {
    return Add({entry.path, entry.share ? entry.text : entry.path});
}

bool UpdateMapList::AddLocal(const std::string& path) {
    return Add({path, path});
}

bool UpdateMapList::AddShared(const std::string& path, int kind, const std::string& sharedMapsFolder) {
    return Add({path, SharedDisplayPath(path, kind, sharedMapsFolder, m_shared)});
}

// Returns how many rows were really appended; paths already listed are not counted.
size_t UpdateMapList::AddShared(const std::map<std::string, int>& picked,
                                const std::string& sharedMapsFolder) {
    size_t added = 0;
    for (const auto& [path, kind] : picked)
        added += AddShared(path, kind, sharedMapsFolder) ? 1 : 0;
    return added;
}

// Indexes refer to m_rows as it stands before the call. They are erased from the highest down so
// that the lower ones stay valid: {3, 1, 3} becomes {1, 3}, then row 3 goes, then row 1. Without
// the unique step the second 3 would remove the row that had moved into that place. Indexes past
// the end are ignored.
void UpdateMapList::Remove(std::vector<size_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < m_rows.size())
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*it));
}

// The share flag is worked out from the display text on each call, as rows don't store it.
std::vector<UpdateMapEntry> UpdateMapList::Entries() const {
    std::vector<UpdateMapEntry> out;
    for (const UpdateMapRow& r : m_rows)
        if (r.shown)
            out.push_back({r.path, *r.shown, IsShareText(*r.shown)});
    return out;
}

// Unlike Entries, this also drops rows with an empty path, which name no file to update.
std::vector<MapUpdateItem> UpdateMapList::Items() const {
    std::vector<MapUpdateItem> out;
    for (const UpdateMapRow& r : m_rows)
        if (r.shown && !r.path.empty())
            out.push_back({r.path, IsShareText(*r.shown)});
    return out;
}

// Gives the text for a picked map. Kinds other than kSharedMapFileKind show just the server name.
// For a shared file, the part below the shared folder follows it: with folder /w/SharedMaps/ and
// path /w/SharedMaps/a/b.l2map in a shared workspace, the result is \\Mainyard Server\a\b.l2map. A
// file outside the folder gives nullopt.
std::optional<std::string> UpdateMapList::SharedDisplayPath(const std::string& path, int kind,
                                                            const std::string& sharedMapsFolder,
                                                            bool shared) {
    const std::string server = PrefixedServerName(shared);
    if (kind != kSharedMapFileKind)
        return server;
    std::string folder = sharedMapsFolder;
    // Trailing separators go so that the rest of the path begins with one, which the check below
    // relies on. A folder made of separators alone ends up empty and gives nullopt.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    if (folder.empty() || !StartsWithNoCase(path, folder))
        return std::nullopt;
    std::string rest = path.substr(folder.size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '\\')
        return std::nullopt; // another folder whose name begins the same
    // Shown the way a server path is written.
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return server + rest;
}

// Case doesn't matter. A file called just ".map" is refused, because std::filesystem sees a
// leading dot as part of the name and not as an extension.
bool UpdateMapList::IsMapFileName(const std::string& name) {
    const std::string ext = Lower(fs::path(name).extension().string());
    return ext == ".map" || ext == ".dgraph" || ext == ".l2map";
}

std::string UpdateMapList::FileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Appends to out without clearing it, which lets the recursion gather into one list. A folder that
// is empty text or not a directory adds nothing.
void UpdateMapList::FindMapFiles(const std::string& folder, std::vector<std::string>& out, bool subFolders) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return;
    std::string base = folder;
    if (base.back() != '/')
        base += '/';
    // The error_code overloads keep file system errors from throwing; a failed open or step ends
    // the loop and keeps what was found so far. Results are built from the caller's folder text,
    // so they keep its spelling.
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec)) {
            if (subFolders)
                FindMapFiles(base + name, out, subFolders);
        } else if (IsMapFileName(name)) {
            out.push_back(base + name);
        }
    }
}

} // namespace mapupdate
