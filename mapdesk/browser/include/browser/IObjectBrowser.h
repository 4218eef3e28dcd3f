// What the Workspace pane asks of the object browser: the pane owns the
// window and its two trees, the browser fills them, answers their
// notifications and carries out the commands of their menus. The pane calls
// nothing else of the browser.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CString.h"
#include "win32/Win32Types.h"

#include <string>

class CWnd;
class CTreeCtrl;
class DeviceList;
class LinkGroup;
struct AFX_CMDHANDLERINFO;

// Group-tree item codes (GetItemType).
enum GroupItemType : int {
    kGroupItemNone = 0,
    kGroupItemSitesRoot = 16,
    kGroupItemSite = 17,
    kGroupItemUnassigned = 18,
    kGroupItemDeviceGroupRoot = 32,
    kGroupItemDeviceGroupLocalFolder = 33,
    kGroupItemDeviceGroupSharedFolder = 34,
    kGroupItemDeviceGroupSystemFolder = 35,
    kGroupItemLocalDeviceGroup = 36,
    kGroupItemSharedDeviceGroup = 37,
    kGroupItemSystemDeviceGroup = 38,
    kGroupItemLinkGroupRoot = 48,
    kGroupItemLinkGroupLocalFolder = 49,
    kGroupItemLinkGroupSharedFolder = 50,
    kGroupItemLocalLinkGroup = 51,
    kGroupItemSharedLinkGroup = 52,
};

// The operations in the order the pane knows them.
class IObjectBrowser {
public:
    // The pane window, its group tree and its (multiple-selection) device tree.
    virtual void Attach(CWnd* owner, CTreeCtrl* groupTree, CTreeCtrl* deviceTree) = 0;
    virtual bool IsInDeviceTree(HTREEITEM item) = 0;
    virtual void Refresh() = 0;
    virtual void OnGroupTreeClick(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnGroupTreeDblClick(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnGroupTreeContextMenu(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnGroupTreeBeginDrag(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnDeviceTreeDblClick(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnDeviceTreeSelChanged(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnDeviceTreeContextMenu(NMHDR* notify, LRESULT* result) = 0;
    virtual void OnDeviceTreeBeginDrag(NMHDR* notify, LRESULT* result) = 0;
    // Offers a command of the browser's menus to its message map.
    virtual BOOL RouteCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) = 0;
    virtual void OnDeviceTreeItemExpanding(NMHDR* notify, LRESULT* result) = 0;
    virtual int GetDeviceImageBase() = 0;
    virtual int GetOwnImageBase() = 0;
    // side 1 source, 2 destination.
    virtual void PlacePathEndpoints(const std::string& source, const std::string& destination, int side) = 0;
    virtual void ShowSearchTreeHint(bool shown) = 0;
    virtual void SetExpandLocked(bool locked) = 0;
    virtual bool IsExpandLocked() = 0;
    virtual LRESULT OnPathEndpointCommand(UINT id) = 0;
    virtual void GetDeviceListCaption(CString& caption) = 0;
    virtual void AddDeviceToSelectedGroup(const std::string& hostName, int type, DWORD_PTR data) = 0;
    virtual bool RemoveDeviceItem(const std::string& hostName) = 0;
    virtual bool RemoveDeviceItemFromFolder(const std::string& hostName, int type) = 0;
    virtual void UpdateDeviceGroupItem(const DeviceList& group) = 0;
    virtual void AddDeviceGroupItem(const DeviceList& group) = 0;
    virtual void RemoveDeviceGroupItem(const DeviceList& group) = 0;
    virtual void UpdateLinkGroupItem(const LinkGroup& group) = 0;
    virtual void AddLinkGroupItem(const LinkGroup& group) = 0;
    virtual bool RemoveLinkGroupItem(const LinkGroup& group) = 0;
    virtual int GetItemType(HTREEITEM item) = 0;
    virtual int GetSelectedItemType() = 0;
    // Selects the group-tree item, fills the device tree for it and scrolls
    // it into view.
    virtual void SelectGroupItem(HTREEITEM item) = 0;

protected:
    ~IObjectBrowser() = default;
};
