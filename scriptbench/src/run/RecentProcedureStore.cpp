// Reading and writing "RecentProcedures.xml": a "Procedures" root, one element
// per target type named by its Python class name, one "Catalog" per entry.
#include "scriptbench/RecentProcedureStore.h"

#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESName.h"
#include "taskcore/QVPESRunParam.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Keeps the recent procedures of each run parameter type, in memory in m_entries under the type's
// number and on disk as XML. The constructor settles the path and may copy a template there, Load
// replaces the entries with those of the file, and Save writes them back. SetEntries changes
// memory only, so a change lasts only once Save succeeds. The manager returned by Types translates
// between type names and numbers, and types it does not know are skipped in both directions.
const QVPESRunParamTypeManager* Types() {
    return QVPyPGlobalSet::Instance()->GetQVPESRunParamTypeManager();
}

// An attribute as an integer; `def` when it is absent, not a number or out of range.
int IntAttrib(const CMarkup& xml, const char* name, int def) {
    const std::string text = xml.GetAttrib(name);
    if (text.empty())
        return def;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The int limits need their own test: 3000000000 fits a long long without ERANGE but not an
    // int.
    if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return def;
    // The whole text must be consumed, so "12a" gives the default and not 12.
    return (end && *end == '\0') ? static_cast<int>(v) : def;
}

} // namespace

RecentProcedureStore::RecentProcedureStore(const std::string& path) : m_path(path) {
    // A path given by the caller wins. With no baseline folder either, m_path stays empty, and
    // Load and Save then return false.
    if (m_path.empty()) {
        const fs::path folder = QVFileSystem::GetCurrentBaselineFolder();
        if (!folder.empty())
            m_path = (folder / kFileName).string();
    }
    // The error_code overloads report file system failures without throwing. Errors are ignored
    // here: if the copy fails, the file is simply missing when Load runs.
    std::error_code ec;
    if (m_path.empty() || fs::exists(m_path, ec))
        return;
    const fs::path tmpl = QVFileSystem::GetSystemResourceFolder() / kFileName;
    if (fs::exists(tmpl, ec)) {
        fs::create_directories(fs::path(m_path).parent_path(), ec);
        fs::copy_file(tmpl, m_path, ec);
    }
}

bool RecentProcedureStore::Load() {
    // Cleared before reading, so a failed load leaves the store empty and not with old entries.
    m_entries.clear();
    CMarkup xml;
    if (m_path.empty() || !xml.Load(m_path) || !xml.FindElem("Procedures"))
        return false;
    xml.IntoElem();
    while (xml.FindElem()) {
        const std::string typeName = xml.GetAttrib("Name");
        std::vector<RecentProcedureEntry> list;
        xml.IntoElem();
        while (xml.FindElem()) {
            RecentProcedureEntry e;
            e.location.SetFileName(xml.GetAttrib("Procedure"));
            QVPESCatalogName catalog;
            catalog.SetName(xml.GetAttrib("Name"));
            e.location.SetCatalogName(catalog);
            e.location.SetAnchorId(IntAttrib(xml, "Anchor", 1));
            e.checked = IntAttrib(xml, "IsCheck", 1) != 0;
            list.push_back(e);
        }
        // Pairs with IntoElem above; the outer FindElem can then go on to the next type element.
        xml.OutOfElem();
        const QVPESRunParamType* type = Types()->ParseType(typeName);
        // A type with no entries gets no key, so GetEntries returns null for it. A second element
        // of the same type replaces the first.
        if (type && !list.empty())
            m_entries[type->GetType()] = std::move(list);
    }
    return true;
}

// The pointer leads into m_entries, so it must not be used after another Load.
const std::vector<RecentProcedureEntry>* RecentProcedureStore::GetEntries(int type) const {
    auto it = m_entries.find(type);
    return it == m_entries.end() ? nullptr : &it->second;
}

void RecentProcedureStore::SetEntries(int type, const std::vector<RecentProcedureEntry>& entries) {
    m_entries[type] = entries;
}

bool RecentProcedureStore::Save() const {
    if (m_path.empty())
        return SetQVErrorFalse("There is no workspace to keep the recent procedures in.");
    CMarkup xml;
    xml.AddElem("Procedures");
    xml.SetAttrib("Name", "");
    xml.IntoElem();
    for (const auto& [typeId, list] : m_entries) {
        const QVPESRunParamType* type = Types()->GetType(static_cast<enumQVPESParamType>(typeId));
        if (!type)
            continue;
        xml.AddElem(type->GetName());
        xml.SetAttrib("Name", type->GetName());
        xml.IntoElem();
        for (const RecentProcedureEntry& e : list) {
            xml.AddElem("Catalog");
            xml.SetAttrib("Name", e.location.GetCatalogName().GetName());
            xml.SetAttrib("Procedure", e.location.GetFileName());
            // A location without an anchor is written as 1, the same default Load uses.
            xml.SetAttrib("Anchor", e.location.GetAnchor() ? e.location.GetAnchor()->GetId() : 1);
            xml.SetAttrib("IsCheck", e.checked ? 1 : 0);
        }
        xml.OutOfElem();
    }
    xml.OutOfElem();
    if (!WriteFileAtomic(m_path, xml.GetDoc()))
        return SetQVErrorFalse("Failed to save the recent procedures to " + m_path + ".");
    return true;
}
