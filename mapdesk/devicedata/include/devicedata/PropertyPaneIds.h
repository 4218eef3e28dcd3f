// The property pane's numbers, agreed by the pane, the main frame that hosts
// it and every module that asks it to show something.
#pragma once

#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVGuid2.h"
#include "widgetry/CBaseProperty.h"

#include <cstdint>

class CView;

namespace propertypane {

// The main frame's docking pane that holds the pane, and the pane's window id.
constexpr unsigned kDockingPaneId = 169;
constexpr unsigned kWindowId = 104;

// Messages to the main window: the docking pane's title (wParam a lent
// PaneTitlePayload, or 0 for none), a refresh of the shown page for a change
// kind (lParam), the active map view (lParam a lent MapViewAnswer).
constexpr unsigned kMsgSetPaneTitle = 0x427;
constexpr unsigned kMsgRefreshPropertyBar = 0x4A2;
constexpr unsigned kMsgGetActiveMapView = 0x424;
using PaneTitlePayload = ::PaneTitlePayload;

// What the map-view requests 0x424 and 0x425 carry, both lent by the sender
// for the call: in wParam the request (or 0: the active map view), in lParam
// the answer the frame writes the view into. Here, below the shell, so that
// the module centres ask with the same records the frame reads.
struct MapViewRequest : FramePayload {
    static constexpr uint32_t kTag = 0x4D565251; // "MVRQ"
    MapViewRequest() : FramePayload(kTag) {}
    bool activeView = false;  // take the active map view
    bool secondFirst = false; // try the second id first
    QVGuid2 first;
    QVGuid2 second;
    QVGuid2 found; // the id of the map the frame found
    // 0x425 only: the open map view that shows this path (0: none asked);
    // with pathOrActive the active map view answers when none shows it.
    std::uint64_t pathId = 0;
    bool pathOrActive = false;
};
using MapViewAnswer = ValuePayload<0x4D56414E, CView*>; // "MVAN": the view found, or null
// The splitter bar to the pane after the user dragged it.
constexpr unsigned kMsgSplitterMoved = 0x7E8;

// The toolbar's commands.
constexpr unsigned kCmdDeviceInfo = 32895;
constexpr unsigned kCmdConfiguration = 32894;
constexpr unsigned kCmdModules = 34427;
constexpr unsigned kCmdDisabled = 32951;
// The device command that shows a device's properties ("Properties...").
constexpr unsigned kCmdDeviceProperties = 33584;

// What the pane shows.
enum PageKind : int {
    kPageNone = 0,
    kPageMap = 1,
    kPageInterface = 2,
    kPageDeviceAcls = 3,
    kPageAcl = 4,
    kPageDeviceRouteTables = 5,
    kPageRouteTable = 6,
    kPageDevice = 7,
    kPageModules = 8,
    kPageConfigFile = 9,
    kPageDataObject = 10,
};

// The change kinds of a refresh: the device page, the modules page, the
// modules and interface pages, the site page.
enum ChangeKind : int { kChangeDevice = 1, kChangeModules = 2, kChangeInterface = 3, kChangeSite = 5 };

// Events the pane follows, and their codes.
constexpr int kEventPath = 259;
constexpr int kEventDevicesDeleted = WorkspaceTopologyManager::kEventDevicesDeleted;
constexpr int kEventPathObject = 1284;
constexpr int kEventSite = 1312;
constexpr int kCodeRemoving = 82;
constexpr int kCodeDeleted = WorkspaceTopologyManager::kCodeDeleted;
constexpr int kCodePathChanged = 165;

// Node types the pane's actions answer.
constexpr int kNodePath = 259;
constexpr int kNodeProject = 267;

// Help topics are 0x60000 plus the page's help number.
constexpr unsigned kHelpBase = 0x60000;

} // namespace propertypane
