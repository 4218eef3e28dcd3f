// The device tree's commands that add or remove devices: the selection's
// commands (map, remove from the workspace, add to a group or site), adding
// a device to a type folder from a configuration file or by hand, the MPLS
// clouds and the end systems. Each checks the item's kind and the rights
// before it changes anything.
#include "browser/DeviceTreeCommands.h"

#include "BrowserItems.h"
#include "browser/DeviceTreeMenus.h"
#include "browser/IObjectBrowser.h"
#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "centres/ContextHelper.h"
#include "corelib/DeviceType.h"
#include "devicedata/GenericDeviceSheet.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "netprims/ShowOutput.h"
#include "outside/NotAvailable.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace browser {

namespace {

// Keeps the order and any duplicates of the list it is given. A caller that needs each host once
// has to reduce the result itself, as the map command below does with a set.
std::vector<std::string> HostsOf(const std::vector<DeviceRef>& devices) {
    std::vector<std::string> hosts;
    for (const DeviceRef& d : devices)
        hosts.push_back(d.host);
    return hosts;
}

// The type of the selected item when it is a type folder; 0 otherwise.
int SelectedFolderType(const ObjectBrowser& browser) {
    // The browser may have no device tree, so both the tree and the item are tested before the
    // folder check.
    CXTPTreeCtrl* tree = browser.DeviceTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item || !browser.IsTypeFolder(item))
        return 0;
    // The item's data carries the type code. A code that is not registered becomes 0 here, so
    // callers have one value to test for "no usable type folder".
    const int type = CodeOf(tree->GetItemData(item));
    return IsRegisteredType(type) ? type : 0;
}

// The MPLS cloud the selected item stands for.
bool SelectedMplsCloud(const ObjectBrowser& browser, DeviceRef& cloud) {
    CXTPTreeCtrl* tree = browser.DeviceTree();
    // A missing tree, an item without a device and a device of another type all end in false. The
    // output is written only on success, so a caller must not read it after false.
    const auto found = tree ? DeviceOfItem(browser, tree->GetSelectedItem()) : std::nullopt;
    if (!found || found->type != DeviceType::mpls_cloud)
        return false;
    cloud = *found;
    return true;
}

// Returns the whole file as one string. Binary mode keeps line ends as they are in the file. A
// file that cannot be opened gives an empty string and throws nothing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pairs with MainTypeOfCommand: both switch on the same command ids and have to stay in step, or
// the message would name another kind of device than the one looked for. The default case serves
// 33128, the third id that the message map sends to OnModifyEndSystem.
const char* NotInWorkspaceText(UINT id) {
    switch (id) {
    case 34173:
        return "The call manager does not exist in the workspace.";
    case 34174:
        return "The IP phone does not exist in the workspace.";
    default:
        return "The host does not exist in the workspace.";
    }
}

// Turns the menu command into the device type it is meant for, such as 34174 into the IP phone
// type. An id not listed counts as an end system.
int MainTypeOfCommand(UINT id) {
    return id == 34173   ? DeviceType::call_manager
           : id == 34174 ? DeviceType::ip_phone
                         : DeviceType::end_system;
}

} // namespace

