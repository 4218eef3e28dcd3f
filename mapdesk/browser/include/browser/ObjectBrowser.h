// The object browser: the model behind the Workspace pane. It fills the
// pane's group tree (sites, device groups, link groups) and device tree (the
// devices of the chosen group in type folders, with their interfaces and
// other children loaded when first opened), keeps both in step with the
// workspace, and carries out the commands of their menus. It owns no window.
#pragma once

#include "browser/IObjectBrowser.h"
#include "browser/TreeRules.h"

#include "corelib/QVGuid2.h"
#include "mfc/CCmdTarget.h"
#include "mfc/CTreeCtrl.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CNetworkBase;
class CXTPTreeCtrl;
class GlobalDevstock;
class Site;
class TopoDevice;

namespace browser {
class BrowserGroups;      // the workspace's sites and groups as the trees show them
class DeviceTreeMenus;    // right clicks in the device tree
class GroupTreeMenus;     // right clicks in the group tree
class DeviceTreeCommands; // commands of the device tree's menus
class GroupTreeCommands;  // commands of the group tree's menus
class BrowserImages;      // the two trees' image lists
} // namespace browser

// Own-icon offsets: an item's image minus GetOwnImageBase tells its kind.
enum OwnIcon : int {
    kOwnLanCloud = 5,
    kOwnWanCloud = 6,
    kOwnEndSystemItem = 7,
    kOwnSwitchPort = 9,
    kOwnVendorModelTable = 10,
    kOwnDeviceSpecTable = 12,
    kOwnGroupLike = 18,
    kOwnInterface = 20,
    kOwnAclFolder = 21,
    kOwnAcl = 22,
    kOwnRouteFolder = 23,
    kOwnRoute = 24,
    kOwnGroup = 28,
    kOwnDoNotScan = 31,
    kOwnInterfaceNoDupCheck = 34,
    kOwnSelected = 35,
    kOwnSite = 36,
    kOwnUnassigned = 37,
    kOwnDmvpn = 38,
    kOwnTemplateLinkGroup = 39,
    kOwnIconCount = 40,
};

class ObjectBrowser : public CCmdTarget, public IObjectBrowser {
    DECLARE_DYNAMIC(ObjectBrowser)
public:
    ObjectBrowser();
    ~ObjectBrowser() override;

    // IObjectBrowser.
    void Attach(CWnd* owner, CTreeCtrl* groupTree, CTreeCtrl* deviceTree) override;
    bool IsInDeviceTree(HTREEITEM item) override;
    void Refresh() override;
    void OnGroupTreeClick(NMHDR* notify, LRESULT* result) override;
    void OnGroupTreeDblClick(NMHDR* notify, LRESULT* result) override;
    void OnGroupTreeContextMenu(NMHDR* notify, LRESULT* result) override;
    void OnGroupTreeBeginDrag(NMHDR* notify, LRESULT* result) override;
    void OnDeviceTreeDblClick(NMHDR* notify, LRESULT* result) override;
    void OnDeviceTreeSelChanged(NMHDR* notify, LRESULT* result) override;
    void OnDeviceTreeContextMenu(NMHDR* notify, LRESULT* result) override;
    void OnDeviceTreeBeginDrag(NMHDR* notify, LRESULT* result) override;
    BOOL RouteCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void OnDeviceTreeItemExpanding(NMHDR* notify, LRESULT* result) override;
    int GetDeviceImageBase() override { return m_deviceImageBase; }
    int GetOwnImageBase() override { return m_ownImageBase; }
    void PlacePathEndpoints(const std::string& source, const std::string& destination, int side) override;
    void ShowSearchTreeHint(bool shown) override;
    void SetExpandLocked(bool locked) override { m_expandLocked = locked; }
    bool IsExpandLocked() override { return m_expandLocked; }
    LRESULT OnPathEndpointCommand(UINT id) override;
    void GetDeviceListCaption(CString& caption) override;
    void AddDeviceToSelectedGroup(const std::string& hostName, int type, DWORD_PTR data) override;
    bool RemoveDeviceItem(const std::string& hostName) override;
    bool RemoveDeviceItemFromFolder(const std::string& hostName, int type) override;
    void UpdateDeviceGroupItem(const DeviceList& group) override;
    void AddDeviceGroupItem(const DeviceList& group) override;
    void RemoveDeviceGroupItem(const DeviceList& group) override;
    void UpdateLinkGroupItem(const LinkGroup& group) override;
    void AddLinkGroupItem(const LinkGroup& group) override;
    bool RemoveLinkGroupItem(const LinkGroup& group) override;
    int GetItemType(HTREEITEM item) override;
    int GetSelectedItemType() override;
    void SelectGroupItem(HTREEITEM item) override;

