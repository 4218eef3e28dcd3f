// "Copy to New Master Page" (34824): the selected workspace devices that
// have a configuration file go onto a new layer-3 page of the map, which
// becomes the master page, drawn with their links as one undo step there.
//
// A page of this platform cannot carry a workspace of its own (the map
// workspace loader says so), so the new master page keeps the open
// workspace: it is not closed, and the files, which are that workspace's
// already, are not imported into it a second time.
#include "mapcommands/MapCmdTargets.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/INetMapMediator.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"

#include "mfc/CWinApp.h"

#include <string>
#include <vector>

namespace mapcommands {

void CMapCmdTarget::OnCopyToNewMasterPage() {
    canvas::CNetMap* map = GetNetMap();
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    if (!map || !m_pEditCtrl || m_pEditCtrl->GetSelectCount() == 0 || !topo || !folder)
        return;
    // The workspace names of the devices whose configuration file exists.
    std::vector<std::string> devices;
    for (const canvas::CCompBase* object : m_pEditCtrl->GetSelectObjectList()) {
        const auto* device = dynamic_cast<const canvas::CCompDevice*>(object);
        if (!device || device->IsDeleted() || canvas::IsSegmentOrCloudType(device->GetType()))
            continue;
        const TopoDevice known = topo->FindDevice(device->GetDevNmgrID());
        if (known.isValid() && !folder->FindConfigFile(known.getName(), true).empty())
            devices.push_back(known.getName());
    }
    CTopologyBaseDoc* doc = m_pView->GetDocument();
    INetMapMediator* pages = doc ? doc->GetNetMapMediator() : nullptr;
    if (!AfxGetMainWnd() || devices.empty() || !pages)
        return;
    auto* page = dynamic_cast<CTopologyBaseView*>(pages->InsertPage(canvas::kMapL3, nullptr, true));
    if (!page || !page->GetNetMap())
        return;
    pages->SetPageStateByMap(page->GetNetMap(), nullptr, true);
    page->DiagramDeviceNames(devices);
}

} // namespace mapcommands
