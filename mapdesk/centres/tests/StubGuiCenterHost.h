// A host of the GUI centre for tests: every operation answers as a program
// without windows, workspace or maps would. A test derives from it and
// overrides what its case needs.
#pragma once

#include "centres/GuiCenterHost.h"

#include <set>
#include <string>
#include <vector>

namespace centres::testing {

// Gives fixed, neutral answers to the host's operations: null pointers, false, zero, empty strings
// and lists, or no action at all. Only the two mini map operations leave a trace, by appending a
// line to miniMapDrops, the one piece of state here. Nothing clears that list, so it holds the
// calls of the object's whole life in their order. The overrides stay virtual, so a derived test
// host can replace single answers and keep the others; answers that belong together should then be
// replaced together.
class StubGuiCenterHost : public GuiCenterHost {
public:
    CWnd* GetMainWnd() override { return nullptr; }
    // Code that goes on to use the token needs a test host that overrides this.
    session::IQVAccessToken* GetAccessToken() override { return nullptr; }
    bool IsWorkspaceOpen() override { return false; }
    // Belongs with IsWorkspaceOpen: overriding only that one describes an open workspace that
    // holds no devices.
    size_t GetWorkspaceDeviceCount() override { return 0; }
    bool HasNetworkLogins() override { return false; }
    // A path built from this empty text does not point into a temporary folder, so a test that
    // writes files has to override it.
    std::string GetTempFolder() override { return {}; }
    void ShowGlobalTip(const std::string& text, bool show) override {}
    bool RefreshObjectBrowser(bool now) override { return false; }
    bool FillMplsClouds() override { return false; }
    bool RefreshAttachedDeviceList() override { return false; }
    bool IsSearchRunning() override { return false; }
    IValidateMapPane* CreateValidateMapPane() override { return nullptr; }
    void SetDockingPaneTitle(void* pane, const std::string& title) override {}
    void RemoveDevicesFromGroups(const std::vector<std::string>& devices) override {}
    void ChangeDeviceSubType(const std::string& device, int subType) override {}
    // Unlike its neighbours it reports success, so the caller carries on as after a real drop.
    // Name "r1" with subtype 1000 is recorded as "r1 1000", and the message is left as the caller
    // passed it.
    bool DropDeviceOnMiniMap(const std::string& name, int subType, std::string& message) override {
        miniMapDrops.push_back(name + " " + std::to_string(subType));
        return true;
    }
    // Shared by both mini map operations, so a test can check their relative order. Lines for
    // opened maps begin with "open ".
    std::vector<std::string> miniMapDrops;
    // Records the request but opens nothing: the result is null and the map reference is not
    // written, so the caller's pointer keeps the value it had before the call.
    CWnd* OpenMiniMapInChild(const std::string& path, std::string&, canvas::CNetMap*&, CWnd*) override {
        miniMapDrops.push_back("open " + path);
        return nullptr;
    }
    bool ShowWorkspaceNullTip() override { return false; }
    void ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) override {}
    // The callback is not called, so whatever a test expects to happen inside it does not happen
    // with this answer.
    bool AddVendorModel(const std::string&, const std::function<void(CDialog&)>&) override { return false; }
    void ShowDoNotScanList(const std::string& subnet) override {}
    void ShowDesignReaderManager(const std::string& notePath) override {}
    void ShowBestPractice(CWnd* parent, const std::string& filterPath) override {}
    void ShowDevicePropertySheet(const std::string& caption, const std::string& device,
                                 const std::vector<std::string>& addresses) override {}
    // With no active view, code that starts from it ends early unless a test supplies one.
    CView* GetActiveView() override { return nullptr; }
    CView* ResolvePageView(CView* view) override { return nullptr; }
    bool IsTopologyView(CView* view) override { return false; }
    // A loop over the open maps runs zero times.
    std::vector<CView*> GetOpenMapViews() override { return {}; }
    canvas::CNetMap* GetMapOfView(CView* view) override { return nullptr; }
    CView* CreateNewMap(int mapType) override { return nullptr; }
    void ActivateViewFrame(CView* view) override {}
    std::string GetValidateMapTitle(CView* view) override { return {}; }
    std::string GetMapName(CView* view) override { return {}; }
    CView* AddPage(CView* pageView, int mapType, const std::string& pageName) override { return nullptr; }
    bool IsMasterPage(CView* pageView) override { return false; }
    void SetMasterPage(CView* pageView, canvas::CNetMap* map, bool rebuild) override {}
    void ShowMasterPage(CView* pageView) override {}
    void ShowPageView(CView* pageView) override {}
    // Both keys keep what the caller put in them, so only the false result says that there are
    // none.
    bool GetViewKeys(CView* view, std::string& first, std::string& second) override { return false; }
    void DropRelations(CView* view, const std::vector<ConnectRelation>& relations, int a, int b) override {}
    void DrawLinkGroup(CView* view, LinkGroup* group, bool withTitle, bool flag) override {}
    // The set is not cleared, so devices already in it remain after the false answer.
    bool GetAutoBuildAddedDevices(std::set<std::string>& devices) override { return false; }
    void SendCommand(CView* view, unsigned command) override {}
    bool DrawIpSlaLink(CView* view, const std::string& source, const std::string& target,
                       const std::string& label1, const std::string& label2) override {
        return false;
    }
    void AddUnknownDevice(CView* view, const std::string& name, int x, int y) override {}
    bool ShowMapBrowser(const std::string& folder, bool force) override { return false; }
    bool IsMapBrowserActive() override { return false; }
    void PostMapDataPaneRefresh(CView* view) override {}
    std::string GetMapPackagePath(CView* view) override { return {}; }
    bool IsMonitorActive(CView* view) override { return false; }
    bool UsesDeviceDriver(CView* view) override { return false; }
    bool IsOverviewSiteMap(CView* view) override { return false; }
    void BlinkAndCenter(CView* view, canvas::CCompDevice* device) override {}
    void SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool isNew) override {}
    void AutoDiagramDeviceLists(CView* view, const std::vector<std::vector<std::string>>& lists) override {}
    void VerifyMap(CView* view) override {}
    void SetMonitorRefreshInterval(CView* view, int seconds) override {}
    void HighlightDevices(CView* view, bool on, const std::vector<std::string>& devices, int value) override {
    }
    // Answers as a cancelled choice would, with the caller's lists untouched.
    bool ChooseDeviceLists(std::vector<std::vector<std::string>>& lists) override { return false; }
    CView* OpenDocumentFile(const std::string& path) override { return nullptr; }
    bool IsVisioView(CView* view) override { return false; }
    bool ShowPageByName(CView* view, const std::string& pageName) override { return false; }
    std::vector<std::string> GetRecentFiles(int kind) override { return {}; }
    std::vector<std::string> GetVisioRecentFiles() override { return {}; }
    std::vector<canvas::CNetMap*> GetDesignMaps() override { return {}; }
    void InvalidateMap(canvas::CNetMap* map) override {}
    CWnd* GetMainFrame() override { return nullptr; }
    // False for every window, even for the null that GetMainFrame returns.
    bool IsMainFrame(CWnd* wnd) override { return false; }
    // The message is dropped, and the 0 cannot be told apart from a handler that answered 0.
    long SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override { return 0; }
    CXTPDockingPane* FindPane(unsigned paneId) override { return nullptr; }
    void ShowDockingPane(unsigned paneId, bool show) override {}
    void SelectPane(unsigned paneId) override {}
    // Keeps no record of ShowDockingPane: after showing a pane this still says false.
    bool IsPaneOpen(unsigned paneId) override { return false; }
    void SetPaneTitle(unsigned paneId, const std::string& title) override {}
    // Does not follow ChangeBusyCount; after a change of +1 it is still 0. A test that checks
    // balanced counts must override both.
    int GetBusyCount() override { return 0; }
    void ChangeBusyCount(int delta) override {}
    void StoreStatusText(const std::string& text) override {}
    // Reports the device as not found, as LocateDeviceChild does for children, so callers take
    // their fallback route.
    bool LocateDevice(const std::string& hostName) override { return false; }
    bool LocateDeviceChild(int deviceType, const std::string& hostName,
                           const std::string& childText) override {
        return false;
    }
    void DiscoverPath(const std::string& source, const std::string& destination, const std::string& mask,
                      bool flag, bool fromAddress) override {}
};

} // namespace centres::testing
