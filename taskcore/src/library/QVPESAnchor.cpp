// Anchors and the anchor table of the procedure library.
#include "taskcore/QVPESAnchor.h"

#include "taskcore/QVPESName.h"

#include "corelib/QVLastError.h"

#include <strings.h>

namespace {
// The sizes are compared first, so a string that is only the beginning of the other never counts
// as equal.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
} // namespace

// An empty root folder is allowed here and leaves the anchor without a path; going through SetPath
// instead would record an error for it.
QVPESAnchor::QVPESAnchor(int id, const std::string& rootFolder, const std::string& name,
                         const std::string& displayName, bool builtIn)
    : m_id(id), m_builtIn(builtIn), m_name(name), m_displayName(displayName) {
    if (!rootFolder.empty()) {
        SetPath(rootFolder);
    }
}

// An empty path is refused and the previous root folder stays. Otherwise "/data/Python/" is stored
// as "/data/Python", the form to which GetFullPath and GetTypeFullPath add their own separator.
bool QVPESAnchor::SetPath(const std::string& rootFolder) {
    if (rootFolder.empty()) {
        QVLastError::Instance()->SetQVError("The path cannot empty", -1);
        return false;
    }
    std::string path = rootFolder;
    // Exactly one trailing separator goes: "/" stays the file system's root.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    m_rootFolder = path;
    return true;
}

std::string QVPESAnchor::GetFullPath(bool trailing) const {
    return trailing ? m_rootFolder + "/" : m_rootFolder;
}

// Builds the part below the root folder. For an anchor named "local", the word "lib" and the
// separator '/', it gives "quorvane/local/lib", with one more '/' in front or behind on request.
// With '.' as separator the same layers form a dotted module name, which
// QVPESLocation::GetFullNameFromAnchor uses.
std::string QVPESAnchor::GetTypeInnerPath(const char* folderWord, char separator, bool leading,
                                          bool trailing) const {
    std::string path;
    if (leading) {
        path += separator;
    }
    path += "quorvane";
    path += separator;
    path += m_name;
    path += separator;
    path += folderWord;
    if (trailing) {
        path += separator;
    }
    return path;
}

std::string QVPESAnchor::GetTypeFullPath(const char* folderWord, bool trailing) const {
    return m_rootFolder + "/" + GetTypeInnerPath(folderWord, '/', false, trailing);
}

std::string QVPESAnchor::GetProcedureInnerPath(char separator, bool leading, bool trailing) const {
    return GetTypeInnerPath("procedure", separator, leading, trailing);
}

std::string QVPESAnchor::GetLibInnerPath(char separator, bool leading, bool trailing) const {
    return GetTypeInnerPath("lib", separator, leading, trailing);
}

std::string QVPESAnchor::GetProcedureFullPath(bool trailing) const {
    return GetTypeFullPath("procedure", trailing);
}

std::string QVPESAnchor::GetLibFullPath(bool trailing) const {
    return GetTypeFullPath("lib", trailing);
}

// Only the root folder decides, without regard to case; id, names and the built-in flag play no
// part. SetAnchor relies on this to find a folder that is registered already.
bool QVPESAnchor::operator==(const QVPESAnchor& other) const {
    return EqualNoCase(m_rootFolder, other.m_rootFolder);
}

QVPESAnchor* QVPESAnchorManager::SetAnchor(const QVPESAnchor& anchor) {
    // A nonzero only-anchor id shuts out every other id.
    if (m_onlyAnchorId != 0 && m_onlyAnchorId != anchor.GetId()) {
        return nullptr;
    }
    // A folder already in the table wins over the id: its entry comes back unchanged, and the id
    // and names passed in are dropped.
    for (auto& entry : m_anchors) {
        if (entry.second == anchor) {
            return &entry.second;
        }
    }
    auto same = m_anchors.find(anchor.GetId());
    if (same != m_anchors.end()) {
        // Overwritten in place so that pointers handed out earlier follow the change.
        same->second = anchor;
        return &same->second;
    }
    QVPESAnchor stored = anchor;
    // Id 0 asks for a generated id. The emplace below never replaces an entry, so an id already
    // taken gives nullptr.
    if (stored.GetId() == 0) {
        stored.SetId(++m_nextAutoId);
    }
    if (m_onlyAnchorId != 0) {
        stored.SetBuiltIn(false);
    }
    auto inserted = m_anchors.emplace(stored.GetId(), stored);
    return inserted.second ? &inserted.first->second : nullptr;
}

QVPESAnchor* QVPESAnchorManager::GetAnchorById(int id) {
    auto it = m_anchors.find(id);
    return it == m_anchors.end() ? nullptr : &it->second;
}

const QVPESAnchor* QVPESAnchorManager::GetAnchorById(int id) const {
    auto it = m_anchors.find(id);
    return it == m_anchors.end() ? nullptr : &it->second;
}

const QVPESAnchor* QVPESAnchorManager::GetAnchorFromPath(const std::string& path) const {
    std::string rest;
    return GetAnchorFromPath(path, rest);
}

// The prefix ends in a separator, so "/data/Python2/a" does not match the root "/data/Python". For
// "/data/Python/x/a.py" the rest is "x/a.py". Without a match, rest keeps its old value.
const QVPESAnchor* QVPESAnchorManager::GetAnchorFromPath(const std::string& path, std::string& rest) const {
    for (const auto& entry : m_anchors) {
        const std::string prefix = entry.second.GetFullPath(true);
        if (path.size() >= prefix.size() && strncasecmp(path.data(), prefix.data(), prefix.size()) == 0) {
            rest = path.substr(prefix.size());
            return &entry.second;
        }
    }
    return nullptr;
}

// The pointers refer to the table's own entries; callers must not delete them.
std::vector<const QVPESAnchor*> QVPESAnchorManager::GetAllAnchors() const {
    std::vector<const QVPESAnchor*> all;
    for (const auto& entry : m_anchors) {
        all.push_back(&entry.second);
    }
    return all;
}
