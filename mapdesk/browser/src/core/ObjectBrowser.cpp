// The browser's frame: attaching the pane's trees, refreshing both trees
// from the workspace, the command routing and the small questions the pane
// and the other subsystems ask.
#include "browser/ObjectBrowser.h"

#include "BrowserImages.h"
#include "TreeWalk.h"
#include "browser/BrowserGroups.h"
#include "browser/DeviceTreeCommands.h"
#include "browser/DeviceTreeMenus.h"
#include "browser/GroupTreeCommands.h"
#include "browser/GroupTreeMenus.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "mfc/CWinApp.h"
#include "session/BenchmarkFailedDevices.h"
#include "xtp/TreeCtrl.h"

#include <QCursor>
#include <QWidget>

#include <log4cpp/Category.hh>

using namespace browser;

IMPLEMENT_DYNAMIC(ObjectBrowser, CCmdTarget)

namespace {

constexpr const char* kSitesRootText = "Entire Network-Site";

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}

} // namespace

// The helpers receive a reference to a browser still under construction, so their constructors
// must not rely on its trees, which come only with Attach.
ObjectBrowser::ObjectBrowser()
    : m_images(std::make_unique<BrowserImages>()), m_groups(std::make_unique<BrowserGroups>()),
      m_deviceMenus(std::make_unique<DeviceTreeMenus>(*this)),
      m_groupMenus(std::make_unique<GroupTreeMenus>(*this)),
      m_deviceCommands(std::make_unique<DeviceTreeCommands>(*this)),
      m_groupCommands(std::make_unique<GroupTreeCommands>(*this)) {}

// The trees and their items are the pane's; the browser deletes none of them.
ObjectBrowser::~ObjectBrowser() = default;

// Takes over the pane's two trees and builds their fixed top items. A set m_groupTree marks the
// browser as attached, so a second call changes nothing, and neither does a call with a missing
// tree.
void ObjectBrowser::Attach(CWnd* owner, CTreeCtrl* groupTree, CTreeCtrl* deviceTree) {
    if (m_groupTree || !groupTree || !deviceTree)
        return;
    m_owner = owner;
    m_groupTree = groupTree;
    m_deviceTree = dynamic_cast<CXTPTreeCtrl*>(deviceTree);
    if (!m_deviceTree) {
        Log().error("The Workspace pane's device list is not a multiple-selection tree");
        // Reset so that the guard at the top lets a later Attach try again, and Refresh keeps
        // returning early.
        m_groupTree = nullptr;
        return;
    }
    // The images come first: both bases are read from the built lists, and the items inserted
    // below compute their image indexes from m_ownImageBase.
    m_images->Build(*m_groupTree, *m_deviceTree);
    m_deviceImageBase = m_images->DeviceBase();
    m_ownImageBase = m_images->OwnBase();
    if (m_ownBaseSink)
        m_ownBaseSink(m_ownImageBase);

    m_groupFolders.clear();
    const int folder = m_ownImageBase + kOwnGroup, selected = m_ownImageBase + kOwnSelected;
    m_anchors.sitesRoot = m_groupTree->InsertItem(WithCount(kSitesRootText, 0).c_str(),
                                                  m_ownImageBase + kOwnSite, selected, TVI_ROOT, TVI_FIRST);
    m_anchors.deviceGroupRoot =
        m_groupTree->InsertItem(WithCount("Device Group", 0).c_str(), folder, selected);
    m_anchors.linkGroupRoot = m_groupTree->InsertItem(WithCount("Link Group", 0).c_str(), folder, selected);
    // New items go in last under their parent, so the order of these calls is the order shown:
    // Local, Shared, System. The Shared folders exist only in a shared workspace.
    const bool shared = QVEnvironment::Instance()->IsShareWorkspace();
    m_anchors.deviceLocal = InsertGroupFolder(m_anchors.deviceGroupRoot, "Local");
    if (shared)
        m_anchors.deviceShared = InsertGroupFolder(m_anchors.deviceGroupRoot, "Shared");
    m_anchors.deviceSystem = InsertGroupFolder(m_anchors.deviceGroupRoot, "System");
    m_anchors.linkLocal = InsertGroupFolder(m_anchors.linkGroupRoot, "Local");
    if (shared)
        m_anchors.linkShared = InsertGroupFolder(m_anchors.linkGroupRoot, "Shared");

    // Without an open workspace nothing is read, and the empty set replaces the names held before.
    std::set<std::string> failed;
    if (CBaseline::Instance())
        session::FailedDevicesList().LoadFromFile(failed);
    m_failed = std::move(failed);
    FillDeviceTree({});
}

