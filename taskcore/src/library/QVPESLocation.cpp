// Procedure locations and their file operations. Every change is offered to
// the event dispatcher first, so that a subscriber (the run task, an open
// editor) can refuse it, and announced afterwards.
#include "taskcore/QVPESLocation.h"

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"

#include "corelib/CMarkup.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVLastError.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Writes through a temporary file beside the target and renames it over the
// target, so that a failed write never leaves half a procedure behind.
bool WriteFileAtomic(const std::string& path, const char* data, std::size_t length) {
    // Locations without an anchor give an empty path, and their writes end here.
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    const fs::path target(path);
    // An error here is not looked at separately; if the folder is missing, opening the temporary
    // file fails next.
    fs::create_directories(target.parent_path(), ec);
    // Being in the same folder keeps the rename within one file system, and the process id keeps
    // two processes from sharing a temporary file. A name such as "Sum.py.tmp4711" is not listed
    // by QVPESCatalog, as "Sum.py" breaks its name rule.
    const fs::path temp =
        target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        // With length 0, data is not touched and an empty file is written.
        if (length > 0) {
            out.write(data, static_cast<std::streamsize>(length));
        }
        // Pushes the buffered bytes out now, so that a write error such as a full disk shows
        // before the target is replaced.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The block above has closed the stream by now, so the complete file is what takes the
    // target's place.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// An empty path, or one whose state cannot be read, counts as not existing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// Copies each existing source to its target; on a failure removes the copies made.
bool CopyAll(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    std::vector<std::string> made;
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (!Exists(from[i])) {
            continue;
        }
        std::error_code ec;
        fs::create_directories(fs::path(to[i]).parent_path(), ec);
        // copy_options::none makes an existing target an error, so a file that appeared after the
        // callers' AnyExists check is not overwritten.
        if (!fs::copy_file(from[i], to[i], fs::copy_options::none, ec) || ec) {
            for (const auto& path : made) {
                fs::remove(path, ec);
            }
            return false;
        }
        made.push_back(to[i]);
    }
    return true;
}

bool AnyExists(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        if (Exists(path)) {
            return true;
        }
    }
    return false;
}

} // namespace

// An unknown id leaves the location without an anchor; its folder and file paths are then empty.
// The anchor belongs to the manager and is only referred to here.
void QVPESLocation::SetAnchorId(int id) {
    QVPyPGlobalSet* set = QVPyPGlobalSet::Instance();
    QVPESAnchorManager* manager = set ? set->GetQVPESAnchorManager() : nullptr;
    m_anchor = manager ? manager->GetAnchorById(id) : nullptr;
}

// Name and type are set together at the end, so a refused file name leaves the location as it was.
bool QVPESLocation::SetFileName(const std::string& fileName) {
    QVPESName name;
    std::string ext;
    if (!name.SetName(fileName, ext)) {
        return false;
    }
    enumQVPESType type;
    if (ext == ".py") {
        type = enumQVPESTypeProcedure;
    } else if (ext == ".qvpc") {
        type = enumQVPESTypeComponent;
    } else {
        return false;
    }
    m_name = name;
    m_type = type;
    return true;
}

std::string QVPESLocation::GetFileName() const {
    return m_name.GetName() + (m_type == enumQVPESTypeComponent ? ".qvpc" : ".py");
}

// The path must end in a separator, because GetFilePath, GetDocFilePath and GetAllFiles append the
// file name directly.
std::string QVPESLocation::GetFolderPath() const {
    if (m_anchor == nullptr) {
        return {};
    }
    return m_catalog.GetFullPath(m_anchor, true);
}

std::string QVPESLocation::GetFilePath() const {
    const std::string folder = GetFolderPath();
    return folder.empty() ? folder : folder + GetFileName();
}

std::string QVPESLocation::GetDocFilePath() const {
    const std::string folder = GetFolderPath();
    return folder.empty() ? folder : folder + m_name.GetName() + ".doc";
}

// Looks only at the parts of the location, not at the disk; FileIsValid checks for the file
// itself.
bool QVPESLocation::IsValid() const {
    return m_anchor != nullptr && !m_catalog.GetName().empty() && !m_name.GetName().empty();
}

