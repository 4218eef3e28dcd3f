// The device tree's commands that act on one device: the message map of all
// device-tree commands, the forwarding of device commands to the context
// helper (which carries them out wherever they were chosen), the device's
// properties and the commands that go to one outside module.
#include "browser/DeviceTreeCommands.h"

#include "../core/TreeWalk.h"
#include "BrowserItems.h"
#include "browser/DeviceTreeMenus.h"
#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "centres/ContextHelper.h"
#include "devicedata/CPropertyBar.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <filesystem>

namespace browser {

namespace {

// The device commands whose effect removes devices from the workspace.
bool RemovesDevices(UINT id) {
    // These ids need the removal level before they are forwarded. A further command that removes
    // devices has to be added here, or OnForwardDeviceCommand will pass it on unchecked.
    return id == 33059 || id == 34769;
}

// A device-group item shown in the device tree (own +18, +28, +35).
bool IsGroupLikeImage(const ObjectBrowser& browser, int image) {
    // The offset is worked out first but counts only if the image is not a symbol image, so a
    // symbol that happens to share an offset is not taken for a group.
    const int offset = browser.OwnOffset(image);
    return !browser.IsSymbolImage(image) &&
           (offset == kOwnGroupLike || offset == kOwnGroup || offset == kOwnSelected);
}

// Returns a pointer into the given vector, so the vector must outlive it and must not grow
// meanwhile. The name has to match exactly, including case and blanks.
const DeviceList* FindDeviceGroup(const std::vector<DeviceList>& groups, const std::string& name) {
    for (const DeviceList& g : groups)
        if (g.GetName() == name)
            return &g;
    return nullptr;
}

} // namespace

// A range of one id, because a range handler receives the id as its argument and a plain
// ON_COMMAND handler does not. The shared handler needs the id to know what to forward.
#define BROWSER_FORWARD(id) ON_COMMAND_RANGE(id, id, &DeviceTreeCommands::OnForwardDeviceCommand)
// Registers the command and its enabling together, so that a range added this way cannot lack the
// handler that disables it when no workspace is open.
#define BROWSER_COLLAB_DATA(first, last)                                                                     \
    ON_COMMAND_RANGE(first, last, &DeviceTreeCommands::OnCollaborationDataCommand)                           \
    ON_UPDATE_COMMAND_UI_RANGE(first, last, &DeviceTreeCommands::OnUpdateCollaborationDataCommand)

// MFC searches the entries from top to bottom and takes the first that matches. An id that needs
// its own handler must therefore not also lie in a forwarded range placed above it. Several
// entries are ranges of one id for the same reason as BROWSER_FORWARD.
BEGIN_MESSAGE_MAP(DeviceTreeCommands, CCmdTarget)
ON_COMMAND_RANGE(ID_SELECTION_FIRST, ID_SELECTION_LAST, &DeviceTreeCommands::OnSelectionCommand)
ON_COMMAND(33584, &DeviceTreeCommands::OnProperties)
ON_COMMAND(ID_ADD_DEVICE_MANUALLY, &DeviceTreeCommands::OnAddDeviceManually)
ON_COMMAND(ID_ADD_DEVICE_CONFIG, &DeviceTreeCommands::OnAddDeviceFromConfigFile)
ON_COMMAND(ID_ADD_WLC, &DeviceTreeCommands::OnAddWlc)
ON_COMMAND(ID_ADD_LWAP_MANUALLY, &DeviceTreeCommands::OnAddLwap)
ON_COMMAND(ID_ADD_MPLS_CLOUD, &DeviceTreeCommands::OnAddMplsCloud)
ON_COMMAND(ID_MODIFY_MPLS_CLOUD, &DeviceTreeCommands::OnModifyMplsCloud)
ON_COMMAND(ID_REMOVE_MPLS_CLOUD, &DeviceTreeCommands::OnRemoveMplsCloud)
ON_COMMAND(ID_MPLS_GENERATE_ROUTING, &DeviceTreeCommands::OnGenerateVirtualRoutingTable)
ON_COMMAND(ID_MPLS_VIEW_ROUTING, &DeviceTreeCommands::OnViewVirtualRoutingTable)
ON_COMMAND_RANGE(ID_INTERFACE_ADD_TO_LINK_GROUP, ID_INTERFACE_ADD_TO_LINK_GROUP,
                 &DeviceTreeCommands::OnInterfaceCommand)
ON_COMMAND_RANGE(ID_INTERFACE_DUPLICATE, ID_INTERFACE_DUPLICATE, &DeviceTreeCommands::OnInterfaceCommand)
ON_COMMAND_RANGE(ID_INTERFACE_CLI, ID_INTERFACE_CLI, &DeviceTreeCommands::OnInterfaceCommand)
ON_COMMAND_RANGE(ID_INTERFACE_PING, ID_INTERFACE_PING, &DeviceTreeCommands::OnInterfaceCommand)
ON_COMMAND_RANGE(ID_INTERFACE_TRACEROUTE, ID_INTERFACE_TRACEROUTE, &DeviceTreeCommands::OnInterfaceCommand)
ON_COMMAND_RANGE(20, 29, &DeviceTreeCommands::OnExternalTool)
ON_COMMAND_RANGE(90, 99, &DeviceTreeCommands::OnChangeSubType)
ON_COMMAND(ID_FIXUP_ROUTE_TABLE, &DeviceTreeCommands::OnFixupRouteTable)
ON_COMMAND(34357, &DeviceTreeCommands::OnNatTable)
ON_COMMAND(33448, &DeviceTreeCommands::OnLayer2Command)
ON_COMMAND(33872, &DeviceTreeCommands::OnRouterDeviceData)
ON_UPDATE_COMMAND_UI(33872, &DeviceTreeCommands::OnUpdateRouterDeviceData)
ON_COMMAND(33837, &DeviceTreeCommands::OnExecuteShowCommands)
ON_COMMAND(34182, &DeviceTreeCommands::OnExecuteShowCommands)
ON_COMMAND(34153, &DeviceTreeCommands::OnViewShowCommandOutputs)
ON_COMMAND(33840, &DeviceTreeCommands::OnViewShowCommandOutputs)
ON_COMMAND_RANGE(34006, 34006, &DeviceTreeCommands::OnCollaborationCommand)
ON_COMMAND_RANGE(34008, 34008, &DeviceTreeCommands::OnCollaborationCommand)
ON_COMMAND_RANGE(34167, 34167, &DeviceTreeCommands::OnCollaborationCommand)
ON_COMMAND(33612, &DeviceTreeCommands::OnDeviceTypeCommand)
ON_COMMAND(32989, &DeviceTreeCommands::OnMonitorDevice)
ON_COMMAND(33655, &DeviceTreeCommands::OnShareSelectedObject)
ON_COMMAND_RANGE(33128, 33128, &DeviceTreeCommands::OnModifyEndSystem)
ON_COMMAND_RANGE(34173, 34174, &DeviceTreeCommands::OnModifyEndSystem)
ON_COMMAND(33129, &DeviceTreeCommands::OnDeleteEndSystem)
ON_COMMAND_RANGE(235, 236, &DeviceTreeCommands::OnDevicepanelDeviceCommand)
ON_COMMAND(33024, &DeviceTreeCommands::OnNoEffect)
ON_COMMAND(33617, &DeviceTreeCommands::OnNoEffect)
ON_COMMAND(33618, &DeviceTreeCommands::OnNoEffect)
BROWSER_COLLAB_DATA(33097, 33097)
BROWSER_COLLAB_DATA(33469, 33472)
BROWSER_COLLAB_DATA(33619, 33619)
BROWSER_COLLAB_DATA(33658, 33663)
BROWSER_COLLAB_DATA(34057, 34059)
// The device menu's table, live and module commands, carried out by the
// context helper.
ON_COMMAND_RANGE(33041, 33062, &DeviceTreeCommands::OnForwardDeviceCommand)
ON_COMMAND_RANGE(33442, 33447, &DeviceTreeCommands::OnForwardDeviceCommand)
ON_COMMAND_RANGE(33620, 33621, &DeviceTreeCommands::OnForwardDeviceCommand)
ON_COMMAND_RANGE(33926, 33927, &DeviceTreeCommands::OnForwardDeviceCommand)
ON_COMMAND_RANGE(33644, 33646, &DeviceTreeCommands::OnForwardDeviceCommand)
ON_COMMAND_RANGE(33366, 33369, &DeviceTreeCommands::OnForwardDeviceCommand)
BROWSER_FORWARD(33957)
BROWSER_FORWARD(34052)
BROWSER_FORWARD(34424)
BROWSER_FORWARD(33498)
BROWSER_FORWARD(33533)
BROWSER_FORWARD(33534)
BROWSER_FORWARD(34051)
BROWSER_FORWARD(34053)
BROWSER_FORWARD(34055)
BROWSER_FORWARD(34056)
BROWSER_FORWARD(34680)
BROWSER_FORWARD(33263)
BROWSER_FORWARD(32776)
BROWSER_FORWARD(34227)
BROWSER_FORWARD(34205)
BROWSER_FORWARD(33611)
BROWSER_FORWARD(33484)
BROWSER_FORWARD(33113)
BROWSER_FORWARD(33604)
BROWSER_FORWARD(33138)
BROWSER_FORWARD(33700)
BROWSER_FORWARD(34090)
BROWSER_FORWARD(33716)
BROWSER_FORWARD(1666)
BROWSER_FORWARD(1665)
BROWSER_FORWARD(394)
BROWSER_FORWARD(33981)
BROWSER_FORWARD(33982)
BROWSER_FORWARD(34054)
BROWSER_FORWARD(33922)
BROWSER_FORWARD(34769)
BROWSER_FORWARD(33913)
BROWSER_FORWARD(ID_ADD_TO_DEVICE_GROUP)
BROWSER_FORWARD(ID_REMOVE_FROM_DEVICE_GROUP)
BROWSER_FORWARD(34441)
BROWSER_FORWARD(ID_MPLS_ADD_TO_SITE)
BROWSER_FORWARD(57718)
BROWSER_FORWARD(57719)
BROWSER_FORWARD(1433)
END_MESSAGE_MAP()

DeviceTreeCommands::DeviceTreeCommands(ObjectBrowser& browser) : m_browser(browser) {}

// The common first step of the single-device commands. On false the output keeps its old value, so
// callers must leave without using it.
bool DeviceTreeCommands::SelectedDevice(DeviceRef& device) const {
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    const auto found = tree ? DeviceOfItem(m_browser, tree->GetSelectedItem()) : std::nullopt;
    if (!found)
        return false;
    device = *found;
    return true;
}

std::string DeviceTreeCommands::SelectedText() const {
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    // Without a tree the text is empty. Otherwise the selected item's text is returned whether or
    // not the item is a device, which is why OnModifyEndSystem looks the text up in the workspace.
    return tree ? TextOf(*tree, item) : std::string();
}

// Sends the chosen id with the selected device to the context helper. It does not check that the
// id is known; the message map decides which ids arrive here.
void DeviceTreeCommands::OnForwardDeviceCommand(UINT id) {
    DeviceRef device;
    if (!SelectedDevice(device))
        return;
    // The level is tested here for the removing commands only. For example, 33059 is stopped below
    // level 5, while 33041 goes through.
    if (RemovesDevices(id) && !LevelAllowed(5)) {
        Tell(kRemoveRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CContextHelper::ExecuteDeviceCommand(id, device.host, device.type, 0);
}

void DeviceTreeCommands::OnExternalTool(UINT id) {
    // Goes through the forwarding method rather than straight to the context helper, so the
    // selection and removal checks apply to these ids too.
    OnForwardDeviceCommand(id);
}

void DeviceTreeCommands::OnChangeSubType(UINT id) {
    DeviceRef device;
    // The id itself says which sub-type was chosen from the range 90 to 99, so it is passed on
    // unchanged.
    if (SelectedDevice(device))
        CContextHelper::ChangeDeviceSubType(id, device.host);
}

void DeviceTreeCommands::OnProperties() {
    DeviceRef device;
    if (!SelectedDevice(device))
        return;
    // The property pane may not exist, in which case the command has no effect.
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ShowDeviceProperty(device.host, true);
}

void DeviceTreeCommands::OnDeviceTypeCommand() {
    DeviceRef device;
    // Uses the type the workspace holds for the host, not the one from the tree item. A result of
    // 0 or less means there is no usable type, and the command is dropped.
    if (SelectedDevice(device) && WorkspaceTypeOf(device.host) > 0)
        CContextHelper::ExecuteDeviceCommand(33612, device.host, WorkspaceTypeOf(device.host), 0);
}

void DeviceTreeCommands::OnFixupRouteTable() {
    DeviceRef device;
    // The id is written out because a plain ON_COMMAND handler does not receive it, while the
    // route panel tells its commands apart by id.
    if (SelectedDevice(device))
        RoutepanelCenter::Instance()->RunDeviceCommand(ID_FIXUP_ROUTE_TABLE, device.host, device.type);
}

void DeviceTreeCommands::OnNatTable() {
    DeviceRef device;
    if (SelectedDevice(device))
        RoutepanelCenter::Instance()->RunDeviceCommand(34357, device.host, device.type);
}

void DeviceTreeCommands::OnLayer2Command() {
    // The only command here with an effect that does not depend on the selected device.
    BridgeviewCenter::Instance()->ShowLayer2Map();
}

void DeviceTreeCommands::OnRouterDeviceData() {
    DeviceRef device;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // The order of the tests matters: the host is valid only after SelectedDevice succeeded, and
    // the workspace pointer must be tested before it is searched.
    if (SelectedDevice(device) && topo && topo->FindDevice(device.host).isRouter())
        NotepanelCenter::Instance()->ShowDesignNotes(device.host);
}

void DeviceTreeCommands::OnUpdateRouterDeviceData(CCmdUI* pCmdUI) {
    DeviceRef device;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    // Mirrors the conditions of OnRouterDeviceData and also asks for an open workspace, so the
    // menu entry is grey when the command would do nothing. If one set of conditions changes, the
    // other has to follow.
    pCmdUI->Enable(CBaseline::Instance() && topo && SelectedDevice(device) &&
                   topo->FindDevice(device.host).isRouter());
}

void DeviceTreeCommands::OnExecuteShowCommands() {
    DeviceRef device;
    // The panel takes a list of hosts, so the single device is passed as a list of one.
    if (SelectedDevice(device))
        SlapanelCenter::Instance()->ExecuteShowCommands({device.host});
}

// A group shown in the device tree shows its devices' outputs; any other
// item the outputs of its device.
void DeviceTreeCommands::OnViewShowCommandOutputs() {
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    int image = 0, selected = 0;
    // The image decides between the group and the device path, so without it neither can be
    // chosen.
    if (!item || !tree->GetItemImage(item, image, selected))
        return;
    CBaseline* ws = CBaseline::Instance();
    // Without an open database, even a group item falls through to the device path at the end,
    // where it has an effect only if it resolves to a device.
    if (IsGroupLikeImage(m_browser, image) && ws && ws->GetDB()) {
        std::vector<DeviceList> groups;
        // The groups are loaded afresh from the database on each call. The vector must stay alive
        // as long as the group pointer found in it below is used.
        NetmodelStore(*ws->GetDB()).LoadDeviceLists(groups);
        const std::string name = TextOf(*tree, item);
        const DeviceList* group = FindDeviceGroup(groups, name);
        const std::string parentText = TextOf(*tree, tree->GetParentItem(item));
        // Second attempt for groups listed below an island, whose stored name joins both texts.
        // The parent's first character is dropped: the item "Core " under "*Island 2" is looked up
        // as "Core on Island 2". Finding "Island " first proves that the parent's text is not
        // empty, so substr(1) cannot throw.
        if (!group && parentText.find("Island ") != std::string::npos)
            group = FindDeviceGroup(groups, name + "on " + parentText.substr(1));
        // All device names of the group go to the panel in one call. A group that was not found
        // shows nothing.
        if (group) {
            std::vector<std::string> names;
            for (const DeviceEntry& e : group->GetDeviceList())
                names.push_back(e.name);
            ShowcmdpanelCenter::Instance()->ViewShowCommandOutputs(tree, names);
        }
        // Leaves even when no group was found, so a group item is never treated as a device once
        // the database was available.
        return;
    }
    DeviceRef device;
    // The tree is passed along with the host. The other text arguments stay empty, as only the
    // device is known here.
    if (SelectedDevice(device))
        ShowcmdpanelCenter::Instance()->ShowResult(tree, "", device.host, "", "");
}

// The workspace object of these commands is the selected device, named by
// its item's text; the item's data is its type code and never an object.
void DeviceTreeCommands::OnCollaborationCommand(UINT id) {
    DeviceRef device;
    if (SelectedDevice(device))
        GuiCollaborationCenter::Instance()->RunDeviceCommand(id, device.host, device.type);
}

void DeviceTreeCommands::OnCollaborationDataCommand(UINT id) {
    // Tests the workspace again although the update handler disables the entry, because a command
    // message can arrive without the menu having been updated. The rest, including the removal
    // check, is left to the forwarding method.
    if (CBaseline::Instance())
        OnForwardDeviceCommand(id);
}

void DeviceTreeCommands::OnUpdateCollaborationDataCommand(CCmdUI* pCmdUI) {
    // Looks only at the workspace, not at the selection. With no device selected the entry stays
    // enabled, and the forwarding method then does nothing.
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

void DeviceTreeCommands::OnMonitorDevice() {
    DeviceRef device;
    // Only resolves the selection. The tests for the workspace and the host name are in
    // MonitorDevice, which can be called with any host.
    if (SelectedDevice(device))
        MonitorDevice(device.host, device.type);
}

void DeviceTreeCommands::MonitorDevice(const std::string& hostName, int type) {
    // An empty host name or a missing workspace creates no monitor. The double braces build a list
    // holding one pair of host and type.
    if (CBaseline::Instance() && !hostName.empty())
        WatchpaneCenter::Instance()->CreateMonitor({{hostName, type}}, 0);
}

void DeviceTreeCommands::OnShareSelectedObject() {
    DeviceRef device;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!SelectedDevice(device) || !manager)
        return;
    // The manager determines where the host's configuration file lies, and it may name a file that
    // is not there, hence the test below.
    const std::filesystem::path file = manager->ConfigFileOf(device.host);
    std::error_code ec;
    // What is shared is the configuration file, so a device without one cannot be shared. With the
    // error code, a path that cannot be examined counts as missing instead of throwing.
    if (!file.empty() && std::filesystem::exists(file, ec))
        ChatpanelCenter::Instance()->ShareObject(0, "288", file.string());
}

void DeviceTreeCommands::OnDevicepanelDeviceCommand(UINT id) {
    DeviceRef device;
    // The workspace's type serves only as a test that the device has one there. The type passed on
    // is the tree item's, unlike in OnDeviceTypeCommand.
    if (SelectedDevice(device) && WorkspaceTypeOf(device.host) > 0)
        DevicepanelCenter::Instance()->RunDeviceCommand(id, device.host, device.type);
}

} // namespace browser
