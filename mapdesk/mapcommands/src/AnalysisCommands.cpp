// The analysis target's own commands: the workspace device check (33143)
// and the route-propagation entry (33144), both consumed here; the route
// table of the current data set (33145) and a device's live configuration
// as text (34090), which need a show-command data set.
#include "mapcommands/MapCmdTargets.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "centres/MessageRecords.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"

namespace mapcommands {

namespace {

// An empty name means that no data set is current; the handlers below disable their command or
// return on it.
std::string CurrentDataSet() {
    return ShowcmdpanelCenter::Instance()->GetCurrentDataSet();
}

} // namespace

BEGIN_MESSAGE_MAP(CAnalysisCmdTarget, CCmdTarget)
ON_COMMAND(ID_ANALYSIS_DEVICE_CHECK, &CAnalysisCmdTarget::OnConsumed)
ON_UPDATE_COMMAND_UI(ID_ANALYSIS_DEVICE_CHECK, &CAnalysisCmdTarget::OnUpdateDeviceInWorkspace)
ON_COMMAND(ID_ANALYSIS_PROPAGATION, &CAnalysisCmdTarget::OnConsumed)
ON_UPDATE_COMMAND_UI(ID_ANALYSIS_PROPAGATION, &CAnalysisCmdTarget::OnUpdateWorkspaceActive)
ON_UPDATE_COMMAND_UI(ID_ANALYSIS_DATASET_ROUTE_TABLE, &CAnalysisCmdTarget::OnUpdateDataSetRouteTable)
ON_COMMAND(ID_ANALYSIS_LIVE_CONFIG_TEXT, &CAnalysisCmdTarget::OnLiveConfigText)
ON_UPDATE_COMMAND_UI(ID_ANALYSIS_LIVE_CONFIG_TEXT, &CAnalysisCmdTarget::OnUpdateLiveConfigText)
END_MESSAGE_MAP()

const canvas::CCompDevice* CAnalysisCmdTarget::SelectedDevice() const {
    // The current selection wins; without one, the first object of the selection list stands in.
    // Null covers no map control, an empty selection, a deleted object and an object that is no
    // device, so callers need a single test.
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    // Tested before front() below, which needs a non-empty list.
    if (!edit || edit->GetSelectCount() == 0)
        return nullptr;
    const canvas::CCompBase* c = edit->GetCurrentSelect();
    if (!c)
        c = edit->GetSelectObjectList().front();
    // The base type check is what makes the static_cast valid; it has to stay ahead of it.
    return c && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice
               ? static_cast<const canvas::CCompDevice*>(c)
               : nullptr;
}

void CAnalysisCmdTarget::OnUpdateDeviceInWorkspace(CCmdUI* pCmdUI) {
    const canvas::CCompDevice* device = SelectedDevice();
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    // A device drawn on the map may have no record in the workspace, so the symbol alone is not
    // enough. Without a view, topo is null and the command is disabled.
    pCmdUI->Enable(device && topo && topo->FindDevice(device->GetDevNmgrID()).isValid());
}

void CAnalysisCmdTarget::OnUpdateWorkspaceActive(CCmdUI* pCmdUI) {
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CAnalysisCmdTarget::OnUpdateDataSetRouteTable(CCmdUI* pCmdUI) {
    // Needs both a current data set and a selected device, whereas the live configuration command
    // below is enabled by the data set alone.
    pCmdUI->Enable(!CurrentDataSet().empty() && SelectedDevice() != nullptr);
}

void CAnalysisCmdTarget::OnUpdateLiveConfigText(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!CurrentDataSet().empty());
}

void CAnalysisCmdTarget::OnLiveConfigText() {
    const canvas::CCompDevice* device = SelectedDevice();
    const std::string dataSet = CurrentDataSet();
    CBaseline* ws = CBaseline::Instance();
    QVFileSystem* fs = ws ? ws->GetFileSystem() : nullptr;
    // The command can be enabled with no device selected, so the selection is tested again here
    // and the click then does nothing.
    if (!device || dataSet.empty() || !fs)
        return;
    centres::DatasetRequestParam request;
    // For a device R1 the path ends in R1.config, inside the LiveConfig folder of the current data
    // set. The file is not checked for existence here.
    request.filePath =
        (fs->GetDataSetSubFolder(dataSet, "LiveConfig") / (device->GetDevNmgrID() + ".config")).string();
    request.flag1 = true;
    request.flag2 = true;
    // The request lives on this stack frame and travels as a bare address, so a receiver may use
    // it only during the call and must copy what it wants to keep.
    MessageDispatcher::Instance()->CallReceiver(0, 1089, 0, reinterpret_cast<LPARAM>(&request));
}

} // namespace mapcommands
