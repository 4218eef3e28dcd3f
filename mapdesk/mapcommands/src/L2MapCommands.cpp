// The map view's layer-2 map commands: the layer-2 operations of the
// selected device go to the context helper with the device's name and type;
// three compare commands go to the view's own device commands; the group
// and hand-over commands are in L2MapGroups.cpp.
#include "mapcommands/L2MapCmdTarget.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "centres/DeviceCommandRules.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/QVContextHelper.h"
#include "topostore/Topostore.h"

#include "mfc/CCmdTarget.h"

namespace mapcommands {

namespace {

// The sub type the view's topology records under the symbol's name, else
// the type of the symbol's default picture.
int SymbolDeviceType(const canvas::CCompDevice& device, const GlobalDevstock* topo) {
    if (topo) {
        const TopoDevice known = topo->FindDevice(device.GetDevNmgrID());
        if (known.isValid())
            return known.getSubType();
    }
    return QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(device.GetDefaultSymbolID());
}

void Execute(UINT id, const std::string& device, int type) {
    if (QVContextHelper* helper = QVContextHelper::Instance())
        helper->ExecuteDeviceCommand(id, device, type, 0);
}

} // namespace

const canvas::CCompDevice* CL2MapCmdTarget::CurrentDevice() const {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CCompBase* current = edit ? edit->GetCurrentSelect() : nullptr;
    if (!current || current->GetBaseType() != canvas::kBaseDevice)
        return nullptr;
    return dynamic_cast<const canvas::CCompDevice*>(current);
}

void CL2MapCmdTarget::OnRun(UINT id) {
    const canvas::CCompDevice* device = m_pView ? CurrentDevice() : nullptr;
    if (!device)
        return;
    // The name is copied: the call may change the map.
    const std::string name = device->GetDevNmgrID();
    Execute(id, name, SymbolDeviceType(*device, m_pView->GetCurrentGlobalDevstock()));
}

void CL2MapCmdTarget::OnRunWithWorkspaceType(UINT id) {
    const canvas::CCompDevice* device = m_pView ? CurrentDevice() : nullptr;
    if (!device)
        return;
    const std::string name = device->GetDevNmgrID();
    const GlobalDevstock* topo = ::GetCurrentGlobalDevstock();
    const TopoDevice known = topo ? topo->FindDevice(name) : TopoDevice();
    Execute(id, name, known.isValid() ? known.getSubType() : 0);
}

void CL2MapCmdTarget::OnCompare(UINT id) {
    if (!m_pView)
        return;
    const UINT sent = id == ID_L2_COMPARE_ARP   ? ID_VIEW_COMPARE_ARP
                      : id == ID_L2_COMPARE_MAC ? ID_VIEW_COMPARE_MAC
                                                : ID_VIEW_COMPARE_CDP;
    m_pView->SendMessage(WM_COMMAND, sent, 0);
}

void CL2MapCmdTarget::OnUpdateWorkspaceRule(CCmdUI* pCmdUI) {
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

// Enabled for a device symbol whose workspace device type offers the command.
void CL2MapCmdTarget::OnUpdateActionRule(CCmdUI* pCmdUI) {
    if (!m_pView || !GetMapEditCtrl() || !GetNetMap())
        return;
    const canvas::CCompDevice* device = CurrentDevice();
    const GlobalDevstock* topo = ::GetCurrentGlobalDevstock();
    const int type = device && topo ? topo->GetDeviceType(device->GetDevNmgrID()) : 0;
    int action = -1;
    pCmdUI->Enable(type != 0 && IsCommandValidForDeviceType(type, pCmdUI->m_nID, action));
}

// clang-format off
BEGIN_MESSAGE_MAP(CL2MapCmdTarget, CCmdTarget)
// The selected device's layer-2 operations.
ON_COMMAND_RANGE(33366, 33367, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33368, 33369, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33376, 33376, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33443, 33444, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33446, 33447, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33498, 33498, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33533, 33534, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(ID_L2_DEVICE_FROM_WORKSPACE, ID_L2_DEVICE_FROM_WORKSPACE,
                 &CL2MapCmdTarget::OnRunWithWorkspaceType)
ON_COMMAND_RANGE(33620, 33621, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33644, 33646, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33926, 33927, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(33957, 33957, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(34051, 34052, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(34055, 34056, &CL2MapCmdTarget::OnRun)
ON_COMMAND_RANGE(34424, 34424, &CL2MapCmdTarget::OnRun)
// The compare commands: the view lets the engineer choose the data sets.
ON_COMMAND_RANGE(ID_L2_COMPARE_ARP, ID_L2_COMPARE_ARP, &CL2MapCmdTarget::OnCompare)
ON_COMMAND_RANGE(ID_L2_COMPARE_MAC, ID_L2_COMPARE_MAC, &CL2MapCmdTarget::OnCompare)
ON_COMMAND_RANGE(ID_L2_COMPARE_CDP, ID_L2_COMPARE_CDP, &CL2MapCmdTarget::OnCompare)
// The map as a whole.
ON_COMMAND(ID_L2_HANDOVER, &CL2MapCmdTarget::OnHandover)
ON_COMMAND(ID_L2_MAP_SWITCH_GROUPS, &CL2MapCmdTarget::OnMapSwitchGroups)
ON_COMMAND(ID_L2_MAP_DEVICE_GROUPS, &CL2MapCmdTarget::OnMapDeviceGroups)

ON_UPDATE_COMMAND_UI(33366, &CL2MapCmdTarget::OnUpdateWorkspaceRule)
ON_UPDATE_COMMAND_UI(33376, &CL2MapCmdTarget::OnUpdateWorkspaceRule)
ON_UPDATE_COMMAND_UI(ID_L2_HANDOVER, &CL2MapCmdTarget::OnUpdateWorkspaceRule)
ON_UPDATE_COMMAND_UI(ID_L2_DEVICE_FROM_WORKSPACE, &CL2MapCmdTarget::OnUpdateWorkspaceRule)
ON_UPDATE_COMMAND_UI(33367, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI(33369, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI_RANGE(33442, 33447, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI_RANGE(33533, 33534, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI_RANGE(34051, 34053, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI_RANGE(34055, 34056, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI(34424, &CL2MapCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI(33620, &CL2MapCmdTarget::OnUpdateEmpty)
ON_UPDATE_COMMAND_UI_RANGE(33926, 33927, &CL2MapCmdTarget::OnUpdateEmpty)
ON_UPDATE_COMMAND_UI(33957, &CL2MapCmdTarget::OnUpdateEmpty)
ON_UPDATE_COMMAND_UI(ID_L2_MAP_SWITCH_GROUPS, &CL2MapCmdTarget::OnUpdateLayer2MapRule)
ON_UPDATE_COMMAND_UI(ID_L2_MAP_DEVICE_GROUPS, &CL2MapCmdTarget::OnUpdateLayer2MapRule)
END_MESSAGE_MAP()
// clang-format on

} // namespace mapcommands
