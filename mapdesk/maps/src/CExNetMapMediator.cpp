// The single-page mediator: the one page map of a CExTopDoc and its view.
#include "maps/CExNetMapMediator.h"

#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#include "maps/MapSideFiles.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "findindex/FindindexCenter.h"

namespace fs = std::filesystem;

// Answers for a document that has one page map: which map and window exist, whether they need
// saving, and how the page is loaded and written. Everything works from m_pMap, which LoadPages
// sets through SetMap once it has found the page among the document's maps. While it is null, the
// queries report nothing and SavePages returns false.
void CExNetMapMediator::GetNetMaps(std::vector<canvas::CNetMap*>& maps) {
    if (m_pMap)
        maps.push_back(m_pMap);
}

void CExNetMapMediator::GetPageWindows(std::vector<CWnd*>& windows) {
    windows.clear();
    if (m_pMap && m_pMap->GetParentWnd())
        windows.push_back(static_cast<CTopologyBaseView*>(m_pMap->GetParentWnd()));
}

bool CExNetMapMediator::IsModified() {
    return m_pMap && m_pMap->IsModified();
}

bool CExNetMapMediator::NeedSaveDialog() {
    if (!m_pMap)
        return false;
    // A new map asks for the dialog even when its own flag is clear.
    return m_pMap->GetStatus() == canvas::kStatusNew || m_pMap->IsNeedSaveDlg();
}

CWnd* CExNetMapMediator::GetActivePageWindow() {
    return m_pMap ? static_cast<CTopologyBaseView*>(m_pMap->GetParentWnd()) : nullptr;
}

bool CExNetMapMediator::LoadPages(const std::vector<std::string>& pageFiles, CProgressInfo*) {
    if (!m_pDoc)
        return !pageFiles.empty();
    for (const std::string& file : pageFiles) {
        // The document has read its pages; the one asked for is shown.
        canvas::CNetMap* map = nullptr;
        // The path is matched against the maps already read. A file with no match is skipped, and
        // with several matching files the last one stays set.
        for (canvas::CNetMap* m : m_pDoc->GetPages().GetNetMaps())
            if (m->GetFullName() == fs::path(file))
                map = m;
        if (!map)
            continue;
        if (!m_pDoc->Views().empty())
            if (auto* view = dynamic_cast<CTopologyView*>(m_pDoc->Views().front()))
                view->SetNetMap(map);
        SetMap(map);
    }
    return !pageFiles.empty();
}

bool CExNetMapMediator::SavePages(bool zip, CProgressInfo*) {
    // False also means there was nothing to save, so it is not always a failure.
    if (!m_pMap || !m_pMap->IsModified())
        return false;
    auto* base = static_cast<CTopologyBaseView*>(m_pMap->GetParentWnd());
    if (auto* view = dynamic_cast<CTopologyView*>(base))
        view->ExportPagePicture();
    MapSideFiles::WriteForPage(*m_pMap, false);
    m_pMap->SetNeedSaveDlg(false);
    m_pMap->SetModified(true);
    if (!m_pMap->Save())
        return false;
    if (!base || !base->GetDocument())
        return false;
    if (!zip)
        return true;
    const auto& path = base->GetDocument()->GetMapPath();
    // Zipping comes after Save() because the package is built from the unzipped files. A false
    // here still leaves the page itself saved.
    if (path.GetZipPath().empty() || !canvas::MapPackage::Zip(path.GetUnZipPath(), path.GetZipPath()))
        return false;
    FindindexCenter::Instance()->MapPackageWritten(path.GetZipPath().string());
    return true;
}