// Adds a folder with a count of 0 and remembers it in m_groupFolders. Its item data is 0 because a
// folder stands for no group object.
HTREEITEM ObjectBrowser::InsertGroupFolder(HTREEITEM parent, const char* name) {
    HTREEITEM item = m_groupTree->InsertItem(WithCount(name, 0).c_str(), m_ownImageBase + kOwnGroup,
                                             m_ownImageBase + kOwnSelected, parent);
    m_groupTree->SetItemData(item, 0);
    m_groupFolders.push_back(item);
    return item;
}

// Climbs to the item's topmost ancestor and looks for it among the root items of the device tree.
// Null and TVI_ROOT give false.
bool ObjectBrowser::IsInDeviceTree(HTREEITEM item) {
    if (!m_deviceTree || !item || item == TVI_ROOT)
        return false;
    HTREEITEM top = item;
    while (HTREEITEM up = m_deviceTree->GetParentItem(top))
        top = up;
    for (HTREEITEM folder : ChildrenOf(*m_deviceTree, TVI_ROOT))
        if (folder == top)
            return true;
    return false;
}

// Rebuilds both trees from the workspace in a fixed order: note the device selection, clear, load
// the groups, fill, restore the group selection, then find the device selection again. Does
// nothing before Attach.
void ObjectBrowser::Refresh() {
    if (!m_groupTree || !m_deviceTree)
        return;
    // The device tree's selection by its texts, the innermost first.
    std::vector<std::string> path;
    // Texts are kept because the item handles do not survive the clearing below. An interface "e0"
    // of "R1" in a folder "F" gives "e0", "R1", "F", and the loop at the end reads this backwards
    // from "F".
    for (HTREEITEM at = m_deviceTree->GetSelectedItem(); at; at = m_deviceTree->GetParentItem(at))
        path.push_back(TextOf(*m_deviceTree, at));

    Log().info("FillTree 1");
    m_allDevicesLoaded = false;
    ClearDeviceFolders();
    ClearGroupFolders();
    ClearSiteTree();
    // No item points at the old objects any more.
    CBaseline* ws = CBaseline::Instance();
    m_groups->Load(ws ? ws->GetDB() : nullptr);
    FillSiteTree();
    FillDeviceGroups();
    FillLinkGroups();
    // Nothing saved (a first start): the whole workspace is chosen, so the
    // device list is never empty while the workspace has devices.
    if (!RestoreGroupTreeSelection() && m_anchors.sitesRoot)
        SelectGroupItem(m_anchors.sitesRoot);
    Log().info("FillTree 2");
    RefreshSitePropertyBar();

    if (path.empty())
        return;
    m_deviceTree->SelectAll(FALSE);
    HTREEITEM level = TVI_ROOT, found = nullptr;
    for (auto text = path.rbegin(); text != path.rend(); ++text) {
        found = nullptr;
        for (HTREEITEM item : ChildrenOf(*m_deviceTree, level))
            if (TextOf(*m_deviceTree, item) == *text) {
                found = item;
                break;
            }
        // A level that no longer exists ends the restoring, with no part of the old path selected.
        if (!found)
            return;
        // Children are loaded only when a deeper text is still to be found, so the last item of
        // the path is not expanded with data needlessly.
        if (std::next(text) != path.rend() && NeedsChildren(found))
            LoadDeviceChildren(found);
        level = found;
    }
    if (found && found != m_deviceTree->GetSelectedItem()) {
        m_deviceTree->SelectItem(found);
        m_deviceTree->EnsureVisible(found);
    }
}

BOOL ObjectBrowser::RouteCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    return OnCmdMsg(id, code, extra, info);
}