    // What other parts of the program ask directly.
    // Selects the device in the device tree (switching the group tree to
    // its site when allowed and needed); null when it is not found.
    HTREEITEM LocateDevice(const std::string& hostName, bool siteSwitch = true);
    // Selects the device under the folder of that type and then its first
    // child whose text begins with prefix; null when there is none.
    HTREEITEM LocateDeviceChild(int folderType, const std::string& hostName, const std::string& prefix);
    // The text of the selected device (or type folder); empty otherwise.
    std::string GetSelectedDeviceName() const;
    void FillMplsClouds();
    void AddDeviceItem(const std::string& hostName);
    void UpdateDeviceItem(const std::string& oldName, const TopoDevice& device);
    void AddDeviceOfType(int type);
    int ShowSiteProperties(HTREEITEM item = nullptr);
    void RefreshAttachedView();
    bool ReloadDeviceSymbols();
    void MonitorDevice(const std::string& hostName, int type);
    void ResetNetworkBaseGuid() { m_networkGuid = QVGuid2(); }
    void SetNetworkBaseGuid(QVGuid2 guid) { m_networkGuid = guid; }
    QVGuid2 GetNetworkBaseGuid() const { return m_networkGuid; }

    // What the browser's menus and commands work on.
    CWnd* Owner() const { return m_owner; }
    CTreeCtrl* GroupTree() const { return m_groupTree; }
    CXTPTreeCtrl* DeviceTree() const { return m_deviceTree; }
    struct Anchors {
        HTREEITEM sitesRoot = nullptr, deviceGroupRoot = nullptr, linkGroupRoot = nullptr;
        HTREEITEM deviceLocal = nullptr, deviceShared = nullptr, deviceSystem = nullptr;
        HTREEITEM linkLocal = nullptr, linkShared = nullptr;
    };
    const Anchors& GroupAnchors() const { return m_anchors; }
    bool IsTypeFolder(HTREEITEM item) const;
    // The workspace's sites and groups that the group tree's items stand
    // for (item data points into it).
    browser::BrowserGroups& Groups() const { return *m_groups; }
    // The object of a group-tree item; null when it is none of that kind.
    Site* SiteOfItem(HTREEITEM item) const;
    DeviceList* DeviceGroupOfItem(HTREEITEM item) const;
    LinkGroup* LinkGroupOfItem(HTREEITEM item) const;
    // The device tree's item under the cursor (or the group tree's).
    HTREEITEM HitTestCursor(CTreeCtrl& tree) const;
    // A device item (or type folder) is one whose image is below the own icons.
    bool IsSymbolImage(int image) const { return image < m_ownImageBase; }
    int OwnOffset(int image) const { return image - m_ownImageBase; }
    // Fills the device tree for a group-tree item.
    void OnSelectGroupItem(HTREEITEM item);
    void FillDeviceTree(const std::set<std::string>& hostNames);
    void FillAllDevices();
    void ClearDeviceFolders();
    void ClearGroupFolders();
    // The device's children (interfaces, ports, ACLs, routing protocols).
    void LoadDeviceChildren(HTREEITEM device);
    void SaveGroupTreeSelection();
    // False when nothing was saved.
    bool RestoreGroupTreeSelection();
    void RefreshSiteCounts(HTREEITEM item, bool recursive);
    void RebuildSiteSubtree(const Site* site);
    void UpdateGroupCounts(HTREEITEM item);
    // Makes the item the selected one; from the device tree also shows it
    // as a double click does.
    void SelectAndActivateDeviceItem(HTREEITEM item, NMHDR* notify, LRESULT* result);
    void SetDeviceListCaption(const std::string& caption);
    const std::set<std::string>& FailedDevices() const { return m_failed; }
    void SetFailedDevices(std::set<std::string> failed);
    // The device tree's folder of that type code (a main type, or a sub type
    // shown on its own); null when there is none.
    HTREEITEM FindTypeFolder(int type) const;
    // The folder a device of that sub type is filed under ("Show SubType"
    // decides between its sub type's folder and its main type's).
    HTREEITEM FolderForType(int subType) const;
    // The device's item in the folder of that type code; null when none.
    HTREEITEM FindDeviceItemInFolder(const std::string& hostName, int folderType) const;
    // The device's item in whichever folder holds it; null when none.
    HTREEITEM FindDeviceItem(const std::string& hostName) const;
    // The registered sub type a device item's (or folder's) symbol shows; 0
    // for an item that shows no device symbol.
    int DeviceTypeOfImage(int image) const;
    // The image of a device of that sub type.
    int DeviceImage(int subType) const;
    HTREEITEM WanFolder() const { return m_wanFolder; }
    HTREEITEM DmvpnFolder() const { return m_dmvpnFolder; }
    HTREEITEM MplsFolder() const { return m_mplsFolder; }
    // The open workspace's network, when it is the one the browser follows.
    CNetworkBase* GetNetworkBase() const;
    // The tree the path commands act on: the device tree (the pane's search
    // tree, which the expand lock stands for, is not handed to the browser).
    CTreeCtrl* GetActiveTree() const;
    // The site's item: the sites root or any site below it; null when none.
    HTREEITEM FindSiteItem(const Site* site) const;
    // Puts a device the workspace gained under its type folder, in its sorted
    // place; the existing item when the folder has it already.
    HTREEITEM InsertDeviceItem(const std::string& hostName, int subType, DWORD_PTR data);
    // The pane learns the caption of the device list and the own-icon base
    // through these; tests watch them.
    using CaptionSink = std::function<void(const std::string&)>;
    void SetCaptionSink(CaptionSink sink) { m_captionSink = std::move(sink); }
    using OwnBaseSink = std::function<void(int)>;
    void SetOwnBaseSink(OwnBaseSink sink) { m_ownBaseSink = std::move(sink); }
    // Starts a drag of the drag-item text; tests catch the text instead.
    using DragStarter = std::function<void(CTreeCtrl& tree, const std::string& text)>;
    void SetDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

