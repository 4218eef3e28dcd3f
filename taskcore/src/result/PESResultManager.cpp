// Temporary and stored task results of the open workspace, and their zip
// archives. Import extracts only inside the new result's folder (see
// PESResultArchive).
#include "taskcore/PESResultManager.h"

#include "corelib/Pathname.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "log/LogText.h"
#include "taskcore/PESResultArchive.h"
#include "taskcore/PESTaskResult.h"

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using taskcore::logtext::SafeFileName;
using taskcore::logtext::WithSlash;

namespace {
// A null pointer becomes an empty string, since std::string must not be built from null. The
// lookups and methods here then treat a null name and "" alike.
std::string Str(const char* s) {
    return s ? s : "";
}

// The error_code overload keeps a missing folder or a failed removal from throwing; the outcome is
// not reported.
void RemoveTree(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// zip_discard frees the handle and drops the pending changes, so an early return from
// ExportTaskResult writes no half-built archive.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};
} // namespace

PESResultManager* PESResultManager::Instance() {
    static PESResultManager manager;
    return &manager;
}

// Both maps own their results, so pointers handed out by the manager end with it at the latest.
PESResultManager::~PESResultManager() {
    for (auto& [name, r] : m_stored)
        delete r;
    for (auto& [name, r] : m_temp)
        delete r;
}

// An empty string means that there is no baseline folder. Otherwise the folder is made on demand
// and the path ends with a slash, so callers append a file name directly.
std::string PESResultManager::TempRoot() {
    const fs::path baseline = QVFileSystem::GetCurrentBaselineFolder();
    if (baseline.empty())
        return "";
    const std::string root = WithSlash((baseline / "TempPREResult").string());
    std::error_code ec;
    fs::create_directories(root, ec);
    return root;
}

std::string PESResultManager::StoredRoot() {
    QVFileSystem* fsys = GetCurrBaselineFileSystem();
    if (!fsys)
        return "";
    const std::string root = WithSlash(fsys->GetProcedureResultFolder().string());
    // Creating the folder here lets LoadTaskResult walk an empty folder in a workspace that has no
    // stored results yet.
    std::error_code ec;
    fs::create_directories(root, ec);
    return root;
}

// Appends "0" until the path is unused: if "Run" is taken, "Run0" is tried, then "Run00". The
// folder name can therefore differ from the result's name, and the name to go by is the one in the
// result itself.
std::string PESResultManager::FreeStoredFolder(const std::string& name) {
    std::string folder = StoredRoot() + SafeFileName(name);
    std::error_code ec;
    while (fs::exists(folder, ec))
        folder += "0";
    return folder;
}

// Starts an empty result under this name, replacing an open one and whatever its folder held.
// Returns null for an empty name, without a baseline folder, or when the old result is still in
// use. The manager keeps ownership of the returned object.
PESTaskResult* PESResultManager::CreateTempTaskResult(const char* name) {
    const std::string key = Str(name);
    if (key.empty())
        return nullptr;
    // A result that a runner still writes into is neither freed nor emptied.
    if (!CloseTempTaskResult(name) && GetTempTaskResult(name))
        return nullptr;
    const std::string root = TempRoot();
    if (root.empty())
        return nullptr;
    const std::string folder = root + SafeFileName(key);
    // Leftovers of an earlier run would mix old logs and pages with the new ones. This comes after
    // the close above, so a result still in use keeps its files.
    RemoveTree(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Removal and creation both ignore their errors, so this check is what notices that the folder
    // could not be made.
    if (!Pathname::isDir(folder))
        return nullptr;
    auto* result = new PESTaskResult;
    result->SetName(key);
    result->SetResultPath(folder);
    m_temp[key] = result;
    return result;
}

// Unlike CreateTempTaskResult this keeps the folder and reads the logs listed in it. A result
// already open under the name is closed first, so the object is built anew from disk.
PESTaskResult* PESResultManager::OpenTempTaskResult(const char* name) {
    const std::string key = Str(name);
    if (key.empty())
        return nullptr;
    if (!CloseTempTaskResult(name) && GetTempTaskResult(name))
        return nullptr;
    auto* result = new PESTaskResult;
    result->Load(TempRoot() + SafeFileName(key), false);
    m_temp[key] = result;
    return result;
}

PESTaskResult* PESResultManager::GetTempTaskResult(const char* name) const {
    auto it = m_temp.find(Str(name));
    return it == m_temp.end() ? nullptr : it->second;
}

// False has two meanings: no such result, or one still in use. Callers tell them apart by asking
// GetTempTaskResult afterwards, which finds only the second kind. On success every pointer to the
// result is invalid.
bool PESResultManager::CloseTempTaskResult(const char* name) {
    auto it = m_temp.find(Str(name));
    if (it == m_temp.end())
        return false;
    PESTaskResult* result = it->second;
    // Wait for every reader that still holds the result, within a bound: a
    // runner blocked outside Python may hold it for as long as it is blocked,
    // and this is called on the window thread. The result then stays as it is.
    if (!result->GetReadWriteSync().TryLockWrite(kCloseWait)) {
        QVLastError::Instance()->SetQVError("The procedure is running, please try later.", -1);
        return false;
    }
    // The lock was taken only to learn that nobody holds the result. It is a member of the result,
    // so it must be released before the delete.
    result->GetReadWriteSync().UnloadWrite();
    m_temp.erase(it);
    delete result;
    return true;
}

// Rebuilds the stored list from disk, so pointers to stored results obtained earlier become
// invalid. Only the head of each index is read, which leaves the logs unloaded.
bool PESResultManager::LoadTaskResult() {
    CloseTaskResult();
    const std::string root = StoredRoot();
    if (root.empty())
        return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        if (!entry.is_directory(ec))
            continue;
        auto* result = new PESTaskResult;
        result->Load(entry.path().string(), true);
        // Two folders can carry the same result name. The one visited later replaces the earlier
        // object, which is freed here; for a new name the slot is null and the delete does
        // nothing.
        auto& slot = m_stored[result->GetName()];
        delete slot;
        slot = result;
    }
    return true;
}

bool PESResultManager::CloseTaskResult() {
    for (auto& [name, r] : m_stored)
        delete r;
    m_stored.clear();
    return true;
}

PESTaskResult* PESResultManager::GetTaskResult(const char* name) const {
    auto it = m_stored.find(Str(name));
    return it == m_stored.end() ? nullptr : it->second;
}

// Both bounds are inclusive: for 100 to 200, start times 100 and 200 are found and 201 is not.
// Results outside the range also lose their loaded logs, so pointers to those logs must not be
// kept across a search.
std::vector<PESTaskResult*> PESResultManager::SearchByTime(std::int64_t from, std::int64_t to) {
    std::vector<PESTaskResult*> found;
    for (auto& [name, r] : m_stored) {
        if (r->GetStartTime() >= from && r->GetStartTime() <= to)
            found.push_back(r);
        else
            r->UnLoadBody();
    }
    return found;
}

// Copies the source's folder into the stored results and leaves the source as it is. A name
// already stored is refused, not overwritten.
PESTaskResult* PESResultManager::AddToTaskResult(PESTaskResult* source, const char* name) {
    const std::string key = Str(name);
    if (!source || m_stored.count(key))
        return nullptr;
    if (StoredRoot().empty())
        return nullptr;
    const std::string folder = FreeStoredFolder(key);
    // The copy takes the pages as they are on disk: every item first.
    source->FlushHtml();
    if (!QVFileSystem::CopyFolder(source->GetResultPath(), folder, "*", true))
        return nullptr;
    auto* result = new PESTaskResult;
    // The copied index still holds the source's name. It is loaded in full, renamed and saved, so
    // that a later LoadTaskResult finds the copy under the new name.
    result->Load(folder, false);
    result->SetName(key);
    result->Save();
    m_stored[key] = result;
    return result;
}

bool PESResultManager::DeleteTaskResult(const char* name) {
    auto it = m_stored.find(Str(name));
    if (it == m_stored.end())
        return false;
    PESTaskResult* result = it->second;
    m_stored.erase(it);
    // The path belongs to the result, so the folder is deleted while the object still exists.
    QVFileSystem::DeleteFolder(result->GetResultPath());
    delete result;
    return true;
}

bool PESResultManager::ExportTaskResult(const char* zipPath, PESTaskResult* result, std::string& error) {
    const std::string path = Str(zipPath);
    std::error_code ec;
    if (!result || !Pathname::isDir(result->GetResultPath())) {
        error = "The system failed to create the D-pack file.";
        return false;
    }
    result->FlushHtml(); // the archive takes the pages from disk
    if (fs::exists(path, ec))
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    // ZIP_TRUNCATE ignores the entries of an existing file, so an export replaces the archive and
    // does not add to it.
    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr));
    if (!archive) {
        error = "The system failed to create the zip file.";
        return false;
    }
    const std::string& root = result->GetResultPath();
    // The name travels as the archive comment, where ImportTaskResult finds it when its caller
    // gives no name.
    const std::string comment = result->GetName();
    if (zip_set_archive_comment(archive.get(), comment.c_str(), static_cast<zip_uint16_t>(comment.size())) !=
        0) {
        error = "The system failed to create the D-pack file.";
        return false;
    }
    // Entries are named relative to the result folder, folders before their contents.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        // For a result in "/w/Run/", the file "/w/Run/html/Loc_Sum_3.html" becomes the entry
        // "html/Loc_Sum_3.html". generic_string gives the forward slashes that zip entry names
        // use.
        const std::string rel = fs::relative(p, root, ec).generic_string();
        if (rel.empty() || ec)
            continue;
        if (it->is_symlink(ec))
            continue; // a link is not part of a result
        if (it->is_directory(ec)) {
            if (zip_dir_add(archive.get(), rel.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
                error = "The system failed to create the D-pack file.";
                return false;
            }
            continue;
        }
        zip_source_t* src = zip_source_file(archive.get(), p.c_str(), 0, -1);
        if (!src || zip_file_add(archive.get(), rel.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // has to be freed here.
            if (src)
                zip_source_free(src);
            error = "The system failed to create the D-pack file.";
            return false;
        }
    }
    if (ec) {
        error = "The system failed to create the D-pack file.";
        return false;
    }
    // libzip reads the added files during this call, so they must stay in place until it returns.
    // Success frees the handle, hence the release below; after a failure the handle is still valid
    // and the deleter discards it.
    if (zip_close(archive.get()) != 0) {
        error = "The system failed to create the D-pack file.";
        return false;
    }
    archive.release();
    return true;
}

