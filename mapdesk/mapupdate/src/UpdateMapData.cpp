/*
 * Keeps the list of maps to update and the export and refresh options, and stores them as an XML
 * file in the user's folder. Without a given path, the constructor finds the folder, creating it
 * if needed, and brings over an old one. Save and Load walk the same element order, and a derived
 * record adds its own elements through WriteExtraData and ReadExtraData, inside Root after the
 * options.
 */
#include "mapupdate/UpdateMapData.h"

#include "MarkupValues.h"

#include "benchbase/Baseline.h"
#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace mapupdate {

namespace {
// Carries the map update folder that older versions kept in the workspace's
// own folder over to the data folder, once, when the data folder is new.
void MigrateOldFolder(const fs::path& dataFolder, bool allExisted) {
    CBaseline* ws = QVRoot::Instance()->GetCurrentWorkspace();
    if (ws == nullptr || allExisted)
        return;
    // The workspace's own folder, wherever it was opened from.
    const fs::path old = ws->GetFolder() / "UpdateMapInfo";
    // With an error code, a missing old folder simply gives false instead of throwing.
    std::error_code ec;
    if (fs::is_directory(old, ec))
        QVFileSystem::CopyFolder(old, dataFolder, "*", true);
}
} // namespace

CUpdateMapData::CUpdateMapData(std::string path) : m_path(std::move(path)) {
    // Tests m_path and not path, which has been moved from. With no current baseline file system
    // the path stays empty, and Save and Load then return false.
    if (!m_path.empty() || GetCurrBaselineFileSystem() == nullptr)
        return;
    bool allExisted = true;
    // Creates the missing folders and reports whether all were there before. It has to run before
    // the migration, which copies only into a folder that is new.
    const fs::path data = GetDataFolder(&allExisted);
    MigrateOldFolder(data, allExisted);
    m_path = (UpdateMapFolders::GetUserFolder() / kUpdateMapDataFile).string();
}

std::string CUpdateMapData::GetLogFilePath() const {
    if (GetCurrBaselineFileSystem() == nullptr)
        return {};
    return (UpdateMapFolders::GetUserFolder() / kUpdateMapLogFile).string();
}

bool CUpdateMapData::AddMap(const UpdateMapEntry& entry) {
    // Paths are compared as exact text, so two spellings of one file count as two maps. The first
    // entry stays as it is, and a repeat's text and share values are dropped.
    const bool listed = std::any_of(m_maps.begin(), m_maps.end(),
                                    [&](const UpdateMapEntry& e) { return e.path == entry.path; });
    if (listed)
        return false;
    m_maps.push_back(entry);
    return true;
}

size_t CUpdateMapData::GetMaps(std::vector<UpdateMapEntry>& out) const {
    out = m_maps;
    return out.size();
}

size_t CUpdateMapData::GetMapItems(std::vector<MapUpdateItem>& out) const {
    // Adds to what out already holds, and the size returned counts those items too; GetMaps
    // replaces the content instead.
    for (const UpdateMapEntry& e : m_maps)
        out.push_back({e.path, e.share});
    return out.size();
}

bool CUpdateMapData::WriteExtraData(CMarkup&) const {
    return true;
}
bool CUpdateMapData::ReadExtraData(CMarkup&) {
    return true;
}

bool CUpdateMapData::Save() const {
    if (m_path.empty())
        return false;
    CMarkup xml;
    xml.AddElem("Root");
    xml.IntoElem();
    xml.AddElem("UpdateMapData");
    xml.IntoElem();
    for (const UpdateMapEntry& e : m_maps) {
        xml.AddElem("Map", e.path);
        xml.SetAttrib("Share", e.share ? 1 : 0);
        xml.SetAttrib("Text", e.text);
    }
    // Back from UpdateMapData to Root: the options are its siblings, not its children, and Load
    // steps out at the same place.
    xml.OutOfElem();
    xml.AddElem("ExporttoVisio", m_exportToVisio ? 1 : 0);
    xml.AddElem("ExporttoFolder", m_exportFolder);
    xml.AddElem("RefreshWorkspace", m_refreshWorkspace ? 1 : 0);
    WriteExtraData(xml);
    xml.OutOfElem();
    return xml.Save(m_path);
}

bool CUpdateMapData::Load() {
    CMarkup xml;
    if (m_path.empty() || !xml.Load(m_path) || !xml.FindElem("Root"))
        return false;
    xml.IntoElem();
    if (!xml.FindElem("UpdateMapData"))
        return false;
    // Read into a copy, so that a file that fails half way leaves this
    // record's list and flags as they were.
    CUpdateMapData read(*this);
    read.m_maps.clear();
    xml.IntoElem();
    while (xml.FindElem("Map"))
        read.m_maps.push_back({xml.GetData(), xml.GetAttrib("Text"), ReadBool(xml.GetAttrib("Share"))});
    xml.OutOfElem();
    // This element and ExporttoFolder are required, while a missing RefreshWorkspace reads as
    // false. Nothing has been assigned to this record up to here.
    if (!xml.FindElem("ExporttoVisio"))
        return false;
    read.m_exportToVisio = ReadBool(xml.GetData());
    if (!xml.FindElem("ExporttoFolder"))
        return false;
    read.m_exportFolder = xml.GetData();
    read.m_refreshWorkspace = xml.FindElem("RefreshWorkspace") && ReadBool(xml.GetData());
    m_maps = std::move(read.m_maps);
    m_exportToVisio = read.m_exportToVisio;
    m_exportFolder = std::move(read.m_exportFolder);
    m_refreshWorkspace = read.m_refreshWorkspace;
    ReadExtraData(xml);
    xml.OutOfElem();
    return true;
}

} // namespace mapupdate
