// The map's and the map bar's search for the maps that hold the map's
// devices: the view searches and shows its finder at the centre of its
// client area; the targets say when nothing was found.
#include "mapcommands/BarCmdTarget.h"
#include "mapcommands/MapCmdTarget.h"
#include "mapcommands/finder/MapSearchRequest.h"
#include "mapcommands/finder/RelevantMapsRules.h"

#include "chartroom/CTopologyBaseView.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

namespace {

// Asks the view to search; true when it showed the finder.
bool SearchFromView(CTopologyBaseView* view) {
    CRect client;
    view->GetClientRect(&client);
    CPoint centre = client.CenterPoint();
    view->ClientToScreen(&centre);
    return view->SendMessage(kMsgSearchMapObjects, 0, reinterpret_cast<LPARAM>(&centre)) != 0;
}

} // namespace

void CMapCmdTarget::OnSearchMaps() {
    if (m_pView && !SearchFromView(m_pView))
        AfxMessageBox(finder::RelevantMapsTexts::kNoMapsFound, MB_OK);
}

void CBarCmdTarget::OnSearchMaps() {
    if (m_pView && !SearchFromView(m_pView))
        AfxMessageBox("No maps are found for your search", MB_OK);
}

void CBarCmdTarget::OnUpdateSearchMaps(CCmdUI* pCmdUI) {
    if (m_pView)
        HideControl(pCmdUI);
}

} // namespace mapcommands