PESTaskResult* PESResultManager::ImportTaskResult(const char* zipPath, const char* name, std::string& error) {
    if (!GetCurrBaselineFileSystem()) {
        error = "Please open a workspace first.";
        return nullptr;
    }
    PESResultArchive archive;
    if (!archive.Open(Str(zipPath), error))
        return nullptr;
    // A name from the caller wins over the one in the archive comment.
    std::string key = Str(name);
    if (key.empty())
        key = archive.GetComment();
    if (key.empty()) {
        error = "There is no name.";
        return nullptr;
    }
    // Results are found and deleted by a NUL-terminated name.
    if (key.find('\0') != std::string::npos) {
        error = "The name in the file " + Str(zipPath) + " is not valid: it holds a NUL character.";
        return nullptr;
    }
    if (m_stored.count(key)) {
        error = "The name already exists.";
        return nullptr;
    }
    const std::string folder = FreeStoredFolder(key);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // From here on each failure removes the new folder, so that the next LoadTaskResult does not
    // meet a partial result.
    if (!archive.ExtractTo(folder, PESResultArchive::Limits::FromSettings(), error)) {
        RemoveTree(folder);
        return nullptr;
    }
    auto* result = new PESTaskResult;
    if (!result->Load(folder, false)) {
        delete result;
        error = "Not a valid file.";
        RemoveTree(folder);
        return nullptr;
    }
    // The index is rewritten only if the name differs, because LoadTaskResult will later take the
    // name from there.
    if (result->GetName() != key) {
        result->SetName(key);
        result->Save();
    }
    m_stored[key] = result;
    return result;
}
