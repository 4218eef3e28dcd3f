// What the GUI centre needs of the rest of the program: the main window, the
// workspace tree, the map windows, the docking panes and the dialogs that
// other subsystems own. The centre sits below the shell and the map windows,
// so it reaches them only through this interface; the shell installs the one
// implementation during start-up (FrameGuiCenterHost). Every operation is
// answered by that implementation; a test supplies its own.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CDialog;
class CWnd;
class CView;
class CXTPDockingPane;
class LinkGroup;
struct ConnectRelation;
namespace canvas {
class CNetMap;
class CCompDevice;
} // namespace canvas
namespace session {
class IQVAccessToken;
}

namespace centres {

// The dialog shown in the validate-map pane (its subsystem supplies it).
class IValidateMapPane {
public:
    virtual ~IValidateMapPane() = default;
    virtual void SetView(CView* view) = 0;
    // The view the pane shows, or null.
    virtual CView* GetShownView() const = 0;
    virtual void Refresh(bool flag) = 0;
    virtual void SetLockState(bool locked) = 0;
    // The window the main frame docks, made (again) under parent when it
    // has none, as after the main window it lived in went away.
    virtual CWnd* GetPaneWindow(CWnd* parent) = 0;
};

class GuiCenterHost {
public:
    virtual ~GuiCenterHost();

    // --- application and session ---
    virtual CWnd* GetMainWnd() = 0;
    virtual session::IQVAccessToken* GetAccessToken() = 0;
    virtual bool IsWorkspaceOpen() = 0;
    // The number of devices of the open workspace (0 without one).
    virtual size_t GetWorkspaceDeviceCount() = 0;
    // Whether the workspace has Telnet/SSH logins configured.
    virtual bool HasNetworkLogins() = 0;
    // The temporary folder whose maps stay out of the recent-file list; empty when unknown.
    virtual std::string GetTempFolder() = 0;
    virtual void ShowGlobalTip(const std::string& text, bool show) = 0;

    // --- workspace tree and panes ---
    // False when there is no workspace tree.
    virtual bool RefreshObjectBrowser(bool now) = 0;
    // The tree's selected site shown in the property bar; false when there
    // is no workspace tree.
    virtual bool ShowObjectBrowserSiteProperties() { return false; }
    virtual bool FillMplsClouds() = 0;
    virtual bool RefreshAttachedDeviceList() = 0;
    virtual bool IsSearchRunning() = 0;
    // The dialog of the validate-map pane, made on first use (owned by the caller).
    virtual IValidateMapPane* CreateValidateMapPane() = 0;
    virtual void SetDockingPaneTitle(void* pane, const std::string& title) = 0;
    // The workspace's device lists, link groups and sites follow deleted
    // devices and changed sub types.
    virtual void RemoveDevicesFromGroups(const std::vector<std::string>& devices) = 0;
    virtual void ChangeDeviceSubType(const std::string& device, int subType) = 0;

    // --- mini-maps ---
    // A new floating mini-map, shown, with the device of that name and sub
    // type (1021: an unknown device) at a random spot; false, with the
    // mini-map manager's refusal in message, when no window could be made.
    virtual bool DropDeviceOnMiniMap(const std::string& name, int subType, std::string& message) = 0;
    // A mini-map inside parent showing the map file; null (the refusal in
    // message at the limit) when it could not be made.
    virtual CWnd* OpenMiniMapInChild(const std::string& path, std::string& message, canvas::CNetMap*& map,
                                     CWnd* parent) = 0;

    // --- dialogs of other subsystems ---
    // "Please open or create a workspace first."; true when the user confirmed.
    virtual bool ShowWorkspaceNullTip() = 0;
    virtual void ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) = 0;
    // The "Add Vendor and Model" dialog in add mode for the object id; when
    // the user confirms, `confirmed` sees the dialog before it goes. True
    // when the user confirmed.
    virtual bool AddVendorModel(const std::string& objectId,
                                const std::function<void(CDialog&)>& confirmed) = 0;
    // The do-not-scan list, with the subnet preselected when one is given.
    virtual void ShowDoNotScanList(const std::string& subnet) = 0;
    virtual void ShowDesignReaderManager(const std::string& notePath) = 0;
    virtual void ShowBestPractice(CWnd* parent, const std::string& filterPath) = 0;
    // The generic-device property sheet: modifies the device, or adds
    // unclassified devices at the addresses when there are some.
    virtual void ShowDevicePropertySheet(const std::string& caption, const std::string& device,
                                         const std::vector<std::string>& addresses) = 0;

