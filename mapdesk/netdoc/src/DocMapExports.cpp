// Pictures, drawings and notes of the opened maps, and the icons the
// generator refers to.
#include "netdoc/CNetworkDocAction.h"

#include "netdoc/NetDocTexts.h"

#include "maps/CTempTopoView.h"
#include "maps/CTopologyView.h"

#include "canvas/CNetMap.h"
#include "corelib/QVLastError.h"

namespace {

// On a miss the caller's index keeps its old value and no error is set.
bool LookUpIcon(const std::map<int, int>& table, int id, int& index) {
    const auto it = table.find(id);
    if (it == table.end())
        return false;
    index = it->second;
    return true;
}

// The page's picture at the map's own size.
bool WritePicture(CTopologyBaseView* view, const std::string& name) {
    // A null view and a view of another class both end as a failed cast, and so give the same
    // export error.
    auto* mapView = dynamic_cast<CTopologyView*>(view);
    if (!mapView || !mapView->Exportpng(name))
        return SetQVErrorFalse(netdoc::kPngExportFailed);
    return true;
}

} // namespace

bool CNetworkDocAction::ExportMapPng(int n, std::string& path, int) {
    std::string name;
    // The index is checked only once a file name was obtained. Either failure leaves path as the
    // caller passed it.
    if (!TakeTempFile(netdoc::kTempPrefix, netdoc::kPngExt, name) || !CheckMapIndex(n))
        return false;
    CTopologyBaseView* view = MapView(n);
    if (!view || !WritePicture(view, name))
        return false;
    path = name;
    return true;
}

bool CNetworkDocAction::ExportMapPngByProtocol(int n, std::string& path, bool highlight) {
    std::string name;
    if (!TakeTempFile(netdoc::kRoutePrefix, netdoc::kPngExt, name) || !CheckMapIndex(n))
        return false;
    CTopologyBaseView* view = MapView(n);
    if (!view)
        return false;
    // Restricted to layer-3 maps. A map of another type, or a view without a map, also empties
    // path, so the caller can't take an older picture's name for this one.
    if (!view->GetNetMap() || view->GetNetMap()->GetNetMapType() != netdoc::kMapTypeL3) {
        path.clear();
        return false;
    }
    // Has to come before the picture, which is made from the view as it stands at that moment.
    if (highlight)
        view->OnHighlightBothProtocol();
    if (!WritePicture(view, name))
        return false;
    if (highlight)
        view->ClearAllHighlight();
    path = name;
    return true;
}

bool CNetworkDocAction::ExportMapVisio(int n, std::string& path) {
    std::string name;
    if (!TakeTempFile(netdoc::kTempPrefix, netdoc::kVisioExt, name) || !CheckMapIndex(n))
        return false;
    if (!MapView(n))
        return false;
    return SetQVErrorFalse(netdoc::kVisioNotYet);
}

// Note texts are added to what texts already holds, so a caller wanting one map's notes passes an
// empty list. The files list is filled by CollectMapNotes directly.
bool CNetworkDocAction::GetMapNotes(int n, std::vector<std::string>& texts, std::vector<std::string>& files) {
    if (!CheckMapIndex(n))
        return false;
    CTopologyBaseView* view = MapView(n);
    if (!view)
        return false;
    std::vector<MapNoteItem> notes;
    CTempTopoView::CollectMapNotes(view, notes, files);
    for (const MapNoteItem& note : notes)
        texts.push_back(note.text);
    return true;
}

bool CNetworkDocAction::GetVisioIconId(int& index) {
    return LookUpIcon(m_iconTable, netdoc::kIconVisio, index);
}

bool CNetworkDocAction::GetZipIconId(int& index) {
    return LookUpIcon(m_iconTable, netdoc::kIconZip, index);
}

bool CNetworkDocAction::GetMapTypeIconId(int n, int& index) {
    if (!CheckMapIndex(n))
        return false;
    CTopologyBaseView* view = MapView(n);
    if (!view)
        return false;
    // A view without a map counts as not layer 2 and gets the general map icon.
    const bool layer2 = view->GetNetMap() && view->GetNetMap()->GetNetMapType() == netdoc::kMapTypeL2;
    return LookUpIcon(m_iconTable, layer2 ? netdoc::kIconL2Map : netdoc::kIconMap, index);
}

bool CNetworkDocAction::GetResourceModuleName(std::string& out) {
    out = m_modulePath;
    return true;
}
