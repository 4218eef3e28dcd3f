// The frame's path commands: the traffic path, route tables, device commands on the Workspace pane's device
// and the trace route results.
#include "commands/PathCmdTarget.h"

#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "centres/ContextHelper.h"
#include "devstock/GlobalDevstock.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "mapcommands/CRoutePropDlg.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/CTraceRouteResultDlg.h"
#include "maps/CTopologyView.h"
#endif

namespace {
// Takes path and device commands from the frame and passes them to the dialogs and helpers that do
// the work. The device selected in the Workspace pane's tree links them: it is read afresh from
// the frame at each command, and an empty name means that none is selected. Each method treats
// that case in its own way, from a message to simply going on without a device.
constexpr const char* kSelectDeviceForRouteTable =
    "Select a device on the map or in the Workspace pane to see its route table.";
} // namespace

// OnUpdateWorkspaceOpen is inherited, not declared in this class. 3892 has no such entry, so its
// state is not tied to the workspace here.
BEGIN_MESSAGE_MAP(CFramePathCmdTarget, CFrameCmdTarget)
ON_COMMAND(32911, &CFramePathCmdTarget::OnCalculatePath)
ON_UPDATE_COMMAND_UI(32911, &CFramePathCmdTarget::OnUpdateWorkspaceOpen)
ON_COMMAND(33138, &CFramePathCmdTarget::OnRouteTable)
ON_UPDATE_COMMAND_UI(33138, &CFramePathCmdTarget::OnUpdateWorkspaceOpen)
ON_COMMAND_RANGE(34704, 34704, &CFramePathCmdTarget::OnTreeDeviceCommand)
ON_COMMAND_RANGE(34706, 34706, &CFramePathCmdTarget::OnTreeDeviceCommand)
ON_COMMAND_RANGE(33057, 33057, &CFramePathCmdTarget::OnTreeDeviceCommand)
ON_COMMAND_RANGE(33604, 33604, &CFramePathCmdTarget::OnTreeDeviceCommand)
ON_COMMAND(3892, &CFramePathCmdTarget::OnTraceRouteResults)
ON_UPDATE_COMMAND_UI(34704, &CFramePathCmdTarget::OnUpdateWorkspaceOpen)
ON_UPDATE_COMMAND_UI(34706, &CFramePathCmdTarget::OnUpdateWorkspaceOpen)
ON_UPDATE_COMMAND_UI(33057, &CFramePathCmdTarget::OnUpdateWorkspaceOpen)
ON_UPDATE_COMMAND_UI(33604, &CFramePathCmdTarget::OnUpdateWorkspaceOpen)
END_MESSAGE_MAP()

void CFramePathCmdTarget::OnCalculatePath() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    mapcommands::CRoutePropDlg dlg(&m_frame);
    // The source is filled in only when a device is selected; otherwise the dialog keeps its own
    // starting value.
    if (const std::string device = m_frame.SelectedTreeDevice(); !device.empty())
        dlg.SetSourceDevice(device);
    mapcommands::RunTrafficPathDialog(dlg, nullptr);
#endif
}

void CFramePathCmdTarget::OnRouteTable() {
    const std::string device = m_frame.SelectedTreeDevice();
    // A route table needs a device, so an empty selection ends here with a hint instead of
    // reaching the helper.
    if (device.empty()) {
        m_frame.MessageBox(kSelectDeviceForRouteTable, shell::kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    centres::CContextHelper::ShowRouteTable(device, 0);
}

void CFramePathCmdTarget::OnTreeDeviceCommand(UINT id) {
    // 34706 is run with an empty name on purpose, even when a device is selected. The other ids
    // pass the selection, which may also be empty, so RunDeviceCommand gets an empty name in both
    // cases.
    m_frame.RunDeviceCommand(id, id == 34706 ? std::string() : m_frame.SelectedTreeDevice());
}

void CFramePathCmdTarget::OnTraceRouteResults() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    mapcommands::ShowTraceRouteResults();
#endif
}
