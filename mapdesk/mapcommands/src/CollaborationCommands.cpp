// The map view's collaboration commands. A workspace is a collaboration
// workspace when it is shared; this program's workspaces are local, so the
// device commands stay disabled and the map commands reach the
// collaboration centre, which tells the engineer what it cannot do.
#include "mapcommands/CollaborationCmdTarget.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapOpContext.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/modhub/QVContextHelper.h"
#include "topostore/Topostore.h"

#include "benchbase/Baseline.h"
#include "mfc/CWinApp.h"

namespace mapcommands {

// One handler serves many commands, since the range entries pass the command's id on. Map commands
// go to GuiCollaborationCenter with the names found on the map; device commands go through Execute
// to QVContextHelper with one device and its type. The update handlers test less than the commands
// need, so the command handlers check the map, view or selection again and return quietly when it
// is missing.
BEGIN_MESSAGE_MAP(CCollaborationCmdTarget, CCmdTarget)
ON_COMMAND_RANGE(34006, 34008, &CCollaborationCmdTarget::OnMapCollaborationCommand)
ON_UPDATE_COMMAND_UI_RANGE(34006, 34008, &CCollaborationCmdTarget::OnUpdateMapCollaboration)
ON_COMMAND_RANGE(34167, 34167, &CCollaborationCmdTarget::OnMapCollaborationCommand)
ON_UPDATE_COMMAND_UI(34167, &CCollaborationCmdTarget::OnUpdateRootCollaboration)
ON_COMMAND_RANGE(33097, 33097, &CCollaborationCmdTarget::OnDeviceCollaborationCommand)
ON_COMMAND_RANGE(33619, 33619, &CCollaborationCmdTarget::OnDeviceCollaborationCommand)
ON_COMMAND_RANGE(33658, 33663, &CCollaborationCmdTarget::OnDeviceCollaborationCommand)
ON_COMMAND_RANGE(34057, 34059, &CCollaborationCmdTarget::OnDeviceCollaborationCommand)
ON_UPDATE_COMMAND_UI(33097, &CCollaborationCmdTarget::OnUpdateDeviceCollaboration)
ON_UPDATE_COMMAND_UI_RANGE(33469, 33472, &CCollaborationCmdTarget::OnUpdateDeviceCollaboration)
ON_UPDATE_COMMAND_UI(33619, &CCollaborationCmdTarget::OnUpdateDeviceCollaboration)
ON_UPDATE_COMMAND_UI_RANGE(33617, 33618, &CCollaborationCmdTarget::OnUpdateDeviceCollaboration)
ON_UPDATE_COMMAND_UI_RANGE(34057, 34059, &CCollaborationCmdTarget::OnUpdateDeviceCollaboration)
ON_COMMAND_RANGE(ID_COLLABORATION_NETWORK_FIRST, ID_COLLABORATION_NETWORK_LAST,
                 &CCollaborationCmdTarget::RunNetworkDeviceCommand)
END_MESSAGE_MAP()

namespace {
// A collaboration workspace: the open workspace, shared with others.
bool IsCollaborationBaseline() {
    // Both halves are needed: the share flag counts for nothing while no workspace is open.
    return CBaseline::Instance() != nullptr && QVEnvironment::Instance()->IsShareWorkspace();
}

// The sub type of a device symbol: the topology's for a device it holds,
// else the type of the symbol's picture; -1 without a topology.
int SubTypeOf(const canvas::CCompDevice& device, const GlobalDevstock* topo) {
    if (!topo)
        return -1;
    // The topology's answer goes before the picture's, because a symbol shows just what was drawn.
    // The symbol decides when the topology does not hold the name.
    const TopoDevice known = topo->FindDevice(device.GetName());
    if (known.isValid())
        return known.getSubType();
    return QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(device.GetDefaultSymbolID());
}

// Without a helper the command is dropped silently. The context is 0 for the plain device commands
// and the address of a MapOpContext for the network device commands.
void Execute(UINT id, const std::string& device, int type, std::intptr_t context) {
    if (QVContextHelper* helper = QVContextHelper::Instance())
        helper->ExecuteDeviceCommand(id, device, type, context);
}
} // namespace

// The names keep the map's order, and a device drawn twice is named twice.
std::vector<std::string> CCollaborationCmdTarget::MapDeviceNames(const canvas::CNetMap& map) {
    std::vector<std::string> names;
    for (const canvas::CCompDevice* device : map.GetRealDevices(true))
        names.push_back(device->GetName());
    return names;
}

std::vector<std::string> CCollaborationCmdTarget::MapLanSegmentNames(const canvas::CNetMap& map) {
    std::vector<std::string> names;
    // Deleted components can still stand in the component order, so they are skipped here. The
    // type number is compared only after the base type has shown the component to be a device.
    for (const canvas::CCompBase* c : map.GetComponentOrder())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice &&
            c->GetType() == DeviceType::lan_segment)
            names.push_back(c->GetName());
    return names;
}

