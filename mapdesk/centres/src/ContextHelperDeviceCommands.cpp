// Three device commands of the outside modules' device menus that the
// dispatcher carries out itself: the device made a layer-3 switch, its live
// configuration of the current show-command data set as text, and the
// device put on the map. Each ends in its work or says why it cannot.
#include "centres/ContextHelper.h"

#include "centres/MessageRecords.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <set>

namespace centres {
namespace {

void Tell(const std::string& text) {
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

bool InWorkspace(const std::string& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    return topo && !device.empty() && topo->FindDevice(device).isValid();
}

} // namespace

bool CContextHelper::RunOwnDeviceCommand(unsigned id, const std::string& device) {
    switch (id) {
    case kCmdMakeLayer3Switch:
        MakeLayer3Switch(device);
        return true;
    case kCmdLiveConfigText:
        ShowLiveConfigText(device);
        return true;
    case kCmdPutOnMap:
        PutDeviceOnMap(device);
        return true;
    default:
        return false;
    }
}

void CContextHelper::MakeLayer3Switch(const std::string& device) {
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager || !InWorkspace(device)) {
        Tell(NotInWorkspaceText(device));
        return;
    }
    std::string error;
    if (!manager->ChangeDeviceType({device, {}, kLayer3SwitchType}, error))
        Tell(error.empty() ? "The device type of " + device + " could not be changed." : error);
}

void CContextHelper::ShowLiveConfigText(const std::string& device) {
    const std::string dataSet = ShowcmdpanelCenter::Instance()->GetCurrentDataSet();
    CBaseline* ws = CBaseline::Instance();
    QVFileSystem* fs = ws ? ws->GetFileSystem() : nullptr;
    if (dataSet.empty() || !fs) {
        Tell(kNoDataSetText);
        return;
    }
    // The receiver turns the request into a file view, or says the file is missing.
    DatasetRequestParam request;
    request.filePath = (fs->GetDataSetSubFolder(dataSet, "LiveConfig") / (device + ".config")).string();
    request.flag1 = true;
    request.flag2 = true;
    MessageDispatcher::Instance()->CallReceiver(0, 1089, 0, reinterpret_cast<LPARAM>(&request));
}

void CContextHelper::PutDeviceOnMap(const std::string& device) {
    if (!InWorkspace(device)) {
        Tell(NotInWorkspaceText(device));
        return;
    }
    // The active design map takes it (or shows it when it is there); without
    // one a new map does.
    if (!GuiCenter::Instance()->MapDevices(std::set<std::string>{device}, false))
        Tell("The device " + device + " could not be put on a map.");
}

std::string CContextHelper::NotInWorkspaceText(const std::string& device) {
    return "The device " + device + " is not in the open workspace.";
}

} // namespace centres
