// Catalog folder operations. A catalog exists under every anchor as a folder of
// the same name; the built-in anchor's folders are never renamed or deleted.
#include "taskcore/QVPESCatalog.h"

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include "corelib/EventDispatcher.h"
#include "corelib/Pathname.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Asking for the anchors creates the global set if it does not exist yet. Without a set or an
// anchor manager the list is empty, and the callers' loops simply do nothing.
std::vector<const QVPESAnchor*> AllAnchors() {
    QVPyPGlobalSet* set = QVPyPGlobalSet::Instance();
    if (set == nullptr || set->GetQVPESAnchorManager() == nullptr) {
        return {};
    }
    return set->GetQVPESAnchorManager()->GetAllAnchors();
}

// The entries of a folder sorted by name, so that listings do not depend on
// the order the file system happens to return.
std::vector<fs::directory_entry> ListFolder(const std::string& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // The error code overloads do not throw on file system errors: a folder that cannot be opened
    // gives an empty list, and an error on the way ends the list with the entries read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// Every catalog folder is a package; the marker comes from the resource
// folder's template, or is a comment line when the template is not installed.
bool EnsurePackageMarker(const std::string& folder) {
    const fs::path marker = fs::path(folder) / "__init__.py";
    std::error_code ec;
    // A marker that is already there is kept as it is, whatever it contains.
    if (fs::exists(marker, ec)) {
        return true;
    }
    const fs::path source = QVFileSystem::GetSystemResourceFolder() / "py_init.txt";
    if (fs::exists(source, ec)) {
        return fs::copy_file(source, marker, ec) && !ec;
    }
    std::ofstream out(marker, std::ios::binary);
    out << "# Procedure catalog package.\n";
    return static_cast<bool>(out);
}

// Calls f(anchor, entry, file name) for every entry of the catalog's folder
// under each anchor, anchor by anchor and by name.
template <class F> void ForEachEntry(const QVPESCatalogName& catalog, F f) {
    for (const QVPESAnchor* anchor : AllAnchors()) {
        const std::string folder = catalog.GetFullPath(anchor, true);
        // A catalog need not have a folder under every anchor. Where it exists under several, f
        // can see the same file name more than once, each time with another anchor.
        if (!Pathname::isDir(folder)) {
            continue;
        }
        for (const auto& entry : ListFolder(folder)) {
            f(anchor, entry, entry.path().filename().string());
        }
    }
}

// Renames every (from, to) pair in turn; when one fails, those already renamed
// go back, so that nothing is left split between two names.
bool RenameAll(const std::vector<std::pair<std::string, std::string>>& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
        std::error_code ec;
        fs::rename(moves[i].first, moves[i].second, ec);
        if (ec) {
            // The failed move itself needs no undoing. If the move at index 2 fails, the loop
            // takes back index 1 and then index 0, the reverse of the order in which they were
            // made.
            while (i-- > 0) {
                std::error_code ignored;
                fs::rename(moves[i].second, moves[i].first, ignored);
            }
            return false;
        }
    }
    return true;
}

