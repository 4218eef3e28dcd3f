// The browser's owner and its event subscriber: workspace and device events
// change the trees at once; changes of device groups and link groups are
// posted to the pane, named by the group's identifier (a value, never the
// group's address), with 0 added, 1 removed, 2 changed.
#include "browser/ObjectBrowserManager.h"

#include "TreeWalk.h"
#include "browser/BrowserEvents.h"
#include "browser/BrowserGroups.h"
#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <string>
#include <vector>

using namespace browser_events;

namespace {

// While the environment reports this run mode, Ignored makes both handlers drop their events.
constexpr int kTutorialRunModel = 6;
constexpr LPARAM kGroupAddedMsg = 0, kGroupRemovedMsg = 1, kGroupChangedMsg = 2;

// The number by which the topology counts a device (from 1), negated, as
// the all-devices view files it.
DWORD_PTR TopologyNumber(const GlobalDevstock& topo, const std::string& name) {
    // The third device of GetDevices gives 3 and comes back as -3 cast to DWORD_PTR, a huge
    // unsigned value. Readers must cast it to std::intptr_t to see the sign, as the device change
    // branch below does.
    std::intptr_t number = 0;
    for (const TopoDevice& device : topo.GetDevices()) {
        ++number;
        if (device.name == name)
            return static_cast<DWORD_PTR>(-number);
    }
    // Counting starts at 1, so 0 cannot be a device's number and stands for a name that was not
    // found.
    return 0;
}

} // namespace

ObjectBrowserManager::ObjectBrowserManager()
    : m_browser(std::make_unique<ObjectBrowser>()), m_subscriber(std::make_unique<TheSubscriber>(*this)) {
    // The dispatcher is handed a plain pointer; m_subscriber keeps the ownership, so the
    // subscriber must stay alive while events can still reach it.
    for (int id : {kWorkspace, kDevices, kDeviceGroups, kRegisteredOnlyB, kDeviceGroupNode, kRegisteredOnlyA,
                   kSiteNode, kLinkGroupNode, kLinkGroups})
        EventDispatcher::Instance()->Register(id, m_subscriber.get());
    // A workspace open already is the one the browser follows.
    if (CBaseline* ws = CBaseline::Instance())
        m_browser->SetNetworkBaseGuid(ws->GetGuid());
}

ObjectBrowserManager::~ObjectBrowserManager() {
    // The subscriber reaches the browser through the manager, so it goes first; in the other order
    // it would outlive the browser its handlers use.
    m_subscriber.reset();
    m_browser.reset();
}

void ObjectBrowserManager::ResetNetworkBaseGuid() {
    m_browser->ResetNetworkBaseGuid();
}

void ObjectBrowserManager::SetNetworkBaseGuid(const QVGuid2& guid) {
    m_browser->SetNetworkBaseGuid(guid);
}

namespace {

// Both handlers ask this before anything else. The null test lets them dereference the browser
// afterwards without a check of their own.
bool Ignored(ObjectBrowser* browser) {
    return !browser || QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() == kTutorialRunModel;
}

void PostToPane(ObjectBrowser& browser, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pane object can exist while its window does not, so both are tested and the message is
    // dropped without a window. PostMessage only queues: the pane handles it later, when a group
    // named in it may already be gone, hence identifiers instead of pointers.
    CWnd* pane = browser.Owner();
    if (pane && ::IsWindow(pane->GetSafeHwnd()))
        pane->PostMessage(message, wParam, lParam);
}

// A group's identifier as the message's value; none for a missing group.
template <class Group> void PostGroup(ObjectBrowser& browser, UINT message, const void* group, LPARAM what) {
    // The cast from void* checks nothing, so the template argument must match what the publisher
    // really sent: DeviceList for device groups, LinkGroup for link groups.
    const auto* g = static_cast<const Group*>(group);
    if (g && g->GetGuid().IsValid())
        PostToPane(browser, message, static_cast<WPARAM>(g->GetGuid().GetValue()), what);
}

} // namespace

// Group removals are posted from here, while the group can still be read for its identifier;
// OnPublishAfter has no branch for them. The result is 1 on every path, ignored events included.
int ObjectBrowserManager::TheSubscriber::OnPublishBefore(PublishData data) {
    ObjectBrowser* browser = m_manager.GetObjectBrowser();
    if (Ignored(browser))
        return 1;
    // Both codes are handled alike: data.pData is read as one group.
    const bool removing = data.nCode == kGroupRemoving || data.nCode == kGroupsRemoving;
    if (data.nPublisherID == kWorkspace && data.nCode == kWorkspaceClosing) {
        // The selection has to be saved before the folders are cleared, because afterwards the
        // selected items are no longer there to be read.
        browser->SaveGroupTreeSelection();
        browser->ClearDeviceFolders();
        browser->ClearGroupFolders();
        // Nothing of the closed workspace stays in the trees.
        browser->ClearSiteTree();
        browser->Groups().Clear();
        browser->ResetNetworkBaseGuid();
    } else if (data.nPublisherID == kDeviceGroups && removing) {
        PostGroup<DeviceList>(*browser, ObjectBrowser::kMsgPaneDeviceGroup, data.pData, kGroupRemovedMsg);
    } else if (data.nPublisherID == kLinkGroups && removing) {
        PostGroup<LinkGroup>(*browser, ObjectBrowser::kMsgPaneLinkGroup, data.pData, kGroupRemovedMsg);
    }
    return 1;
}

