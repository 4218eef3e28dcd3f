// What the menus and commands read off the trees' items: the device an item
// stands for, and the rights and workspace state they ask about. Item data
// is only ever read as the number the item kind gives it, never as a pointer.
#pragma once

#include "mfc/CTreeCtrl.h"

#include <optional>
#include <string>
#include <vector>

class ObjectBrowser;

namespace browser {

// The number an item's data holds (type codes, -1 placeholders and clouds,
// positions); 0 for a value out of range.
int CodeOf(DWORD_PTR data);
// A type the device-type registry knows.
bool IsRegisteredType(int type);

// A workspace device named by a device-tree item.
struct DeviceRef {
    std::string host;
    int type = 0;
};
// The device of a device item, or of an item below one (an interface, a
// port, an access list); none for folders, placeholders, tables and for a
// device whose type cannot be told.
std::optional<DeviceRef> DeviceOfItem(const ObjectBrowser& browser, HTREEITEM item);
// The topology's sub type of a host, else 0.
int WorkspaceTypeOf(const std::string& host);
// The devices of the device tree's selection, each once, in selection order
// (folders, clouds without a topology record and children are left out).
std::vector<DeviceRef> SelectedDevices(const ObjectBrowser& browser);

// Rights and workspace state.
bool LevelAllowed(int level);
bool CheckAdminPassword(int level);
bool SharedWorkspace();
// A shared workspace opened offline refuses changes with kOfflineText.
bool OfflineShared();
bool RefuseWhenOfflineShared();
constexpr const char* kOfflineText =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";

// A message box with the application's title.
int Tell(const std::string& text, unsigned type);

} // namespace browser