// The pair puts the sub type first and the name second. Names the topology does not hold are left
// out, so the result can be shorter than the input: of R1, R2 and X with X unknown, two pairs
// remain.
std::vector<std::pair<int, std::string>>
CCollaborationCmdTarget::KnownDeviceTypes(const std::vector<std::string>& names, const GlobalDevstock& topo) {
    std::vector<std::pair<int, std::string>> known;
    for (const std::string& name : names) {
        const TopoDevice device = topo.FindDevice(name);
        if (device.isValid())
            known.emplace_back(device.getSubType(), name);
    }
    return known;
}

void CCollaborationCmdTarget::OnMapCollaborationCommand(UINT nID) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    canvas::CNetMap* map = GetNetMap();
    // The topology is required for each of these commands, although just the device types command
    // reads it below.
    if (!topo || !GetMapEditCtrl() || !map)
        return;
    const std::vector<std::string> devices = MapDeviceNames(*map);
    const std::vector<std::string> lanSegments = MapLanSegmentNames(*map);
    CWnd* main = AfxGetMainWnd();
    // This command alone takes typed pairs and a raw window handle, which may be null. The others
    // take both name lists and the window object.
    if (nID == ID_COLLABORATION_MAP_DEVICE_TYPES)
        GuiCollaborationCenter::Instance()->RunMapDeviceTypesCommand(
            nID, KnownDeviceTypes(devices, *topo),
            main ? reinterpret_cast<void*>(main->GetSafeHwnd()) : nullptr);
    else
        GuiCollaborationCenter::Instance()->RunMapCommand(nID, devices, lanSegments, main);
}

void CCollaborationCmdTarget::OnUpdateMapCollaboration(CCmdUI* pCmdUI) {
    MapOpContext context;
    // The test of m_pView comes first, so the context is filled through a view that exists. A
    // filled context is not enough for the command: it must also name a document.
    const bool readable = m_pView && m_pView->GetMapOpContext(&context);
    pCmdUI->Enable(CBaseline::Instance() != nullptr && readable && context.pDocument != nullptr);
}

void CCollaborationCmdTarget::OnUpdateRootCollaboration(CCmdUI* pCmdUI) {
    pCmdUI->Enable(QVRoot::Instance()->GetCurrentNetwork() != nullptr && IsCollaborationBaseline());
}

void CCollaborationCmdTarget::OnDeviceCollaborationCommand(UINT nID) {
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    // With nothing selected, or with a selection that is no device, the cast yields null and the
    // command ends below.
    const auto* device = edit ? dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect()) : nullptr;
    if (!m_pView || !device)
        return;
    // The view's topology may be null; SubTypeOf then gives -1, and the command is still passed on
    // with that type.
    Execute(nID, device->GetDevNmgrID(), SubTypeOf(*device, m_pView->GetCurrentGlobalDevstock()), 0);
}

// Enabling goes by the workspace alone and does not look at the selection, which is why the device
// command tests it for itself.
void CCollaborationCmdTarget::OnUpdateDeviceCollaboration(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsCollaborationBaseline());
}

// Labels, buses and links (types 51 to 61) are no devices; only network
// devices get these commands.
void CCollaborationCmdTarget::RunNetworkDeviceCommand(UINT nID) {
    MapOpContext context;
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CCompBase* current = edit ? edit->GetCurrentSelect() : nullptr;
    // The order of the tests matters: m_pView is checked before it is asked to fill the context,
    // whose address is handed on at the end.
    if (!m_pView || !m_pView->GetMapOpContext(&context) || !topo || !current)
        return;
    // Both ends of the range are excluded: 51 and 61 are turned away, while 50 and 62 pass on to
    // the checks below.
    if (current->GetBaseType() != canvas::kBaseDevice ||
        (current->GetType() >= 51 && current->GetType() <= 61))
        return;
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(current);
    const std::string id = device ? device->GetDevNmgrID() : std::string();
    if (id.empty())
        return;
    // The two types have different tasks: the main type decides whether the command runs at all,
    // the sub type is what the command receives.
    const int mainType = topo->GetDeviceMainType(id);
    const int subType = topo->GetDeviceType(id);
    // The context is a local of this method, so its address holds only until the call returns;
    // whatever is needed later has to be copied during the call.
    if (DeviceType::IsNetworkDevice(mainType))
        Execute(nID, id, subType, reinterpret_cast<std::intptr_t>(&context));
}

} // namespace mapcommands
