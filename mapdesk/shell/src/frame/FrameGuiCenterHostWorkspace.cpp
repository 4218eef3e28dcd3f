// The GUI centre's host: the session, the open workspace and its groups,
// and the dialogs of other subsystems that the centre opens.
#include "shell/FrameGuiCenterHost.h"

#include "shell/GuiApp.h"
#include "shell/ShellUtils.h"

#include "session/CDlgWorkspaceNullTip.h"
#include "session/NetworkServerWindows.h"

#include "devicedata/DesignReaderIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "dataport/KOMPlus.h"
#include "devicedata/CVendorModelDlg.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/GenericDeviceSheet.h"
#include "devicedata/VendorModelIds.h"
#include "devstock/GlobalDevstock.h"
#include "discovery/DoNotScanDlg.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>

namespace {

log4cpp::Category& Log() {
    // log4cpp hands back the one shared category of this name, creating it on the first call, so
    // no logger has to be kept here.
    return log4cpp::Category::getInstance("gui");
}

// The database of the open workspace, or null without one.
WorkspaceDb* WorkspaceDatabase() {
    // Null comes back both when there is no baseline and when the baseline has no database, so
    // callers test the pointer before they build a GroupUpkeep on it.
    CBaseline* ws = CBaseline::Instance();
    return ws ? ws->GetDB() : nullptr;
}

} // namespace

CWnd* FrameGuiCenterHost::GetMainWnd() {
    return AfxGetMainWnd();
}

session::IQVAccessToken* FrameGuiCenterHost::GetAccessToken() {
    // The cast yields null when the application object is missing or is not a CGuiApp, and the
    // caller then gets a null token and must test for it.
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    return app ? app->GetAccessToken() : nullptr;
}

bool FrameGuiCenterHost::IsWorkspaceOpen() {
    // Openness is judged by the current devstock, whereas WorkspaceDatabase asks the baseline. A
    // true result here therefore does not replace the null test on the database.
    return GetCurrentGlobalDevstock() != nullptr;
}

size_t FrameGuiCenterHost::GetWorkspaceDeviceCount() {
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    // Zero stands for a closed workspace as well as for one without devices; IsWorkspaceOpen tells
    // the two apart.
    return topo ? topo->DeviceCount() : 0;
}

bool FrameGuiCenterHost::HasNetworkLogins() {
    std::vector<KOMP_TelnetInfo> logins;
    // Both conditions count: a failed read gives false, and so does a successful read that yields
    // an empty list.
    return KOMPlus::Instance()->GetTelnetInfos(logins) && !logins.empty();
}

std::string FrameGuiCenterHost::GetTempFolder() {
    return QVFileSystem::GetTempFolder().string();
}

std::vector<std::string> FrameGuiCenterHost::GetRecentFiles(int kind) {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    return app ? app->GetRecentFiles(kind) : std::vector<std::string>{};
}

std::vector<std::string> FrameGuiCenterHost::GetVisioRecentFiles() {
    std::vector<std::string> files;
    shell::GetVisioRecentFiles(files);
    return files;
}

void FrameGuiCenterHost::RemoveDevicesFromGroups(const std::vector<std::string>& devices) {
    WorkspaceDb* db = WorkspaceDatabase();
    // Without an open workspace this does nothing and logs nothing, since there are no groups to
    // update. A failed update is only logged, so the caller does not learn of it.
    if (db && !GroupUpkeep(*db).RemoveDevices(devices))
        Log().error("the deleted devices could not be taken out of the workspace's groups");
}

void FrameGuiCenterHost::ChangeDeviceSubType(const std::string& device, int subType) {
    WorkspaceDb* db = WorkspaceDatabase();
    if (db && !GroupUpkeep(*db).ChangeSubType(device, subType))
        Log().error("the groups of %s could not follow its new sub type", device.c_str());
}

bool FrameGuiCenterHost::ShowWorkspaceNullTip() {
    session::CDlgWorkspaceNullTip tip;
    return tip.DoModal() == IDOK;
}

void FrameGuiCenterHost::ShowApInformation(CWnd* parent, const std::string& first,
                                           const std::string& second) {
    session::CAPInformationDlg information(parent, first, second);
    information.DoModal();
}

bool FrameGuiCenterHost::AddVendorModel(const std::string& objectId,
                                        const std::function<void(CDialog&)>& confirmed) {
    // The dialog stores the definition itself; a module may ask for it only
    // on behalf of an engineer who may change the device data, and online.
    if (QVEnvironment::Instance()->IsOffline()) {
        // The offline test comes before the rights test, so an engineer who is offline and also
        // lacks the right sees only the offline text.
        AfxMessageBox(devicedata::vendormodel::kOfflineText, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!devicedata::CanEditDeviceData()) {
        AfxMessageBox(devicedata::vendormodel::kNoRight, MB_OK | MB_ICONWARNING);
        return false;
    }
    devicedata::vendormodel::CVendorModelDlg dialog(-1, objectId);
    if (dialog.DoModal() != IDOK)
        return false;
    // The callback runs after the dialog has closed with OK but while the object still exists, so
    // it can read the entered values. It must not keep the reference, because the dialog is
    // destroyed on return. Calling an empty std::function would throw, hence the test.
    if (confirmed)
        confirmed(dialog);
    return true;
}

void FrameGuiCenterHost::ShowDoNotScanList(const std::string& subnet) {
    discovery::CDonotScanDlg dialog(GetMainWnd());
    // The subnet has to be selected before DoModal, which returns only once the dialog is closed.
    if (!subnet.empty())
        dialog.SelectSubnet(subnet.c_str());
    dialog.DoModal();
}

void FrameGuiCenterHost::ShowDesignReaderManager(const std::string& notePath) {
    devicedata::ShowDesignReaderManager(notePath);
}

void FrameGuiCenterHost::ShowBestPractice(CWnd* parent, const std::string& filterPath) {
    devicedata::ShowBestPracticeWindow(parent, filterPath);
}

void FrameGuiCenterHost::ShowDevicePropertySheet(const std::string& caption, const std::string& device,
                                                 const std::vector<std::string>& addresses) {
    // Without addresses the sheet modifies the device; with them it adds an
    // unclassified device at the first one.
    devicedata::generic::GenericDeviceSheetSetup setup;
    setup.caption = caption;
    if (addresses.empty())
        setup.deviceToModify = device;
    else
        setup.address = addresses.front();
    devicedata::generic::ShowGenericDeviceSheet(setup, nullptr);
}
