// The main window's messages and commands that the group commands send
// besides the map requests of browser/MainWindowMessages.h: the shared map
// of a device group, with its record lent for the call.
#pragma once

#include "win32/Win32Types.h"

class CTopologyView;
class DeviceList;

namespace browser {

enum : UINT {
    kMsgSharedGroupMap = 34450, // the shared map of a device group
    kCmdEditSites = 4165,       // the main window's site manager
    kCmdOverviewMap = 34707,
};

// 34450 with the group and the mode; false without a main window.
bool SendSharedGroupMap(const DeviceList& group, LPARAM mode);
// The main window's active map view, when it is one of the program's map
// pages; null otherwise.
CTopologyView* ActiveMapView();

} // namespace browser