    // --- map windows ---
    // The main window's active frame's active view, as it is.
    virtual CView* GetActiveView() = 0;
    // A page view for a view of a map window: a map page is itself, a page
    // container gives its current page; anything else gives null.
    virtual CView* ResolvePageView(CView* view) = 0;
    virtual bool IsTopologyView(CView* view) = 0;
    virtual std::vector<CView*> GetOpenMapViews() = 0;
    virtual canvas::CNetMap* GetMapOfView(CView* view) = 0;
    // A new map of the type (1 design, 2 layer 2) with its view, or null.
    virtual CView* CreateNewMap(int mapType) = 0;
    virtual void ActivateViewFrame(CView* view) = 0;
    // The title the validate-map pane shows for a view, and its map's name.
    virtual std::string GetValidateMapTitle(CView* view) = 0;
    virtual std::string GetMapName(CView* view) = 0;
    // The page container of a page view: adds a page and returns its view.
    virtual CView* AddPage(CView* pageView, int mapType, const std::string& pageName) = 0;
    virtual bool IsMasterPage(CView* pageView) = 0;
    virtual void SetMasterPage(CView* pageView, canvas::CNetMap* map, bool rebuild) = 0;
    virtual void ShowMasterPage(CView* pageView) = 0;
    virtual void ShowPageView(CView* pageView) = 0;
    // The two lookup keys a map page keeps (for ActivateMapViewByKeys).
    virtual bool GetViewKeys(CView* view, std::string& first, std::string& second) = 0;
    // Drops layer-2 relations onto the page as devices and links.
    virtual void DropRelations(CView* view, const std::vector<ConnectRelation>& relations, int a, int b) = 0;
    // Draws a link group onto a new map (with its title box when asked) and
    // then saves it or lays it out, as mapping a link group goes.
    virtual void DrawLinkGroup(CView* view, LinkGroup* group, bool withTitle, bool flag) = 0;
    // The devices the auto-build manager has added to the workspace; false
    // when there is no auto-build manager to ask.
    virtual bool GetAutoBuildAddedDevices(std::set<std::string>& devices) = 0;
    virtual void SendCommand(CView* view, unsigned command) = 0;
    virtual bool DrawIpSlaLink(CView* view, const std::string& source, const std::string& target,
                               const std::string& label1, const std::string& label2) = 0;
    virtual void AddUnknownDevice(CView* view, const std::string& name, int x, int y) = 0;
    virtual bool ShowMapBrowser(const std::string& folder, bool force) = 0;
    virtual bool IsMapBrowserActive() = 0;
    virtual void PostMapDataPaneRefresh(CView* view) = 0;
    virtual std::string GetMapPackagePath(CView* view) = 0;
    virtual bool IsMonitorActive(CView* view) = 0;
    virtual bool UsesDeviceDriver(CView* view) = 0;
    virtual bool IsOverviewSiteMap(CView* view) = 0;
    // Selects the device on its page and scrolls it to the middle.
    virtual void BlinkAndCenter(CView* view, canvas::CCompDevice* device) = 0;
    // Draws the workspace devices the page lacks (with their links, laid
    // out, as one undo step) and selects all the named ones.
    virtual void SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool isNew) = 0;
    virtual void AutoDiagramDeviceLists(CView* view, const std::vector<std::vector<std::string>>& lists) = 0;
    virtual void VerifyMap(CView* view) = 0;
    virtual void SetMonitorRefreshInterval(CView* view, int seconds) = 0;
    virtual void HighlightDevices(CView* view, bool on, const std::vector<std::string>& devices,
                                  int value) = 0;
    // The device-list chooser for large sets; false when the user cancels.
    virtual bool ChooseDeviceLists(std::vector<std::vector<std::string>>& lists) = 0;
    // Opens a file as a document; the map's current page view, a drawing's
    // view, or null.
    virtual CView* OpenDocumentFile(const std::string& path) = 0;
    virtual bool IsVisioView(CView* view) = 0;
    // Shows a page by name in a map or drawing view; false when there is none.
    virtual bool ShowPageByName(CView* view, const std::string& pageName) = 0;
    virtual std::vector<std::string> GetRecentFiles(int kind) = 0;
    virtual std::vector<std::string> GetVisioRecentFiles() = 0;
    // Maps of the design-map documents (for the IP SLA labels).
    virtual std::vector<canvas::CNetMap*> GetDesignMaps() = 0;
    virtual void InvalidateMap(canvas::CNetMap* map) = 0;

    // --- the main frame, for the module mediators ---
    // The main frame: the application's main window, or the frame that is
    // being created before it becomes the main window; null without one.
    virtual CWnd* GetMainFrame() = 0;
    virtual bool IsMainFrame(CWnd* wnd) = 0;
    // Sends a message to the main frame; 0 without one.
    virtual long SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // Docking panes of the main frame by id; a missing pane is left alone.
    virtual CXTPDockingPane* FindPane(unsigned paneId) = 0;
    // Shows (attaching its window on first show) or closes a pane.
    virtual void ShowDockingPane(unsigned paneId, bool show) = 0;
    virtual void SelectPane(unsigned paneId) = 0;
    virtual bool IsPaneOpen(unsigned paneId) = 0;
    virtual void SetPaneTitle(unsigned paneId, const std::string& title) = 0;
    // The frame's count of running operations with progress, its change by
    // one (with the progress animation) and its stored status text.
    virtual int GetBusyCount() = 0;
    virtual void ChangeBusyCount(int delta) = 0;
    virtual void StoreStatusText(const std::string& text) = 0;
    // Finds the device in the workspace tree and selects it; the second
    // also opens the device and selects its first child whose text begins
    // with childText. False when the tree or the device is missing.
    virtual bool LocateDevice(const std::string& hostName) = 0;
    virtual bool LocateDeviceChild(int deviceType, const std::string& hostName,
                                   const std::string& childText) = 0;
    // The frame's path dialog, preset with the ends (the source a device
    // name, or an address when fromAddress is set).
    virtual void DiscoverPath(const std::string& source, const std::string& destination,
                              const std::string& mask, bool flag, bool fromAddress) = 0;
};

} // namespace centres