void ObjectBrowserManager::TheSubscriber::OnPublishAfter(PublishData data) {
    ObjectBrowser* browser = m_manager.GetObjectBrowser();
    if (Ignored(browser))
        return;
    // May be null. Refreshes and removals are handled before the null check below, so they work
    // without a topology; adding, retyping and changing a device need one.
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    switch (data.nPublisherID) {
    case kWorkspace:
        if (data.nCode == kWorkspaceOpened && CBaseline::Instance())
            browser->SetNetworkBaseGuid(CBaseline::Instance()->GetGuid());
        else if (data.nCode == kWorkspaceChanged)
            PostToPane(*browser, ObjectBrowser::kMsgPaneRefresh, 0, 0);
        return;
    case kDevices: {
        if (data.nCode == kDevicesChanged) {
            PostToPane(*browser, ObjectBrowser::kMsgPaneRefresh, 0, 0);
            return;
        }
        // The payload is a list of names here, not a single one. The site subtree is rebuilt once
        // after the loop, and also when the list is null.
        if (data.nCode == kDevicesRemoved) {
            if (const auto* names = static_cast<const std::vector<std::string>*>(data.pData))
                for (const std::string& name : *names)
                    browser->RemoveDeviceItem(name);
            browser->RebuildSiteSubtree(nullptr);
            return;
        }
        if (!topo || !data.pData)
            return;
        // What data.pData points to depends on the code: a name for an added or retyped device,
        // but the whole former record for a changed one. Reading it under the wrong code would
        // misinterpret memory.
        if (data.nCode == kDeviceAdded || data.nCode == kDeviceRetyped) {
            const auto& name = *static_cast<const std::string*>(data.pData);
            const TopoDevice device = topo->FindDevice(name);
            if (!device.isValid())
                return;
            if (data.nCode == kDeviceAdded) {
                browser->AddDeviceToSelectedGroup(device.name, device.subType,
                                                  TopologyNumber(*topo, device.name));
                return;
            }
            browser->RebuildSiteSubtree(nullptr);
            // The device moves to the folder of its new type.
            browser->MoveRetypedDevice(device.name);
            return;
        }
        // The record holds the device as it was, and data.pData2 the new name if there is one.
        // After a rename from R1 to R2 the topology is asked for R2, while the tree item is still
        // found under R1.
        if (data.nCode == kDeviceChanged) {
            const auto& before = *static_cast<const TopoDevice*>(data.pData);
            const std::string now = data.pData2 ? *static_cast<const std::string*>(data.pData2) : before.name;
            const TopoDevice device = topo->FindDevice(now);
            if (!device.isValid())
                return;
            if (device.subType == before.subType) {
                browser->UpdateDeviceItem(before.name, device);
                return;
            }
            // Another type: out of the old folder, into the new one, where
            // it was shown.
            HTREEITEM item = browser->FindDeviceItem(before.name);
            // The item's number must be read before RemoveDeviceItem, which ends the life of the
            // handle. After that, item serves merely as a flag that the device was shown.
            const DWORD_PTR shown = item ? browser->DeviceTree()->GetItemData(item) : 0;
            browser->RemoveDeviceItem(before.name);
            browser->RebuildSiteSubtree(nullptr);
            // A negative number is a topology number and survives the change of type: -3 stays -3.
            // Any other number is replaced by the new type, under which the item is now filed. A
            // device that was not shown is not inserted.
            if (item)
                browser->InsertDeviceItem(
                    device.name, device.subType,
                    static_cast<std::intptr_t>(shown) < 0 ? shown : static_cast<DWORD_PTR>(device.subType));
        }
        return;
    }
    // A group that changes is itself the sender, so it is taken from data.pSender. The events of
    // the group lists further down carry the group in data.pData.
    case kDeviceGroupNode:
        if (data.nCode == kNodeChanged)
            PostGroup<DeviceList>(*browser, ObjectBrowser::kMsgPaneDeviceGroup, data.pSender,
                                  kGroupChangedMsg);
        return;
    case kLinkGroupNode:
        if (data.nCode == kNodeChanged)
            PostGroup<LinkGroup>(*browser, ObjectBrowser::kMsgPaneLinkGroup, data.pSender, kGroupChangedMsg);
        return;
    case kDeviceGroups:
        if (data.nCode == kGroupAdded)
            PostGroup<DeviceList>(*browser, ObjectBrowser::kMsgPaneDeviceGroup, data.pData, kGroupAddedMsg);
        return;
    case kLinkGroups:
        if (data.nCode == kGroupAdded)
            PostGroup<LinkGroup>(*browser, ObjectBrowser::kMsgPaneLinkGroup, data.pData, kGroupAddedMsg);
        return;
    // The site's address is used at once, within the event, so unlike the groups it does not have
    // to be turned into an identifier.
    case kSiteNode:
        if (data.nCode == kSiteChanged)
            browser->OnSiteDevicesChanged(static_cast<const Site*>(data.pData));
        return;
    default:
        return;
    }
}