    static constexpr UINT kMsgPaneRefresh = 0x701;
    static constexpr UINT kMsgPaneAttachedView = 0x702;
    static constexpr UINT kMsgPaneDeviceGroup =
        0x703; // wParam the group's GUID, lParam 0 add, 1 remove, 2 update
    static constexpr UINT kMsgPaneLinkGroup = 0x704; // the same for a link group

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    // Group tree.
    bool FillSiteTree();
    void FillSiteChildren(HTREEITEM item);
    void UpdateUnassignedItem(HTREEITEM item);
    int FixItemCount(CTreeCtrl& tree, HTREEITEM item);
    void RefreshSitePropertyBar(HTREEITEM item = nullptr);
    void OnSiteDevicesChanged(const Site* site);
    bool FillDeviceGroups();
    bool FillLinkGroups();
    HTREEITEM InsertGroupFolder(HTREEITEM parent, const char* name);
    HTREEITEM InsertGroupItem(HTREEITEM folder, const std::string& name, int image, const void* object);
    bool RemoveGroupFromFolder(HTREEITEM folder, const void* object, bool saveSelection);
    HTREEITEM GroupFolderOfLinkGroup(const LinkGroup& group) const;
    void ClearSiteTree();
    browser::GroupAnchor AnchorOf(HTREEITEM item) const;
    int ItemTypeOf(HTREEITEM item) const;
    // Device tree.
    void CreateTypeFolders();
    HTREEITEM AppendTypeFolder(const std::string& text, int image, int type);
    void UpdateFolderCounts();
    void ReorderTypeFolders();
    void HighlightFailedDevices(COLORREF colour, bool withChildren);
    void LoadDeviceInterfaces(HTREEITEM device);
    void LoadDeviceSwitchPorts(HTREEITEM device);
    void LoadDeviceConfigChildren(HTREEITEM device);
    bool NeedsChildren(HTREEITEM device) const;
    void ActivateDeviceItem(HTREEITEM item, LRESULT* result);
    HTREEITEM InsertDeviceUnder(HTREEITEM folder, const std::string& hostName, int subType, DWORD_PTR data,
                                HTREEITEM after);
    void MoveRetypedDevice(const std::string& hostName);
    void StartDrag(CTreeCtrl& tree, const std::string& text);
    friend class ObjectBrowserManager;

    CWnd* m_owner = nullptr;
    CTreeCtrl* m_groupTree = nullptr;
    CXTPTreeCtrl* m_deviceTree = nullptr;
    Anchors m_anchors;
    std::vector<HTREEITEM> m_typeFolders;
    std::vector<HTREEITEM> m_groupFolders;
    HTREEITEM m_wanFolder = nullptr, m_dmvpnFolder = nullptr, m_mplsFolder = nullptr;
    std::unique_ptr<browser::BrowserImages> m_images;
    int m_deviceImageBase = 0, m_ownImageBase = 0;
    std::string m_pathSource, m_pathDestination, m_prevPathSource, m_prevPathDestination;
    std::string m_caption;
    bool m_expandLocked = false;
    bool m_allDevicesLoaded = false;
    QVGuid2 m_networkGuid;
    std::set<std::string> m_failed;
    std::unique_ptr<browser::BrowserGroups> m_groups;
    std::unique_ptr<browser::DeviceTreeMenus> m_deviceMenus;
    std::unique_ptr<browser::GroupTreeMenus> m_groupMenus;
    std::unique_ptr<browser::DeviceTreeCommands> m_deviceCommands;
    std::unique_ptr<browser::GroupTreeCommands> m_groupCommands;
    CaptionSink m_captionSink;
    OwnBaseSink m_ownBaseSink;
    DragStarter m_dragStarter;
};