bool NameRuleOk(const std::string& name) {
    // The rule without touching the last error: listings skip foreign folders quietly.
    if (name.empty() || name.size() > 64) {
        return false;
    }
    // The ranges are spelled out so that the result does not depend on the locale. "Sum_2" passes;
    // "a-b" and "x.y" do not.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

// The subscribers are asked before the new name is checked, so a before event may be followed by a
// failure and no after event. The folders are then checked under all anchors before the first one
// is moved.
bool QVPESCatalog::Rename(const std::string& newLastLayer) {
    EventDispatcher* events = EventDispatcher::Instance();
    std::string layer = newLastLayer;
    if (!events->DoBefore(taskcore::kEventCatalogRename, taskcore::kCodeRename, this, &layer)) {
        return false;
    }
    // The new name is built on a copy; m_name must keep naming the existing folders until they
    // have all been moved.
    QVPESCatalogName newName = m_name;
    if (!newName.SetLastName(newLastLayer)) {
        return false;
    }
    const auto anchors = AllAnchors();
    for (const QVPESAnchor* anchor : anchors) {
        // One folder under the built-in anchor blocks the whole rename. Renaming only the other
        // anchors' folders would split the catalog between two names.
        if (anchor->IsBuiltIn() && Pathname::isDir(m_name.GetFullPath(anchor, false))) {
            QVLastError::Instance()->SetQVError("The built-in catalog cannot be renamed.", -1);
            return false;
        }
        // This is checked under the built-in anchor too, since a folder of the new name there
        // would merge two catalogs into one.
        if (Pathname::isDir(newName.GetFullPath(anchor, false))) {
            QVLastError::Instance()->SetQVError("The new catalog exists, please enter another.", -1);
            return false;
        }
    }
    std::vector<std::pair<std::string, std::string>> moves;
    for (const QVPESAnchor* anchor : anchors) {
        const std::string from = m_name.GetFullPath(anchor, false);
        // Anchors without the folder are left out, because renaming a missing folder would fail
        // and roll back the others.
        if (!anchor->IsBuiltIn() && Pathname::isDir(from)) {
            moves.emplace_back(from, newName.GetFullPath(anchor, false));
        }
    }
    if (!RenameAll(moves)) {
        QVLastError::Instance()->SetQVError("Could not rename catalog.", -1);
        return false;
    }
    // The object takes the new name before the after event, so subscribers already see it there.
    m_name = newName;
    events->DoAfter(taskcore::kEventCatalogRename, taskcore::kCodeRename, this, &layer);
    return true;
}

// Creates the folder and its package markers under each anchor that is not built in. This object
// goes on naming the parent catalog; GetSub gives the name of the new one.
bool QVPESCatalog::CreateSub(const std::string& layer) {
    EventDispatcher* events = EventDispatcher::Instance();
    std::string data = layer;
    if (!events->DoBefore(taskcore::kEventSubCatalog, taskcore::kCodeCreate, this, &data)) {
        return false;
    }
    QVPESCatalogName newName = m_name;
    if (!newName.AddLayer(layer)) {
        return false;
    }
    // What this call creates is remembered so that a failure under a later
    // anchor takes it away again instead of leaving the catalog half made.
    std::vector<fs::path> created;
    // Going backwards removes markers and inner folders before the folders that hold them.
    // fs::remove only deletes a folder when it is empty, so one that has gained other content
    // stays.
    auto undo = [&created]() {
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);
        }
    };
    for (const QVPESAnchor* anchor : AllAnchors()) {
        if (anchor->IsBuiltIn()) {
            continue;
        }
        for (const auto& folder : newName.GetFullPaths(anchor, false)) {
            std::error_code ec;
            if (!Pathname::isDir(folder)) {
                std::vector<fs::path> missing;
                // Walks up to the nearest folder that exists and collects the missing ones,
                // deepest first. If only "/u" exists and "/u/a/b" is wanted, missing holds
                // "/u/a/b" and "/u/a".
                for (fs::path part = folder; !part.empty() && !Pathname::isDir(part.string());
                     part = part.parent_path()) {
                    missing.push_back(part);
                    // The root folder is its own parent; without this stop the walk would not end
                    // there.
                    if (part == part.parent_path()) {
                        break;
                    }
                }
                // Inserted in reverse, parents come before children, as undo expects. This happens
                // before the creation because create_directories can fail after making some of the
                // folders.
                created.insert(created.end(), missing.rbegin(), missing.rend());
                fs::create_directories(folder, ec);
                if (ec || !Pathname::isDir(folder)) {
                    undo();
                    return false;
                }
            }
            const fs::path marker = fs::path(folder) / "__init__.py";
            // Must be asked before EnsurePackageMarker, which would make the answer always true.
            // Only a marker made by this call may be removed by undo.
            const bool hadMarker = fs::exists(marker, ec);
            if (!EnsurePackageMarker(folder)) {
                undo();
                return false;
            }
            if (!hadMarker) {
                created.push_back(marker);
            }
        }
    }
    events->DoAfter(taskcore::kEventSubCatalog, taskcore::kCodeCreate, this, &data);
    return true;
}

