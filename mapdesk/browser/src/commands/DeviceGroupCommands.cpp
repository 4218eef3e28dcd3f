// The commands of device groups and link groups: making, importing and
// exporting them (the device panel's dialogs), their own map, their
// properties, and deleting them after the delete prompt. A deletion checks
// every right itself and changes nothing unless the prompt was answered Yes.
#include "browser/GroupTreeCommands.h"

#include "BrowserItems.h"
#include "GroupDeletion.h"
#include "browser/BrowserRights.h"
#include "browser/CDlgDeletePrompt.h"
#include "browser/IObjectBrowser.h"
#include "browser/MainWindowMessages.h"
#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"
#include "outside/devicepanel/DevicepanelCenter.h"

#include <filesystem>

namespace browser {

namespace {

// Whether a map window shows the file now.
bool IsMapFileOpen(const std::string& path) {
    // A group without a map file has an empty path and can never count as open. This also keeps
    // the empty path out of the file comparison below.
    if (path.empty())
        return false;
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    // With an error code, the comparison returns false for a path it cannot resolve instead of
    // throwing, so one missing file does not end the search through the other views.
    std::error_code ec;
    for (CTopologyBaseView* view : views) {
        CDocument* doc = view ? view->GetDocument() : nullptr;
        // A document not yet saved has an empty path and is skipped. The comparison asks whether
        // both paths lead to the same file, not whether the texts match: "maps/a.x" and
        // "maps/../maps/a.x" are equal if that file exists.
        if (doc && !doc->GetPathName().IsEmpty() &&
            std::filesystem::equivalent(std::string(doc->GetPathName().GetString()), path, ec))
            return true;
    }
    return false;
}

// Asks the delete prompt; true on Yes, with whether the devices go too.
bool AskDelete(const char* question, const char* checkText, bool& withDevices) {
    CDlgDeletePrompt prompt(question, checkText);
    // Any answer but Yes leaves the output untouched, so callers set it to false beforehand. The
    // check box is read only after the dialog has closed with Yes.
    if (prompt.DoModal() != IDYES)
        return false;
    withDevices = prompt.RemoveDevices() != 0;
    return true;
}

// Supplies the device removal step that GroupDeletion calls. It captures nothing, so it does not
// depend on the lifetime of any object here.
GroupDeletion::DeviceRemover WorkspaceRemover() {
    return [](const std::vector<std::string>& hosts, std::string& error) {
        // Tested when the step runs, not when it is built. The right to remove devices is thus
        // separate from the right to delete the group: a user may hold the second and still be
        // refused here.
        if (!LevelAllowed(kLevelRemoveDevices)) {
            error = "Removing devices from the workspace needs a higher privilege level.";
            return false;
        }
        // The manager is fetched at the moment of removal. Having none counts as a failure of the
        // step.
        auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
        return manager && manager->RemoveDevices(hosts, error);
    };
}

} // namespace

void GroupTreeCommands::OnNewDeviceGroup() {
    // The selected folder decides whether the new group is shared. With any other item selected,
    // neither branch applies and nothing opens.
    const int type = SelectedType();
    if (type == kGroupItemDeviceGroupSharedFolder) {
        if (!LevelAllowed(kLevelSharedDeviceGroups)) {
            Tell(kAddSharedGroupRefused, MB_OK | MB_ICONINFORMATION);
            return;
        }
        DevicepanelCenter::Instance()->NewDeviceGroup(true, 0);
    } else if (type == kGroupItemDeviceGroupLocalFolder) {
        DevicepanelCenter::Instance()->NewDeviceGroup(false, 0);
    }
}

void GroupTreeCommands::OnImportDeviceGroups() {
    if (OfflineShared()) {
        Tell(kImportOffline, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int type = SelectedType();
    // Import works on the two folders only, not on a group inside them. After this test, "not
    // shared" can only mean the local folder.
    if (type != kGroupItemDeviceGroupLocalFolder && type != kGroupItemDeviceGroupSharedFolder)
        return;
    const bool shared = type == kGroupItemDeviceGroupSharedFolder;
    if (shared && !LevelAllowed(kLevelSharedDeviceGroups)) {
        Tell(kImportSharedRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The selected item is remembered before the import, so that the selection can be put back on
    // the same folder afterwards.
    HTREEITEM item = m_browser.GroupTree()->GetSelectedItem();
    DevicepanelCenter::Instance()->ImportDeviceGroups(m_browser.Owner(), shared);
    m_browser.SelectGroupItem(item);
}

void GroupTreeCommands::OnExportDeviceGroups() {
    // The folder is translated into the panel's scope number: 2 for the shared folder and 1 for
    // the local one. No level is needed, as exporting leaves the groups unchanged.
    const int type = SelectedType();
    if (type == kGroupItemDeviceGroupLocalFolder || type == kGroupItemDeviceGroupSharedFolder)
        DevicepanelCenter::Instance()->ExportDeviceGroups(m_browser.Owner(),
                                                          type == kGroupItemDeviceGroupSharedFolder ? 2 : 1);
}

void GroupTreeCommands::OnDeviceGroupTopologyMap() {
    CTreeCtrl* tree = m_browser.GroupTree();
    // A missing tree and an item that is not a device group both give null, and the command then
    // does nothing.
    if (const DeviceList* group = tree ? m_browser.DeviceGroupOfItem(tree->GetSelectedItem()) : nullptr)
        SendMapDeviceGroup(*group);
}

void GroupTreeCommands::OnSaveDeviceGroupAs() {
    CTreeCtrl* tree = m_browser.GroupTree();
    if (const DeviceList* group = tree ? m_browser.DeviceGroupOfItem(tree->GetSelectedItem()) : nullptr)
        DevicepanelCenter::Instance()->SaveDeviceGroupAs(m_browser.Owner(), group->GetName(), 1);
}

// A shared group opens read-only for a user who may not change it.
void GroupTreeCommands::OnDeviceGroupProperties() {
    CTreeCtrl* tree = m_browser.GroupTree();
    const DeviceList* group = tree ? m_browser.DeviceGroupOfItem(tree->GetSelectedItem()) : nullptr;
    if (!group)
        return;
    // True only when both parts hold: a shared group and a level that is too low. A local group is
    // therefore opened for editing whatever the user's level.
    const bool readOnly =
        SelectedType() == kGroupItemSharedDeviceGroup && !LevelAllowed(kLevelSharedDeviceGroups);
    DevicepanelCenter::Instance()->ShowDeviceGroupProperties(m_browser.Owner(), group->GetName(), readOnly,
                                                             1);
}

// Runs from the cheap checks to the final ones: the item, the group's origin, the connection, the
// level and the open map, then the prompt. Only after a Yes are the database and the tree changed,
// in that order.
void GroupTreeCommands::OnDeleteDeviceGroup() {
    const int type = SelectedType();
    if (type != kGroupItemLocalDeviceGroup && type != kGroupItemSharedDeviceGroup)
        return;
    CTreeCtrl* tree = m_browser.GroupTree();
    // Points to the group held by the browser, not to a copy. It is good for the checks below but
    // must not be used once the deletion has begun.
    const DeviceList* shown = m_browser.DeviceGroupOfItem(tree->GetSelectedItem());
    if (!shown) {
        Tell(kNoDeviceGroup, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A group marked as created by the system is kept, whatever rights the user has.
    if (shown->GetIsSystemCreate()) {
        Tell(kSystemGroupKept, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (OfflineShared()) {
        Tell(kOfflineText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (type == kGroupItemSharedDeviceGroup && !LevelAllowed(kLevelSharedDeviceGroups)) {
        Tell(kDeleteSharedGroupRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The group's map must not be shown in a window while the group is deleted; the user is told
    // and has to close it first.
    if (IsMapFileOpen(shown->GetDGraphFullPath())) {
        Tell(kGroupMapOpen, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!QVRootImpl::Instance()->IsVadCanBeClean(QVGuid2(-1), true))
        return;
    // The tree's copy may go with any refill the changes below cause.
    const DeviceList group = *shown;
    // Starts as false, the value that keeps the devices, because AskDelete writes it only on Yes.
    bool withDevices = false;
    if (!AskDelete(kConfirmDeleteGroup, kRemoveGroupDevices, withDevices))
        return;
    // The workspace is looked up after the prompt, so no pointer to it is held while the dialog is
    // running.
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return;
    std::string error;
    // On failure the tree is left as it is, and the text from the deletion or from the device
    // remover is appended to the message.
    if (!GroupDeletion(*ws->GetDB(), WorkspaceRemover()).DeleteDeviceGroup(group, withDevices, error)) {
        Tell(kDeleteFailed + error, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The tree follows only after the deletion has succeeded. The hosts come from the copied
    // group, since the stored group is gone by now. Device items are removed only if the user
    // chose to remove the devices too.
    if (withDevices)
        for (const std::string& host : GroupDeletion::HostsOf(group))
            m_browser.RemoveDeviceItem(host);
    m_browser.RemoveDeviceGroupItem(group);
}

void GroupTreeCommands::OnNewLinkGroup() {
    const int type = SelectedType();
    auto* panel = DevicepanelCenter::Instance();
    // The two leading flags carry the choice of folder: true and false for the shared folder,
    // false twice for the local one, true twice for the root. Only folder items are handled; a
    // link group itself falls to the default.
    switch (type) {
    case kGroupItemLinkGroupSharedFolder:
        if (!LevelAllowed(kLevelSharedLinkGroups)) {
            Tell(kAddSharedLinkGroupRefused, MB_OK | MB_ICONINFORMATION);
            return;
        }
        panel->NewLinkGroup(true, false, 0);
        return;
    case kGroupItemLinkGroupLocalFolder:
        panel->NewLinkGroup(false, false, 0);
        return;
    case kGroupItemLinkGroupRoot:
        panel->NewLinkGroup(true, true, 0);
        return;
    default:
        return;
    }
}

void GroupTreeCommands::OnModifyLinkGroup() {
    CTreeCtrl* tree = m_browser.GroupTree();
    // Kept for the whole method, because the same item is selected again after the dialog.
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    const LinkGroup* group = item ? m_browser.LinkGroupOfItem(item) : nullptr;
    if (!group)
        return;
    // Unlike the properties of a device group, a shared link group is not opened read-only:
    // without the level, the dialog is refused.
    if (SelectedType() == kGroupItemSharedLinkGroup && !LevelAllowed(kLevelSharedLinkGroups)) {
        Tell(kEditSharedLinkGroupRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    DevicepanelCenter::Instance()->EditLinkGroup(group, 0);
    m_browser.SelectGroupItem(item);
}

void GroupTreeCommands::OnLinkGroupCommand() {
    const int type = SelectedType();
    CTreeCtrl* tree = m_browser.GroupTree();
    const LinkGroup* group = tree ? m_browser.LinkGroupOfItem(tree->GetSelectedItem()) : nullptr;
    // The item must yield a link group and also be of one of the two link group types before the
    // panel gets it.
    if (group && (type == kGroupItemLocalLinkGroup || type == kGroupItemSharedLinkGroup))
        DevicepanelCenter::Instance()->HandleLinkGroupCommand(group, 0);
}

// Follows the same course as OnDeleteDeviceGroup, without the tests for a system group and an open
// map. A new check for one deletion should be considered for the other as well.
void GroupTreeCommands::OnDeleteLinkGroup() {
    const int type = SelectedType();
    if (type != kGroupItemLocalLinkGroup && type != kGroupItemSharedLinkGroup)
        return;
    const LinkGroup* shown = m_browser.LinkGroupOfItem(m_browser.GroupTree()->GetSelectedItem());
    if (!shown) {
        Tell(kNoLinkGroup, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (OfflineShared()) {
        Tell(kOfflineText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (type == kGroupItemSharedLinkGroup && !LevelAllowed(kLevelSharedLinkGroups)) {
        Tell(kDeleteSharedLinkGroupRefused, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!QVRootImpl::Instance()->IsKomCanBeClean(QVGuid2(), true))
        return;
    // A copy for the same reason as with device groups: the deletion may refresh the tree that
    // owns the original, and the group is still needed for the tree clean-up at the end.
    const LinkGroup group = *shown;
    bool withDevices = false;
    if (!AskDelete(kConfirmDeleteLinkGroup, kRemoveLinkGroupDevices, withDevices))
        return;
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return;
    std::string error;
    // The link group's own level was tested above; the level for removing devices is tested by the
    // remover when GroupDeletion calls it.
    if (!GroupDeletion(*ws->GetDB(), WorkspaceRemover()).DeleteLinkGroup(group, withDevices, error)) {
        Tell(kDeleteFailed + error, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Device items go first and the link group item last, both only after a successful deletion.
    if (withDevices)
        for (const std::string& host : GroupDeletion::HostsOf(group))
            m_browser.RemoveDeviceItem(host);
    m_browser.RemoveLinkGroupItem(group);
}

} // namespace browser
