// What the GUI centre needs of the rest of the program: the main window, the
// workspace tree, the property pane, the map windows and the dialogs that
// other subsystems own. The shell and the map windows install a host that
// knows their classes; the default host does what the shared layers allow
// (map views through the map centre, the application's documents) and leaves
// the rest undone.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CWnd;
class CView;
class CXTPDockingPane;
class CDocTemplate;
class LinkGroup;
struct GuiL2LinkItem;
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
    virtual void Refresh(bool flag) = 0;
    virtual void SetLockState(bool locked) = 0;
    // The window the main frame docks, made (again) under parent when it
    // has none, as after the main window it lived in went away.
    virtual CWnd* GetPaneWindow(CWnd* parent) { return nullptr; }
};

class GuiCenterHost {
public:
    virtual ~GuiCenterHost();

    // --- application and session ---
    virtual CWnd* GetMainWnd();
    virtual session::IQVAccessToken* GetAccessToken();
    virtual bool IsWorkspaceOpen();
    // The number of devices of the open workspace (0 without one).
    virtual size_t GetWorkspaceDeviceCount();
    // Whether the workspace has Telnet/SSH logins configured.
    virtual bool HasNetworkLogins();
    // The temporary folder whose maps stay out of the recent-file list; empty when unknown.
    virtual std::string GetTempFolder();
    virtual void ShowGlobalTip(const std::string& text, bool show) {}

    // --- workspace tree and panes ---
    // False when there is no object browser.
    virtual bool RefreshObjectBrowser(bool now) { return false; }
    virtual bool FillMplsClouds() { return false; }
    virtual bool RefreshAttachedDeviceList() { return false; }
    virtual bool IsSearchRunning() { return false; }
    virtual void ShowDeviceProperty(const std::string& host, bool force) {}
    virtual void ShowInterfaceProperty(const std::string& host, const std::string& iface, int a, int b,
                                       int c) {}
    virtual void ShowInterface(const std::string& host, const std::string& iface, bool flag) {}
    virtual IValidateMapPane* CreateValidateMapPane() { return nullptr; }
    virtual void SetDockingPaneTitle(void* pane, const std::string& title) {}
    // The workspace layer's sites, device lists, link groups and boundary
    // interface table follow deleted devices and changed sub types.
    virtual void RemoveDevicesFromGroups(const std::vector<std::string>& devices) {}
    virtual void ChangeDeviceSubType(const std::string& device, int subType) {}

    // --- dialogs of other subsystems; each answers whether the user confirmed ---
    virtual bool RunOutsideDialog(const std::string& dialog, const std::vector<std::string>& arguments);
    // Dialogs that another part of the program lends the centre by name;
    // RunOutsideDialog runs a lent one instead of recording the call.
    using DialogRunner = std::function<bool(const std::vector<std::string>&)>;
    static void LendDialog(const std::string& dialog, DialogRunner runner);