// Works in three steps: collect the folders under all anchors, move them aside, delete them. The
// after event is sent only when every folder is gone.
bool QVPESCatalog::DeleteSub(const std::string& layer) {
    QVPESCatalogName subName = m_name;
    if (!subName.AddLayer(layer)) {
        return false;
    }
    EventDispatcher* events = EventDispatcher::Instance();
    std::string data = layer;
    if (!events->DoBefore(taskcore::kEventSubCatalog, taskcore::kCodeRemove, this, &data)) {
        return false;
    }
    std::vector<std::string> folders;
    for (const QVPESAnchor* anchor : AllAnchors()) {
        const std::string folder = subName.GetFullPath(anchor, false);
        if (!Pathname::isDir(folder)) {
            continue;
        }
        // Nothing has been moved yet at this point, so a catalog that also exists under the
        // built-in anchor is refused as a whole.
        if (anchor->IsBuiltIn()) {
            return false;
        }
        folders.push_back(folder);
    }
    // Every folder is first moved aside; only when all moves succeeded are they
    // deleted, so a failure leaves the catalog whole under every anchor.
    std::vector<std::pair<std::string, std::string>> moved;
    for (const auto& folder : folders) {
        // The dot in the suffix fails NameRuleOk, so GetSubCatalogs does not list a folder that
        // has been moved aside.
        moved.emplace_back(folder, folder + ".deleting");
    }
    if (!RenameAll(moved)) {
        return false;
    }
    bool deleted = true;
    for (const auto& entry : moved) {
        // DeleteFolder stands on the left of && so that it still runs for the remaining folders
        // after one has failed.
        deleted = QVFileSystem::DeleteFolder(entry.second) && deleted;
    }
    if (!deleted) {
        return false;
    }
    events->DoAfter(taskcore::kEventSubCatalog, taskcore::kCodeRemove, this, &data);
    return true;
}

// A layer that AddLayer refuses gives a default-constructed name, which callers have to check for.
QVPESCatalogName QVPESCatalog::GetSub(const std::string& layer) const {
    QVPESCatalogName sub = m_name;
    if (!sub.AddLayer(layer)) {
        return QVPESCatalogName();
    }
    return sub;
}

// Merges the subfolders of all anchors. A subfolder found under two anchors gives equal names, and
// the set keeps one of them.
std::set<QVPESCatalogName> QVPESCatalog::GetSubCatalogs() const {
    std::set<QVPESCatalogName> subs;
    ForEachEntry(m_name, [&](const QVPESAnchor*, const fs::directory_entry& entry, const std::string& name) {
        std::error_code ec;
        // Foreign folders are dropped here, before AddLayer is tried on their names.
        if (!entry.is_directory(ec) || name.empty() || name[0] == '.' || !NameRuleOk(name)) {
            return;
        }
        QVPESCatalogName child = m_name;
        if (child.AddLayer(name)) {
            subs.insert(child);
        }
    });
    return subs;
}

// Lists the procedures and groups of this catalog under all anchors. Unlike GetSubCatalogs it does
// not merge the anchors: each location keeps the anchor it was found under.
std::vector<QVPESLocation> QVPESCatalog::GetPESLocations() const {
    std::vector<QVPESLocation> locations;
    std::vector<std::string> groupNames;
    ForEachEntry(m_name,
                 [&](const QVPESAnchor* anchor, const fs::directory_entry& entry, const std::string& name) {
                     std::error_code ec;
                     // The leading underscore test keeps the package marker "__init__.py" out of
                     // the list.
                     if (entry.is_directory(ec) || name.empty() || name[0] == '.' || name[0] == '_') {
                         return;
                     }
                     const auto dot = name.rfind('.');
                     // The last dot splits the name, so "a.b.py" is tested as "a.b" and dropped.
                     // "Sum.doc" passes this test but is refused by SetFileName, which takes only
                     // ".py" and ".qvpc".
                     if (dot == std::string::npos || !NameRuleOk(name.substr(0, dot))) {
                         return;
                     }
                     QVPESLocation location;
                     if (!location.SetFileName(name)) {
                         return;
                     }
                     location.SetAnchor(anchor);
                     location.SetCatalogName(m_name);
                     if (location.GetType() == enumQVPESTypeComponent) {
                         groupNames.push_back(location.GetName().GetName());
                     }
                     locations.push_back(location);
                 });
    // A group's generated NAME.py is not a procedure of its own.
    std::erase_if(locations, [&](const QVPESLocation& location) {
        // This needs a second pass: "Sum.py" sorts before "Sum.qvpc", so the group is not yet
        // known when its generated file is met.
        if (location.GetType() != enumQVPESTypeProcedure) {
            return false;
        }
        return std::any_of(groupNames.begin(), groupNames.end(),
                           [&](const std::string& group) { return QVPESName(group) == location.GetName(); });
    });
    return locations;
}

// Answers for the catalog as a whole: it is true even if the catalog also has folders under other
// anchors.
bool QVPESCatalog::IsInBuiltIn() const {
    for (const QVPESAnchor* anchor : AllAnchors()) {
        if (anchor->IsBuiltIn() && Pathname::isDir(m_name.GetFullPath(anchor, false))) {
            return true;
        }
    }
    return false;
}
