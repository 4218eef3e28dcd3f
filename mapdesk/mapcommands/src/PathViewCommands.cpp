// The commands on a drawn path: its site-mode and layer-2 views (the path
// module's, not on this platform) and a procedure run on the path, which
// saves a changed map first.
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "centres/RunParamTypes.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapPathDrawing.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "scriptbench/ScriptbenchCenter.h"

#include "mfc/CWinApp.h"

#include <set>

namespace mapcommands {

const canvas::CPathLinkBezier* CPathCmdTarget::SelectedBranch() const {
    const canvas::CCompBase* part = SelectedPathPart();
    if (!part)
        return nullptr;
    if (part->GetType() == canvas::kTypePathLink)
        return static_cast<const canvas::CPathLinkBezier*>(part);
    // The path object stands for its primary branch.
    const std::vector<canvas::CPathLinkBezier*> branches = GetNetMap()->GetPathLinks(part->GetId());
    return branches.empty() ? nullptr : branches.front();
}

void CPathCmdTarget::OnViewSiteModePath() {
    if (!SelectedPathPart())
        return;
    const canvas::CPathLinkBezier* branch = SelectedBranch();
    if (!branch || branch->GetHops().empty()) {
        AfxMessageBox(kPathDataLostText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The sites the path crosses on this page, each once, in path order.
    std::vector<std::string> sites;
    std::set<std::string> seen;
    for (const canvas::PathHopData& hop : branch->GetHops())
        if (const canvas::CCompDevice* d = GetNetMap()->GetMapCompFinder().FindDevice(hop.device))
            for (const auto& c : GetNetMap()->GetComponentList())
                if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite &&
                    c->GetRect().contains(d->Center()) && seen.insert(c->GetName()).second)
                    sites.push_back(c->GetName());
    PathpanelCenter::Instance()->ShowSiteModePath(m_pView, sites);
}

void CPathCmdTarget::OnViewL2Path() {
    if (!SelectedPathPart())
        return;
    const canvas::CPathLinkBezier* branch = SelectedBranch();
    if (branch && branch->GetPathType() == canvas::CPathLinkBezier::kManualPath) {
        AfxMessageBox(kManualL2PathText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    PathpanelCenter::Instance()->ShowL2Path(m_pView);
}

// A run reads the devices and the map from the saved package, so a changed
// map is saved first, as a run on the map asks; nothing runs otherwise.
bool CPathCmdTarget::SaveMapBeforeRun() {
    CTopologyBaseDoc* doc = m_pView->GetDocument();
    if (!doc || !doc->IsModified())
        return true;
    const CWinApp* app = AfxGetApp();
    if (m_pView->MessageBox(kSaveBeforeRunText, app && app->m_pszAppName ? app->m_pszAppName : "Mapdesk",
                            MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    m_pView->SendMessage(WM_COMMAND, kCmdSaveMap, 0);
    return !doc->IsModified();
}

void CPathCmdTarget::OnRunProcedureOnPath() {
    if (!SelectedPathPart())
        return;
    const canvas::CPathLinkBezier* branch = SelectedBranch();
    if (!branch || branch->GetHops().empty()) {
        AfxMessageBox(kPathDataLostText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!SaveMapBeforeRun())
        return;
    // Saving may have rebuilt the page's components: the branch is taken again.
    branch = SelectedBranch();
    if (!branch)
        return;
    auto* value = new QVPESRunParamTypeDataPath;
    value->SetRoutingPath(chartroom::RoutingPathOf(*branch));
    value->SetPathId(QVGuid2(branch->GetPathId()));
    // The studio owns the value from here on.
    ScriptbenchCenter::Instance()->RunOnTarget(value);
}

} // namespace mapcommands
