// Reading devices off the device tree's items. An item's kind follows from
// its image and its place (a symbol below the own icons is a device or a
// type folder; own icons mark clouds, interfaces and the other children);
// only then is its data read, and only as the number that kind carries.
#include "BrowserItems.h"

#include "browser/BrowserRights.h"
#include "browser/ObjectBrowser.h"

#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace browser {

namespace {

bool IsDeviceChildIcon(int offset) {
    switch (offset) {
    case kOwnSwitchPort:
    case kOwnInterface:
    case kOwnAclFolder:
    case kOwnAcl:
    case kOwnRouteFolder:
    case kOwnRoute:
    case kOwnInterfaceNoDupCheck:
        return true;
    default:
        return false;
    }
}

bool IsCloudIcon(int offset) {
    return offset == kOwnLanCloud || offset == kOwnWanCloud || offset == kOwnDmvpn;
}

// The device item itself: a symbol that is no type folder and has a parent,
// or a cloud below a folder.
bool IsDeviceItem(const ObjectBrowser& browser, CTreeCtrl& tree, HTREEITEM item, int image) {
    if (browser.IsTypeFolder(item) || !tree.GetParentItem(item))
        return false;
    return browser.IsSymbolImage(image) || IsCloudIcon(browser.OwnOffset(image));
}

std::optional<DeviceRef> RefOf(const ObjectBrowser& browser, CTreeCtrl& tree, HTREEITEM device) {
    DeviceRef ref;
    ref.host = tree.GetItemText(device).GetString();
    if (ref.host.empty())
        return std::nullopt;
    ref.type = WorkspaceTypeOf(ref.host);
    int image = 0, selected = 0;
    tree.GetItemImage(device, image, selected);
    // Clouds carry -1: only the topology can tell their type.
    if (ref.type == 0 && browser.IsSymbolImage(image)) {
        const int own = CodeOf(tree.GetItemData(device));
        const int folder = CodeOf(tree.GetItemData(tree.GetParentItem(device)));
        ref.type = IsRegisteredType(own) ? own : IsRegisteredType(folder) ? folder : 0;
    }
    if (ref.type == 0)
        return std::nullopt;
    return ref;
}

} // namespace

int CodeOf(DWORD_PTR data) {
    const auto value = static_cast<std::intptr_t>(data);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

bool IsRegisteredType(int type) {
    return type > 0 && QVDeviceFactory::Instance()->GetRegister(type) != nullptr;
}

int WorkspaceTypeOf(const std::string& host) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    return topo && !host.empty() ? topo->GetDeviceType(host) : 0;
}

std::optional<DeviceRef> DeviceOfItem(const ObjectBrowser& browser, HTREEITEM item) {
    CTreeCtrl* tree = browser.DeviceTree();
    for (int depth = 0; tree && item && depth < 8; ++depth) {
        int image = 0, selected = 0;
        if (!tree->GetItemImage(item, image, selected))
            return std::nullopt;
        if (IsDeviceItem(browser, *tree, item, image))
            return RefOf(browser, *tree, item);
        if (browser.IsSymbolImage(image) || !IsDeviceChildIcon(browser.OwnOffset(image)))
            return std::nullopt;
        item = tree->GetParentItem(item);
    }
    return std::nullopt;
}

std::vector<DeviceRef> SelectedDevices(const ObjectBrowser& browser) {
    std::vector<DeviceRef> devices;
    CXTPTreeCtrl* tree = browser.DeviceTree();
    if (!tree)
        return devices;
    std::set<std::string> seen;
    for (HTREEITEM item = tree->GetFirstSelectedItem(); item; item = tree->GetNextSelectedItem(item)) {
        int image = 0, selected = 0;
        if (!tree->GetItemImage(item, image, selected) || !IsDeviceItem(browser, *tree, item, image))
            continue;
        if (auto ref = RefOf(browser, *tree, item); ref && seen.insert(ref->host).second)
            devices.push_back(*ref);
    }
    return devices;
}

bool LevelAllowed(int level) {
    return IsLevelAllowed(level);
}

// An allowed level needs no password (as the GUI centre answers it).
bool CheckAdminPassword(int level) {
    return IsLevelAllowed(level) || GuiCenter::Instance()->CheckAdminPassword(level);
}

bool SharedWorkspace() {
    return QVEnvironment::Instance()->IsShareWorkspace();
}

bool OfflineShared() {
    const QVEnvironment* env = QVEnvironment::Instance();
    return env->IsOffline() && env->IsShareWorkspace();
}

bool RefuseWhenOfflineShared() {
    if (!OfflineShared())
        return false;
    Tell(kOfflineText, MB_OK | MB_ICONWARNING);
    return true;
}

int Tell(const std::string& text, unsigned type) {
    return AfxMessageBox(text.c_str(), type);
}

} // namespace browser
