// The GUI centre's host in the running program, installed during start-up:
// what the centre and the module mediators need of the application, the
// workspace, the main frame and its panes, the map windows and the dialogs
// of other subsystems. Split by concern: FrameGuiCenterHost.cpp (frame and
// panes), FrameGuiCenterHostWorkspace.cpp (workspace, session and dialogs),
// FrameGuiCenterHostMaps.cpp (map windows and pages) and
// FrameGuiCenterHostDrawing.cpp (drawing onto a page).
#pragma once

#include "centres/GuiCenterHost.h"

class CMainFrame;

class FrameGuiCenterHost : public centres::GuiCenterHost {
public:
    // --- application, session and workspace ---
    CWnd* GetMainWnd() override;
    session::IQVAccessToken* GetAccessToken() override;
    bool IsWorkspaceOpen() override;
    size_t GetWorkspaceDeviceCount() override;
    bool HasNetworkLogins() override;
    // The program's own temporary folder, where new maps live until saved.
    std::string GetTempFolder() override;
    void ShowGlobalTip(const std::string& text, bool show) override;
    std::vector<std::string> GetRecentFiles(int kind) override;
    std::vector<std::string> GetVisioRecentFiles() override;

    // --- workspace tree and panes ---
    bool RefreshObjectBrowser(bool now) override;
    bool ShowObjectBrowserSiteProperties() override;
    bool FillMplsClouds() override;
    bool RefreshAttachedDeviceList() override;
    bool IsSearchRunning() override;
    centres::IValidateMapPane* CreateValidateMapPane() override;
    void SetDockingPaneTitle(void* pane, const std::string& title) override;
    void RemoveDevicesFromGroups(const std::vector<std::string>& devices) override;
    void ChangeDeviceSubType(const std::string& device, int subType) override;
    bool DropDeviceOnMiniMap(const std::string& name, int subType, std::string& message) override;
    CWnd* OpenMiniMapInChild(const std::string& path, std::string& message, canvas::CNetMap*& map,
                             CWnd* parent) override;

    // --- dialogs of other subsystems ---
    bool ShowWorkspaceNullTip() override;
    void ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) override;
    bool AddVendorModel(const std::string& objectId, const std::function<void(CDialog&)>& confirmed) override;
    void ShowDoNotScanList(const std::string& subnet) override;
    void ShowDesignReaderManager(const std::string& notePath) override;
    void ShowBestPractice(CWnd* parent, const std::string& filterPath) override;
    void ShowDevicePropertySheet(const std::string& caption, const std::string& device,
                                 const std::vector<std::string>& addresses) override;

    // --- map windows and pages ---
    CView* GetActiveView() override;
    CView* ResolvePageView(CView* view) override;
    bool IsTopologyView(CView* view) override;
    std::vector<CView*> GetOpenMapViews() override;
    canvas::CNetMap* GetMapOfView(CView* view) override;
    CView* CreateNewMap(int mapType) override;
    void ActivateViewFrame(CView* view) override;
    std::string GetValidateMapTitle(CView* view) override;
    std::string GetMapName(CView* view) override;
    CView* AddPage(CView* pageView, int mapType, const std::string& pageName) override;
    bool IsMasterPage(CView* pageView) override;
    void SetMasterPage(CView* pageView, canvas::CNetMap* map, bool rebuild) override;
    void ShowMasterPage(CView* pageView) override;
    void ShowPageView(CView* pageView) override;
    bool GetViewKeys(CView* view, std::string& first, std::string& second) override;
    void SendCommand(CView* view, unsigned command) override;
    bool ShowMapBrowser(const std::string& folder, bool force) override;
    bool IsMapBrowserActive() override;
    void PostMapDataPaneRefresh(CView* view) override;
    std::string GetMapPackagePath(CView* view) override;
    bool IsMonitorActive(CView* view) override;
    bool UsesDeviceDriver(CView* view) override;
    bool IsOverviewSiteMap(CView* view) override;
    void SetMonitorRefreshInterval(CView* view, int seconds) override;
    CView* OpenDocumentFile(const std::string& path) override;
    bool IsVisioView(CView* view) override;
    bool ShowPageByName(CView* view, const std::string& pageName) override;
    std::vector<canvas::CNetMap*> GetDesignMaps() override;
    void InvalidateMap(canvas::CNetMap* map) override;

    // --- drawing onto a page ---
    void DropRelations(CView* view, const std::vector<ConnectRelation>& relations, int a, int b) override;
    void DrawLinkGroup(CView* view, LinkGroup* group, bool withTitle, bool flag) override;
    bool GetAutoBuildAddedDevices(std::set<std::string>& devices) override;
    bool DrawIpSlaLink(CView* view, const std::string& source, const std::string& target,
                       const std::string& label1, const std::string& label2) override;
    void AddUnknownDevice(CView* view, const std::string& name, int x, int y) override;
    void BlinkAndCenter(CView* view, canvas::CCompDevice* device) override;
    void SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool isNew) override;
    void AutoDiagramDeviceLists(CView* view, const std::vector<std::vector<std::string>>& lists) override;
    void VerifyMap(CView* view) override;
    void HighlightDevices(CView* view, bool on, const std::vector<std::string>& devices, int value) override;
    bool ChooseDeviceLists(std::vector<std::vector<std::string>>& lists) override;

    // --- the main frame ---
    CWnd* GetMainFrame() override;
    bool IsMainFrame(CWnd* wnd) override;
    long SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    CXTPDockingPane* FindPane(unsigned paneId) override;
    void ShowDockingPane(unsigned paneId, bool show) override;
    void SelectPane(unsigned paneId) override;
    bool IsPaneOpen(unsigned paneId) override;
    void SetPaneTitle(unsigned paneId, const std::string& title) override;
    int GetBusyCount() override;
    void ChangeBusyCount(int delta) override;
    void StoreStatusText(const std::string& text) override;
    bool LocateDevice(const std::string& hostName) override;
    bool LocateDeviceChild(int deviceType, const std::string& hostName,
                           const std::string& childText) override;
    void DiscoverPath(const std::string& source, const std::string& destination, const std::string& mask,
                      bool flag, bool fromAddress) override;

    // Installs the host with the GUI centre (start-up does this before the
    // main frame is made; until then the host finds no frame).
    static void Install();
    // The frame that is being created: the host's main frame until the
    // application takes it as its main window (kept by handle).
    static void SetFrameBeingCreated(CMainFrame* frame);
    // The Workspace pane's id.
    static constexpr unsigned kWorkspacePaneId = 165;
    static constexpr const char* kMapBrowser = "The map browser";
};
