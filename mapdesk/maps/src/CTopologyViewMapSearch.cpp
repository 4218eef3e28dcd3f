// The search for the maps that hold this map's devices: the names of the
// selected devices (all of the map's when none is selected) go to the map
// index, and the hits whose files exist fill the view's relevant-maps finder.
#include "maps/CTopologyView.h"

#include "mapcommands/finder/CDlgSimilarVisios.h"
#include "mapcommands/finder/MapSearchHit.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "corelib/CConf.h"

namespace {

// LANs, WANs, clouds and switch ports name no device another map shows.
bool IsSearchedDevice(const canvas::CCompBase* comp) {
    // The base type is tested first, so links, texts and other non-devices drop out before the
    // finer device types are compared.
    if (!comp || comp->IsDeleted() || comp->GetBaseType() != canvas::kBaseDevice)
        return false;
    return !canvas::IsSegmentOrCloudType(comp->GetType()) && comp->GetType() != canvas::kTypeSwitchPort;
}

} // namespace

std::vector<std::string> CTopologyView::MapSearchNames() const {
    std::vector<std::string> names;
    auto add = [&names](const canvas::CCompBase* comp) {
        if (IsSearchedDevice(comp))
            if (const auto* dev = dynamic_cast<const canvas::CCompDevice*>(comp))
                names.push_back(dev->GetDevNmgrID());
    };
    // A selection without searchable devices, such as a single LAN, yields no names; the whole map
    // is used only when nothing at all is selected.
    const auto& selected = m_editCtrl.GetSelectObjectList();
    if (!selected.empty()) {
        for (const canvas::CCompBase* comp : selected)
            add(comp);
    } else if (m_pNetMap) {
        for (const auto& comp : m_pNetMap->GetComponentList())
            add(comp.get());
    }
    return names;
}

// The finder is fetched last, so no window is created for a search without names or hits. False
// tells the caller that nothing was shown.
bool CTopologyView::SearchMapObjects(CPoint point) {
    const std::vector<std::string> names = MapSearchNames();
    if (names.empty())
        return false;
    const std::vector<MapSearchHit> hits = mapcommands::finder::SearchMapHits(names);
    if (hits.empty())
        return false;
    CDlgSimilarVisios* finder = GetSimilarMapsDlg();
    if (!finder)
        return false;
    finder->SearchRelevantMaps(hits);
    finder->ShowAt(point);
    return true;
}

bool CTopologyView::IsSimilarMapsDlgOpen() const {
    // The object can outlive its window, so both are checked before the window is touched.
    return m_pSimilarMapsDlg && ::IsWindow(m_pSimilarMapsDlg->GetSafeHwnd());
}

// Created on first use and kept hidden until ShowAt. If Create fails, the local pointer deletes
// the dialog and the member stays null, so the next call tries again.
CDlgSimilarVisios* CTopologyView::GetSimilarMapsDlg() {
    if (!m_pSimilarMapsDlg) {
        std::unique_ptr<CDlgSimilarVisios, SimilarMapsDlgDeleter> finder(new CDlgSimilarVisios(this));
        if (!finder->Create(this))
            return nullptr;
        finder->ShowWindow(SW_HIDE);
        m_pSimilarMapsDlg = std::move(finder);
    }
    return m_pSimilarMapsDlg.get();
}

void CTopologyView::HideSimilarMapsDlg() {
    if (IsSimilarMapsDlgOpen())
        m_pSimilarMapsDlg->ShowWindow(SW_HIDE);
}

void CTopologyView::HideSimilarMapsDlgAfterZoom() {
    if (!m_pNetMap || !IsSimilarMapsDlgOpen())
        return;
    const CConf settings("canvas.ini");
    // The limit itself also hides the finder: with the default 3.0, a zoom of 2.5 or 3.0 hides it
    // and 3.5 leaves it open.
    if (m_pNetMap->GetActiveZoom() <= settings.GetDoubleValue("RelevantMap", "Show", 3.0))
        m_pSimilarMapsDlg->ShowWindow(SW_HIDE);
}

LRESULT CTopologyView::OnSearchMapObjectsRequest(WPARAM, LPARAM lParam) {
    // The message carries the address of the sender's point, which must stay alive until this
    // returns; a null address answers 0.
    const auto* point = reinterpret_cast<const CPoint*>(lParam);
    return point && SearchMapObjects(*point) ? 1 : 0;
}

void CTopologyView::SimilarMapsDlgDeleter::operator()(CDlgSimilarVisios* finder) const {
    // The window goes before its object. The check also covers a dialog whose Create failed and
    // which may have no window.
    if (finder && ::IsWindow(finder->GetSafeHwnd()))
        finder->DestroyWindow();
    delete finder;
}