    // --- map windows ---
    // The main window's active frame's active view, as it is.
    virtual CView* GetActiveView();
    // A page view for a view of a map window: a map page is itself, a page
    // container gives its current page; anything else gives null.
    virtual CView* ResolvePageView(CView* view);
    virtual bool IsTopologyView(CView* view);
    virtual std::vector<CView*> GetOpenMapViews();
    virtual canvas::CNetMap* GetMapOfView(CView* view);
    // A new map of the type (1 design, 2 layer 2) with its view, or null.
    virtual CView* CreateNewMap(int mapType);
    virtual void ActivateViewFrame(CView* view);
    // The title the validate-map pane shows for a view, and its map's name.
    virtual std::string GetValidateMapTitle(CView* view);
    virtual std::string GetMapName(CView* view);
    // The page container of a page view: adds a page and returns its view.
    virtual CView* AddPage(CView* pageView, int mapType, const std::string& pageName) { return nullptr; }
    virtual bool IsMasterPage(CView* pageView) { return false; }
    virtual void SetMasterPage(CView* pageView, canvas::CNetMap* map, bool rebuild) {}
    virtual void ShowMasterPage(CView* pageView) {}
    virtual void ShowPageView(CView* pageView) {}
    // The two lookup keys a map page keeps (for ActivateMapViewByKeys).
    virtual bool GetViewKeys(CView* view, std::string& first, std::string& second) { return false; }
    virtual void DropRelations(CView* view, const std::vector<GuiL2LinkItem>& relations, int a, int b) {}
    virtual void DrawLinkGroup(CView* view, LinkGroup* group, bool withTitle, bool flag) {}
    // The devices the auto-build manager has added to the workspace.
    virtual std::set<std::string> GetAutoBuildAddedDevices() { return {}; }
    virtual void SendCommand(CView* view, unsigned command);
    virtual bool DrawIpSlaLink(CView* view, const std::string& source, const std::string& target,
                               const std::string& label1, const std::string& label2) {
        return false;
    }
    virtual void AddUnknownDevice(CView* view, const std::string& name, int x, int y) {}
    virtual bool ShowMapBrowser(const std::string& folder, bool force) { return false; }
    virtual bool IsMapBrowserActive() { return false; }
    virtual void PostMapDataPaneRefresh(CView* view) {}
    virtual std::string GetMapPackagePath(CView* view);
    virtual bool IsMonitorActive(CView* view) { return false; }
    virtual bool UsesDeviceDriver(CView* view) { return false; }
    virtual bool IsOverviewSiteMap(CView* view) { return false; }
    // Selects the device on its page and scrolls it to the middle.
    virtual void BlinkAndCenter(CView* view, canvas::CCompDevice* device);
    // Draws the workspace devices the page lacks (with their links, laid
    // out, as one undo step) and selects all the named ones.
    virtual void SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool isNew);
    virtual void AutoDiagramDeviceLists(CView* view, const std::vector<std::vector<std::string>>& lists);
    virtual void VerifyMap(CView* view);
    virtual void SetMonitorRefreshInterval(CView* view, int seconds) {}
    virtual void HighlightDevices(CView* view, bool on, const std::vector<std::string>& devices, int value);
    // The device-list chooser for large sets; false when the user cancels.
    virtual bool ChooseDeviceLists(std::vector<std::vector<std::string>>& lists) { return false; }
    // Opens a file as a document; the map's current page view, a Visio
    // drawing's view, or null.
    virtual CView* OpenDocumentFile(const std::string& path);
    virtual bool IsVisioView(CView* view) { return false; }
    // Shows a page by name in a map or drawing view; false when there is none.
    virtual bool ShowPageByName(CView* view, const std::string& pageName) { return false; }
    virtual std::vector<std::string> GetRecentFiles(int kind) { return {}; }
    virtual std::vector<std::string> GetVisioRecentFiles() { return {}; }
    // Maps of the design-map documents (for the IP SLA labels).
    virtual std::vector<canvas::CNetMap*> GetDesignMaps();
    virtual void InvalidateMap(canvas::CNetMap* map) {}

    // --- the main frame, for the module mediators ---
    // The main frame: the application's main window, or the frame that is
    // being created before it becomes the main window; null without one.
    virtual CWnd* GetMainFrame() { return GetMainWnd(); }
    virtual bool IsMainFrame(CWnd* wnd) { return false; }
    // Sends a message to the main frame; 0 without one.
    virtual long SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Docking panes of the main frame by id; a missing pane is left alone.
    virtual CXTPDockingPane* FindPane(unsigned paneId) { return nullptr; }
    // Shows (attaching its window on first show) or closes a pane.
    virtual void ShowDockingPane(unsigned paneId, bool show) {}
    virtual void SelectPane(unsigned paneId) {}
    virtual bool IsPaneOpen(unsigned paneId) { return false; }
    virtual void SetPaneTitle(unsigned paneId, const std::string& title) {}
    // The frame's count of running operations with progress, its change by
    // one (with the progress animation) and its stored status text.
    virtual int GetBusyCount() { return 0; }
    virtual void ChangeBusyCount(int delta) {}
    virtual void StoreStatusText(const std::string& text) {}
    // Finds the device in the workspace tree and selects it; the second
    // also opens the device and selects its first child whose text begins
    // with childText. False when the tree or the device is missing.
    virtual bool LocateDevice(const std::string& hostName) { return false; }
    virtual bool LocateDeviceChild(int deviceType, const std::string& hostName,
                                   const std::string& childText) {
        return false;
    }
    // The frame's path dialog, preset with the ends (the source a device
    // name, or an address when fromAddress is set).
    virtual void DiscoverPath(const std::string& source, const std::string& destination,
                              const std::string& mask, bool flag, bool fromAddress) {}
};

} // namespace centres
