// The frame's operations for the outside modules: the offline refusal, live access for a map's devices, the
// device names' export, the access settings reloaded and the key filter.
#include "shell/FrameCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/StartupView.h"
#include "shell/TechSupportLog.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
#include "mfc/CFileDialog.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/livekit/CQVServiceOther.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/propagation/GuiPropagationCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "session/IQVAccessToken.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#include "maps/CTopologyView.h"
#endif

using namespace shell;

namespace {

bool IsSharedOffline() {
    const QVEnvironment* env = QVEnvironment::Instance();
    return env->IsShareWorkspace() && env->IsOffline();
}

} // namespace

// ---- checks shared by the commands -------------------------------------------

bool CMainFrame::RefuseWhenOffline() {
    if (!IsSharedOffline())
        return false;
    AfxMessageBox(kOfflineRefusal, MB_OK);
    return true;
}

// ---- map centre and layer-2 maps ------------------------------------------------

// ---- search, show commands, benchmarks -----------------------------------------

// ---- export of device names ----------------------------------------------------

std::string CMainFrame::DeviceNamesText() {
    std::string text;
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock())
        for (const TopoDevice& d : topo->GetDevices())
            if (DeviceType::IsRealDevice(d.getSubType()))
                text += d.getName() + "\r\n";
    return text;
}

void CMainFrame::ExportDeviceNames() {
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().GetString();
    // Written whole or not at all: a failed write leaves an old file as it was.
    if (!WriteFileAtomic(path, DeviceNamesText()))
        AfxMessageBox(("The system failed to write the file " + path + ".").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
}

// ---- live access -------------------------------------------------------------

void CMainFrame::SendMapDevicesToLiveAccess(const std::string& devices, const std::string& mapName,
                                            const std::string& mapPath) {
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(devices, mapName, mapPath);
}

void CMainFrame::SendDeviceToLiveAccess(const std::string& device) {
    if (device.empty()) {
        MessageBox(kNoDeviceSelected, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SlapanelCenter::Instance()->OpenLiveAccessForDevice(device);
}

// ---- options, password, updates --------------------------------------------------

// ---- monitoring --------------------------------------------------------------

// ---- routes ------------------------------------------------------------------

// ---- devices of the workspace -----------------------------------------------------

// ---- server pages and files ----------------------------------------------------

// ---- reloading the access settings ------------------------------------------------

void CMainFrame::ReloadAccessSettings() {
    if (session::IQVAccessToken* token = GuiCenter::Instance()->GetAccessToken())
        token->Logout(false);
    CGlobalSet::SetTypeCalMethod(CGlobalSet::GetTypeCalMethod());
    SlapanelCenter::Instance()->SetLiveMode(true);
    // The start page shows what the settings allow: it is filled again.
    if (CMDIChildWnd* child = MDIGetActive())
        if (auto* start = dynamic_cast<CStartupView*>(child->GetActiveView()))
            start->RefreshContent();
}

// ---- texts and keys ----------------------------------------------------------

std::string CMainFrame::ShortenText(const std::string& text, int maxLength) {
    if (maxLength <= 3 || static_cast<int>(text.size()) <= maxLength)
        return text;
    size_t cut = static_cast<size_t>(maxLength - 3);
    // Never split a character of more than one byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

bool CMainFrame::FilterShortcutKey(MSG*) {
    return false;
}

LRESULT CMainFrame::OnAccepted435(WPARAM, LPARAM) {
    return 1;
}