bool QVPESLocation::FileIsValid() const {
    std::error_code ec;
    const std::string path = GetFilePath();
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool QVPESLocation::IsInBuiltIn() const {
    return m_anchor != nullptr && m_anchor->IsBuiltIn();
}

std::string QVPESLocation::GetFullNameFromCatalog() const {
    const std::string& catalog = m_catalog.GetName();
    // The root catalog's name is already the separator: "Sum" in it gives "\Sum", where the
    // general case would double the backslash.
    if (catalog == "\\") {
        return catalog + m_name.GetName();
    }
    return catalog + "\\" + m_name.GetName();
}

// Gives the module path below the anchor's root. With '.' and the anchor "local", "Sum" in the
// root catalog becomes "quorvane.local.procedure.Sum".
std::string QVPESLocation::GetFullNameFromAnchor(char separator) const {
    if (m_anchor == nullptr) {
        return {};
    }
    std::string name = m_anchor->GetProcedureInnerPath(separator, false, true);
    // The root catalog adds no layer (and no empty part) to the module path.
    if (!m_catalog.IsRoot()) {
        name += m_catalog.GetRemoveHeadName(separator);
        name += separator;
    }
    name += m_name.GetName();
    return name;
}

// Writes the elements in the order in which LoadFromXml looks for them; the two must be changed
// together. Anchor id 0 is written when there is no anchor.
bool QVPESLocation::SaveToXml(CMarkup& xml) const {
    return xml.AddElem("AnchorId", m_anchor ? m_anchor->GetId() : 0) &&
           xml.AddElem("catalog_name", m_catalog.GetName()) && xml.AddElem("pes_name", m_name.GetName()) &&
           xml.AddElem("pes_type", static_cast<int>(m_type));
}

// All four elements are found before the first member changes, so a missing element leaves the
// location untouched.
bool QVPESLocation::LoadFromXml(CMarkup& xml) {
    if (!xml.FindElem("AnchorId")) {
        return false;
    }
    const int anchorId = std::atoi(xml.GetData().c_str());
    if (!xml.FindElem("catalog_name")) {
        return false;
    }
    const std::string catalog = xml.GetData();
    if (!xml.FindElem("pes_name")) {
        return false;
    }
    const std::string name = xml.GetData();
    if (!xml.FindElem("pes_type")) {
        return false;
    }
    const int type = std::atoi(xml.GetData().c_str());
    SetAnchorId(anchorId);
    QVPESCatalogName catalogName = m_catalog;
    // A catalog name that is refused leaves the previous catalog in place, while loading goes on.
    if (catalogName.SetName(catalog)) {
        m_catalog = catalogName;
    }
    m_name.SetName(name);
    m_type = static_cast<enumQVPESType>(type);
    return true;
}

// A subscriber's refusal comes before the disk is touched, and a failed write sends no after
// event.
bool QVPESLocation::SaveFile(const char* data, std::size_t length) {
    EventDispatcher* events = EventDispatcher::Instance();
    if (!events->DoBefore(taskcore::kEventProcedureFile, taskcore::kCodeSave, this, nullptr)) {
        return false;
    }
    if (!WriteFileAtomic(GetFilePath(), data, length)) {
        return false;
    }
    events->DoAfter(taskcore::kEventProcedureFile, taskcore::kCodeSave, this, nullptr);
    return true;
}

// Unlike SaveFile, this sends no events, so subscribers can neither refuse it nor learn of it.
bool QVPESLocation::SaveDocFile(const char* data, std::size_t length) {
    return WriteFileAtomic(GetDocFilePath(), data, length);
}

// Copies the files to the target; this location goes on naming the source.
bool QVPESLocation::SaveAs(const QVPESLocation& target) {
    if (target == *this) {
        return false;
    }
    const std::vector<std::string> targets = target.GetAllFiles();
    if (targets.empty() || GetAllFiles().empty()) {
        return false;
    }
    // One file is enough to refuse, even a lone ".doc", so files of two procedures do not get
    // mixed under one name.
    if (AnyExists(targets)) {
        QVLastError::Instance()->SetQVError("The target procedure exists already.", -1);
        return false;
    }
    EventDispatcher* events = EventDispatcher::Instance();
    // The cast lets subscribers receive the target itself as the event's data.
    auto* data = const_cast<QVPESLocation*>(&target);
    if (!events->DoBefore(taskcore::kEventProcedureFile, taskcore::kCodeSave, this, data)) {
        return false;
    }
    if (!CopyAll(GetAllFiles(), targets)) {
        return false;
    }
    events->DoAfter(taskcore::kEventProcedureFile, taskcore::kCodeSave, this, data);
    return true;
}

// Renames by copying all files first and removing the originals afterwards, so a failed copy
// leaves the procedure under its old name.
bool QVPESLocation::RenameFile(const QVPESName& newName) {
    if (newName == m_name) {
        return false;
    }
    // Same anchor, catalog and type with the new name: this gives the target paths and tells
    // subscribers the new location.
    QVPESLocation renamed = *this;
    renamed.SetName(newName);
    const std::vector<std::string> sources = GetAllFiles();
    const std::vector<std::string> targets = renamed.GetAllFiles();
    if (sources.empty()) {
        return false;
    }
    if (AnyExists(targets)) {
        QVLastError::Instance()->SetQVError("The target procedure exists already.", -1);
        return false;
    }
    EventDispatcher* events = EventDispatcher::Instance();
    if (!events->DoBefore(taskcore::kEventProcedureFile, taskcore::kCodeRename, this, &renamed)) {
        return false;
    }
    if (!CopyAll(sources, targets)) {
        return false;
    }
    std::error_code ec;
    for (const auto& path : sources) {
        fs::remove(path, ec);
    }
    // Before subscribers see the old name in this object; after subscribers see the new one.
    m_name = newName;
    events->DoAfter(taskcore::kEventProcedureFile, taskcore::kCodeRename, this, &renamed);
    return true;
}

bool QVPESLocation::RemoveFile() {
    EventDispatcher* events = EventDispatcher::Instance();
    if (!events->DoBefore(taskcore::kEventProcedureFile, taskcore::kCodeRemove, this, nullptr)) {
        return false;
    }
    for (const auto& path : GetAllFiles()) {
        std::error_code ec;
        // Removing a file that does not exist is no error for fs::remove, so a procedure without a
        // ".doc" file passes.
        fs::remove(path, ec);
        if (ec) {
            return false;
        }
    }
    events->DoAfter(taskcore::kEventProcedureFile, taskcore::kCodeRemove, this, nullptr);
    return true;
}

// The type is left out: "Sum.py" and "Sum.qvpc" in one catalog are the same location, which is why
// SaveAs refuses to turn one into the other in place. Anchors are compared by address.
bool QVPESLocation::operator==(const QVPESLocation& other) const {
    return m_anchor == other.m_anchor && m_catalog == other.m_catalog && m_name == other.m_name;
}

bool QVPESLocation::operator<(const QVPESLocation& other) const {
    if (m_anchor != other.m_anchor) {
        // The built-in < on unrelated pointers has no guaranteed order; std::less has. The order
        // follows addresses, so it can differ from one process to the next.
        return std::less<const QVPESAnchor*>()(m_anchor, other.m_anchor);
    }
    if (m_catalog != other.m_catalog) {
        return m_catalog < other.m_catalog;
    }
    return m_name < other.m_name;
}

// ".py" and ".doc" come first for both types, so that CopyAll, which pairs by index, matches equal
// extensions.
std::vector<std::string> QVPESLocation::GetAllFileExts() const {
    if (m_type == enumQVPESTypeComponent) {
        return {".py", ".doc", ".qvpc"};
    }
    return {".py", ".doc"};
}

// Lists the files that may belong to the location, whether they exist or not. Without an anchor or
// a name the list is empty, which SaveAs and RenameFile take as a reason to refuse.
std::vector<std::string> QVPESLocation::GetAllFiles() const {
    std::vector<std::string> files;
    const std::string folder = GetFolderPath();
    if (folder.empty() || m_name.GetName().empty()) {
        return files;
    }
    for (const auto& ext : GetAllFileExts()) {
        files.push_back(folder + m_name.GetName() + ext);
    }
    return files;
}