// Entry point for the commands on a multiple selection. The devices are read once, before the
// switch, so every case works on the same list, and an empty selection does nothing.
void DeviceTreeCommands::OnSelectionCommand(UINT id) {
    const std::vector<DeviceRef> devices = SelectedDevices(m_browser);
    if (devices.empty())
        return;
    CWnd* main = AfxGetMainWnd();
    switch (id) {
    case ID_SELECTION_MAP: {
        // The set is built from two iterators that must belong to one vector. This named local
        // provides that; two separate HostsOf calls would give iterators into different
        // temporaries.
        const std::vector<std::string> hosts = HostsOf(devices);
        GuiCenter::Instance()->MapDevices(std::set<std::string>(hosts.begin(), hosts.end()), true);
        return;
    }
    case ID_SELECTION_REMOVE_FROM_WORKSPACE:
        // The rights, the running tasks and the confirmation are all checked inside
        // RemoveFromWorkspace, so nothing needs testing here.
        RemoveFromWorkspace(HostsOf(devices));
        return;
    case ID_SELECTION_ADD_TO_DEVICE_GROUP: {
        // Only devices that count as topology devices go into a group. With three devices selected
        // and one of them of such a type, a single host is passed on; with none, the panel is not
        // called at all.
        std::vector<std::string> hosts;
        for (const DeviceRef& d : devices)
            if (DeviceType::IsTopoDevice(d.type))
                hosts.push_back(d.host);
        if (!hosts.empty())
            DevicepanelCenter::Instance()->AddDevicesToDeviceGroup(main, hosts, "");
        return;
    }
    case ID_SELECTION_ADD_TO_SITE: {
        // The level is tested before the panel is called, so a user without the right never gets
        // as far as choosing a site.
        if (!LevelAllowed(20)) {
            Tell(kSitesRefused, MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The panel reports through this flag whether it changed something. It starts as false, so
        // a call that leaves it alone causes no rebuild of the site subtree.
        bool changed = false;
        DevicepanelCenter::Instance()->AddDevicesToSite(HostsOf(devices), main, 1, changed);
        if (changed)
            m_browser.RebuildSiteSubtree(nullptr);
        return;
    }
    default:
        return;
    }
}

// The devices leave the tree through the workspace's removal events, once
// the workspace has let them go.
void DeviceTreeCommands::RemoveFromWorkspace(const std::vector<std::string>& hostNames) {
    // The privilege level counts only in a shared workspace. In one that is not shared, this test
    // lets every user go on to the checks below.
    if (SharedWorkspace() && !LevelAllowed(5)) {
        Tell(kRemoveRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The offline test runs first and ends the command on its own, so the workspace is asked for
    // permission only when that test has passed.
    if (RefuseWhenOfflineShared() || !QVRoot::Instance()->CanModifyWorkspace(QVGuid2(-1), 1))
        return;
    CWnd* main = AfxGetMainWnd();
    // A running live task blocks the removal. This comes before the confirmation, so the user is
    // not asked about something that would then not happen. The main window may be missing, in
    // which case a null handle is passed.
    if (SlapanelCenter::Instance()->IsLiveTaskRunning(main ? main->GetSafeHwnd() : nullptr, 1))
        return;
    if (Tell(kConfirmRemove, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    std::string error;
    // The error text is shown only when the removal failed and supplied one. Without a manager the
    // condition stops at its first part and nothing is removed.
    if (manager && !manager->RemoveDevices(hostNames, error) && !error.empty())
        Tell(error, MB_OK | MB_ICONINFORMATION);
}

void DeviceTreeCommands::OnAddDeviceManually() {
    if (RefuseWhenOfflineShared())
        return;
    // The level is demanded only when the selected item is a shared device group; with other
    // selections the command goes straight on to the workspace test.
    if (m_browser.GetSelectedItemType() == kGroupItemSharedDeviceGroup && !LevelAllowed(8)) {
        Tell(kAddManuallyRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!CBaseline::Instance()) {
        Tell(kNoWorkspace, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // SelectedFolderType gives 0 for anything but a type folder with a registered type, and 0
    // makes this condition false, so the command then ends quietly.
    if (const int type = SelectedFolderType(m_browser))
        AddDeviceOfType(type);
}

void DeviceTreeCommands::AddDeviceOfType(int type) {
    // Repeats the offline test and checks the type itself, so it does not depend on
    // OnAddDeviceManually having done so. The password check stands last and is reached only when
    // the other two have passed.
    if (RefuseWhenOfflineShared() || !IsRegisteredType(type) || !CheckAdminPassword(5))
        return;
    devicedata::generic::GenericDeviceSheetSetup setup;
    setup.caption = devicedata::generic::kAddCaptionPrefix + DeviceType::Int2Str(type);
    setup.deviceType = type;
    devicedata::generic::ShowGenericDeviceSheet(setup, nullptr);
}

void DeviceTreeCommands::OnAddDeviceFromConfigFile() {
    if (RefuseWhenOfflineShared() || !CheckAdminPassword(5))
        return;
    const int type = SelectedFolderType(m_browser);
    // The type is fixed from the selection before the file dialog opens, and without a type folder
    // the dialog does not appear.
    if (type <= 0)
        return;
    // TRUE makes this an open dialog, and OFN_FILEMUSTEXIST makes it accept only names of existing
    // files.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       CContextHelper::kAllFilesFilter, m_browser.Owner());
    if (dialog.DoModal() != IDOK)
        return;
    // GetPathName returns a temporary string. Its text is copied into a std::string in this
    // statement, because the pointer would dangle after it.
    const std::string path = dialog.GetPathName().GetString();
    const std::string host = ShowOutput::HostNameOf(ReadText(path));
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    // The host name is read from the file's content, and the manager turns it into the target file
    // name. Both are needed before anything is copied.
    if (host.empty() || !manager) {
        Tell(std::string(CContextHelper::kNoHostInFile) + path + "'.", MB_OK | MB_ICONSTOP);
        return;
    }
    // The file goes into the configuration data folder under the name the
    // workspace gives the device, never under a name the file suggests.
    // The workspace announces the device it gained; the trees follow that.
    int added = 0, failed = 0;
    CContextHelper::AddConfigFile(path, std::filesystem::path(path).filename().string(),
                                  manager->ConfigFileOf(host).string(), type, added, failed);
}

void DeviceTreeCommands::OnAddWlc() {
    if (!RefuseWhenOfflineShared() && CheckAdminPassword(5))
        DevicepanelCenter::Instance()->AddWirelessDevice(DeviceType::wlc, m_browser.Owner());
}

void DeviceTreeCommands::OnAddLwap() {
    if (!RefuseWhenOfflineShared() && CheckAdminPassword(5))
        DevicepanelCenter::Instance()->AddWirelessDevice(DeviceType::lwap, m_browser.Owner());
}

// The MPLS folder is filled again whatever the dialog did.
void DeviceTreeCommands::OnAddMplsCloud() {
    if (RefuseWhenOfflineShared())
        return;
    // A refused password skips only the dialog and not the refill below. The offline refusal above
    // leaves before either.
    if (CheckAdminPassword(5))
        DevicepanelCenter::Instance()->AddMplsCloud("");
    m_browser.FillMplsClouds();
}

void DeviceTreeCommands::OnModifyMplsCloud() {
    DeviceRef cloud;
    // A cloud is addressed by the host field of its device reference, here and in the routing
    // table commands below.
    if (SelectedMplsCloud(m_browser, cloud))
        DevicepanelCenter::Instance()->EditMplsCloud(cloud.host);
}

void DeviceTreeCommands::OnRemoveMplsCloud() {
    DeviceRef cloud;
    if (!SelectedMplsCloud(m_browser, cloud) || !GetCurrentGlobalDevstock(false))
        return;
    // This level applies whether or not the workspace is shared, just as OnForwardDeviceCommand
    // treats command 33059.
    if (!LevelAllowed(5)) {
        Tell(kRemoveRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Calls the context helper directly and so bypasses OnForwardDeviceCommand, which is why the
    // level had to be tested above. The folder is filled afterwards, so it is read after the
    // command has run.
    CContextHelper::ExecuteDeviceCommand(33059, cloud.host, cloud.type, 0);
    m_browser.FillMplsClouds();
}

void DeviceTreeCommands::OnGenerateVirtualRoutingTable() {
    DeviceRef cloud;
    if (SelectedMplsCloud(m_browser, cloud))
        CContextHelper::ComputeMplsCloudRoutingTable(cloud.host);
}

void DeviceTreeCommands::OnViewVirtualRoutingTable() {
    DeviceRef cloud;
    if (SelectedMplsCloud(m_browser, cloud))
        CContextHelper::ViewMplsCloudRoutingTable(cloud.host);
}

void DeviceTreeCommands::OnModifyEndSystem(UINT id) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !CheckAdminPassword(5) || RefuseWhenOfflineShared())
        return;
    // Looks the device up by the text of the selected item. Only the first match is examined, and
    // its main type must fit the chosen command: 34174 on a call manager ends in the IP phone
    // message.
    const std::vector<TopoDevice> found = topo->FindDeviceObjects(SelectedText());
    if (found.empty() || found.front().getMainType() != MainTypeOfCommand(id)) {
        Tell(NotInWorkspaceText(id), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Passes the name held by the workspace's device, not the item's text that was used for the
    // search.
    DevicepanelCenter::Instance()->ModifyEndSystem(MainTypeOfCommand(id), found.front().name);
}

void DeviceTreeCommands::OnDeleteEndSystem() {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !QVRoot::Instance()->GetCurrentNetwork())
        return;
    DeviceRef device;
    // The selection must resolve to a device, and the workspace must know it as an end system. The
    // order matters, since the host is filled in only when SelectedDevice succeeds.
    if (!SelectedDevice(device) || !topo->FindDevice(device.host).isEndSystem()) {
        Tell(kNoEndSystem, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (SharedWorkspace() && !LevelAllowed(5)) {
        Tell(kRemoveRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The offline test stands first, so the confirmation is not shown when the deletion is refused
    // anyway.
    if (RefuseWhenOfflineShared() || Tell(kConfirmDeleteEndSystem, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    std::string error;
    // RemoveDevices takes a list, so the single host is wrapped in one. This method does not touch
    // the tree item itself.
    if (manager && !manager->RemoveDevices({device.host}, error) && !error.empty())
        Tell(error, MB_OK | MB_ICONINFORMATION);
}

} // namespace browser
