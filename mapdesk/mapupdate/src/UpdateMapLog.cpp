/*
 * Keeps the last status of each updated map and stores the list as XML, by default in the user's
 * folder. SetStatus adds a map or changes its status, and Save writes the entries in the order
 * they were first added.
 */
#include "mapupdate/UpdateMapLog.h"

#include "mapupdate/UpdateMapData.h"

#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"

#include <algorithm>

namespace mapupdate {

CUpdateMapLog::CUpdateMapLog(std::string path) : m_path(std::move(path)) {
    if (m_path.empty() && GetCurrBaselineFileSystem() != nullptr)
        m_path = (UpdateMapFolders::GetUserFolder() / kUpdateMapLogFile).string();
}

bool CUpdateMapLog::SetStatus(const std::string& mapPath, const std::string& status) {
    // A known path gets its status replaced, so a map that goes through several states keeps one
    // line at its first place.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const UpdateMapLogEntry& e) { return e.path == mapPath; });
    if (it != m_entries.end())
        it->status = status;
    else
        m_entries.push_back({mapPath, status});
    return true;
}

size_t CUpdateMapLog::GetEntries(std::vector<UpdateMapLogEntry>& out) const {
    out = m_entries;
    return out.size();
}

bool CUpdateMapLog::Save() const {
    if (m_path.empty())
        return false;
    CMarkup xml;
    xml.AddElem("Root");
    xml.IntoElem();
    xml.AddElem("UpdateMapLog");
    xml.IntoElem();
    for (const UpdateMapLogEntry& e : m_entries) {
        xml.AddElem("Map", e.path);
        xml.SetAttrib("Status", e.status);
    }
    xml.OutOfElem();
    xml.OutOfElem();
    return xml.Save(m_path);
}

void CUpdateMapLog::Load() {
    CMarkup xml;
    // A log with no path, or one that cannot be read, is not reported; the entries stay as they
    // were.
    if (m_path.empty() || !xml.Load(m_path) || !xml.FindElem("Root"))
        return;
    xml.IntoElem();
    if (!xml.FindElem("UpdateMapLog"))
        return;
    xml.IntoElem();
    while (xml.FindElem("Map"))
        m_entries.push_back({xml.GetData(), xml.GetAttrib("Status")});
}

} // namespace mapupdate