// The browser's own message map is asked first, then the device commands, then the group commands.
// The first to handle the command ends the search, so an id known to two of them reaches only the
// earlier one.
BOOL ObjectBrowser::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (m_deviceCommands && m_deviceCommands->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_groupCommands && m_groupCommands->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The message box appears when the flag is false; true does nothing.
void ObjectBrowser::ShowSearchTreeHint(bool shown) {
    if (!shown)
        AfxMessageBox("please use the search tree.", MB_OK | MB_ICONINFORMATION);
}

void ObjectBrowser::GetDeviceListCaption(CString& caption) {
    caption = m_caption.c_str();
}

// The caption is also stored, so GetDeviceListCaption can answer when no sink is set.
void ObjectBrowser::SetDeviceListCaption(const std::string& caption) {
    m_caption = caption;
    if (m_captionSink)
        m_captionSink(caption);
}

// Before the type folders exist only the names are stored, as there are no items to colour yet.
void ObjectBrowser::SetFailedDevices(std::set<std::string> failed) {
    m_failed = std::move(failed);
    if (!m_typeFolders.empty())
        HighlightFailedDevices(RGB(255, 0, 0), true);
}

bool ObjectBrowser::IsTypeFolder(HTREEITEM item) const {
    return item && std::find(m_typeFolders.begin(), m_typeFolders.end(), item) != m_typeFolders.end();
}

// Item data of the group tree is an object of the browser's groups only
// when the item is of that kind and the groups hold the object.
Site* ObjectBrowser::SiteOfItem(HTREEITEM item) const {
    const int type = ItemTypeOf(item);
    // The root item counts too, since it can carry a site of its own.
    if (type != kGroupItemSitesRoot && type != kGroupItemSite)
        return nullptr;
    return m_groups->AsSite(reinterpret_cast<const void*>(m_groupTree->GetItemData(item)));
}

DeviceList* ObjectBrowser::DeviceGroupOfItem(HTREEITEM item) const {
    const int type = ItemTypeOf(item);
    // The range test needs the device group kinds to be numbered in one run from local to system;
    // a kind inserted between them would be taken for a device group.
    if (type < kGroupItemLocalDeviceGroup || type > kGroupItemSystemDeviceGroup)
        return nullptr;
    return m_groups->AsDeviceGroup(reinterpret_cast<const void*>(m_groupTree->GetItemData(item)));
}

LinkGroup* ObjectBrowser::LinkGroupOfItem(HTREEITEM item) const {
    const int type = ItemTypeOf(item);
    if (type != kGroupItemLocalLinkGroup && type != kGroupItemSharedLinkGroup)
        return nullptr;
    return m_groups->AsLinkGroup(reinterpret_cast<const void*>(m_groupTree->GetItemData(item)));
}

// Qt gives the cursor in screen coordinates, while HitTest expects those of the tree's client
// area. The result is null over empty space; the flags are not looked at, so a hit beside the
// label counts as well.
HTREEITEM ObjectBrowser::HitTestCursor(CTreeCtrl& tree) const {
    const QPoint at = QCursor::pos();
    CPoint point(at.x(), at.y());
    tree.ScreenToClient(&point);
    UINT flags = 0;
    return tree.HitTest(point, &flags);
}

// Tells the owner only while m_expandLocked is set and its window still exists.
void ObjectBrowser::RefreshAttachedView() {
    if (m_expandLocked && m_owner && ::IsWindow(m_owner->GetSafeHwnd()))
        m_owner->SendMessage(kMsgPaneAttachedView, 0, 0);
}

// The network is given out only while the open workspace has the remembered GUID, so after a
// change of workspace the result is null.
CNetworkBase* ObjectBrowser::GetNetworkBase() const {
    CBaseline* ws = CBaseline::Instance();
    return ws && m_networkGuid.IsValid() && ws->GetGuid() == m_networkGuid ? ws->GetNetwork() : nullptr;
}

// This is the device tree whichever tree has the focus, and the path endpoint commands take their
// device from it.
CTreeCtrl* ObjectBrowser::GetActiveTree() const {
    return m_deviceTree;
}

// Returns false before Attach or when the rebuild fails, and the old base then stays. After a
// rebuild the browser's own images may start at another index, so the base is read again and
// passed to the sink.
bool ObjectBrowser::ReloadDeviceSymbols() {
    if (!m_groupTree || !m_deviceTree || !m_images->Rebuild(*m_groupTree, *m_deviceTree))
        return false;
    m_ownImageBase = m_images->OwnBase();
    if (m_ownBaseSink)
        m_ownBaseSink(m_ownImageBase);
    return true;
}

void ObjectBrowser::OnDeviceTreeContextMenu(NMHDR* notify, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_deviceTree)
        return;
    HTREEITEM item = HitTestCursor(*m_deviceTree);
    // With three devices selected, a click on one of them opens the menu for the selection. A
    // click on a fourth, or on empty space, goes to the item menu.
    if (item && m_deviceTree->IsSelected(item) && m_deviceTree->GetSelectedCount() > 1)
        m_deviceMenus->ShowDeviceSelectionMenu(notify, result);
    else
        m_deviceMenus->ShowDeviceItemMenu(notify, result);
}

void ObjectBrowser::OnGroupTreeContextMenu(NMHDR* notify, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_groupTree)
        return;
    HTREEITEM item = HitTestCursor(*m_groupTree);
    if (!item)
        return;
    // A right click does not by itself select an item in a tree control, so the item under the
    // cursor is selected before its menu is shown. Empty space gets no menu.
    if (item != m_groupTree->GetSelectedItem())
        SelectGroupItem(item);
    m_groupMenus->ShowGroupTreeMenu(notify, result);
}
