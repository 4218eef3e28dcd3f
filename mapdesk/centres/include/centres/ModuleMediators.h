// The GUI side of the outside modules' callback interfaces: one object per
// module, made on first request by the process-wide registry and deleted when
// the process ends. The main frame hands each one to its module while it is
// created. They reach the main frame, its panes and the map views through the
// GUI centre's host.
#pragma once

#include "canvas/CanvasCenter.h"
#include "chartroom/ChartroomCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "win32/Win32Types.h"

#include <memory>
#include <string>

class CWnd;

namespace centres {

class GuiCenterHost;

// The host through which the mediators reach the program's windows (the GUI
// centre's, which the main frame installs).
GuiCenterHost& MediatorHost();

// The route-table module's callback.
class CRTCallBackEx : public IRTCallBack {
public:
    // Pane ids of the module's pane types 0 to 8; 0 for any other type.
    static unsigned PaneIdOfType(int paneType);
    static constexpr const char* kReady = "Ready";
    // The frame's message that shows the stored status text and the progress.
    static constexpr UINT kMsgStatusProgress = 0x431;

    void Ignore(int, int, int, int) override {}
    void DiscoverPath(const std::string& source, const std::string& destination, const std::string& mask,
                      bool flag) override;
    void ShowPane(int paneType, const std::string& title) override;
    CXTPDockingPane* GetPane(int paneType) override;
    long BeginBusy(const std::string& text) override;
    long EndBusy() override;
    void ShowFileContent(const std::string& path) override;
    int PingAddress(const std::string& address, int deviceType) override;
    void Ignore2(int) override {}
    void CheckUnknownDevices(const std::string& text) override;
    void BusyCounter(int kind, int& count) override;
    int LocateDevice(const std::string& hostName, int ignored) override;
};

// The command-line window module's callback.
class CCliCallFunctionEx : public ICliCallFunction {
public:
    // The frame's command that shows the Workspace pane.
    static constexpr UINT kCmdShowWorkspacePane = 33888;
    static constexpr const char* kMiniMapPaths = "Showing a command-line path on a mini-map";

    int LocateDeviceChild(int deviceType, const std::string& hostName, const std::string& childText) override;
    void DiscoverPathFromIp(const std::string& source, const std::string& destination,
                            const std::string& mask) override;
    bool DropDeviceOnMiniMap(const std::string& deviceText, std::string& messageText) override;
    bool ShowPathOnMiniMap(int value, void* pathObject, CWnd* parent) override;
    int LocateDevice(int ignored, const std::string& hostName) override;
    void RunLiveAccess(const std::string& deviceName, const std::string& firstText, int deviceType, bool flag,
                       const std::string& secondText) override;
};

// The search module's mediator.
class CSearchAndGuiMediator : public SearchModuleMediator {
public:
    void ShowPane(unsigned paneId) override;
    void OpenResult(int itemType, int ignored, const std::string& itemText) override;
    int GetFirstValue() override { return 3; }
    int GetSecondValue() override { return 5; }
    int GetItemImage(const std::string& itemText, int itemType) override;
    void SetPaneTitle(unsigned paneId, const std::string& title) override;
};

// The path module's mediator.
class CPathpanelAndGuiMediator : public PathpanelModuleMediator {
public:
    bool IsPathEntityShown(const PathEntityId& id) override;
    void DeletePathEntity(const PathEntityId& id) override;
    void GetDeviceImageList(CWnd* window, std::vector<QImage>* images, int size) override;
    void DeleteRoutePropagation(const PathEntityId& id) override;
};

// The mini-map windows' mediator: the program's mini-map manager opens the
// file.
class CMiniMapMediator : public MiniMapMediator {
public:
    CWnd* OpenMapFile(const std::string& path, std::string& message, canvas::CNetMap*& map,
                      CWnd* parent) override;
};

// The monitor module's mediator; it keeps the main window it was made with
// (by handle, so that it never reaches a window that has gone).
class CMonitorAndGuiMediator : public MonitorModuleMediator {
public:
    explicit CMonitorAndGuiMediator(CWnd* mainWnd);
    // The frame's message that writes a monitor's instant monitor into the
    // slot at WPARAM (LPARAM the monitor).
    static constexpr UINT kMsgGetInstantMonitor = 0x49D;
    static constexpr UINT kMonitorPaneId = 32775;

    InstantMonitor* GetInstantMonitor(void* monitor) override;
    bool IsMonitorPaneOpen() override;
    CWnd* GetMainWnd() const;

private:
    HWND m_hMainWnd = nullptr;
};

// The drawing library's mediator.
class CCanvasAndGuiMediator : public CanvasModuleMediator {
public:
    std::string JoinTexts(const std::string& first, const std::string& second) override;
    std::string GetDeviceLabel(const std::string& hostName) override;
};

// One process-wide registry of the mediators; each is made on first request
// and all are deleted at process exit, in member order.
class ModuleMediatorRegistry {
public:
    static ModuleMediatorRegistry* Instance();
    ModuleMediatorRegistry() = default;
    ~ModuleMediatorRegistry();
    ModuleMediatorRegistry(const ModuleMediatorRegistry&) = delete;
    ModuleMediatorRegistry& operator=(const ModuleMediatorRegistry&) = delete;

    CRTCallBackEx* GetRTCallBack();
    CCliCallFunctionEx* GetCliCallFunction();
    CSearchAndGuiMediator* GetSearchMediator();
    CPathpanelAndGuiMediator* GetPathpanelMediator();
    CMiniMapMediator* GetMiniMapMediator();
    // Made with the main frame of that moment (the application's main
    // window, or the frame being created).
    CMonitorAndGuiMediator* GetMonitorMediator();
    CCanvasAndGuiMediator* GetCanvasMediator();
    // The main frame tells the registry it is being created; nothing is kept.
    static void Attach(CWnd* mainWnd) {}

private:
    std::unique_ptr<CRTCallBackEx> m_rtCallBack;
    std::unique_ptr<CCliCallFunctionEx> m_cliCallFunction;
    std::unique_ptr<CSearchAndGuiMediator> m_searchMediator;
    std::unique_ptr<CPathpanelAndGuiMediator> m_pathpanelMediator;
    std::unique_ptr<CMiniMapMediator> m_miniMapMediator;
    std::unique_ptr<CMonitorAndGuiMediator> m_monitorMediator;
    std::unique_ptr<CCanvasAndGuiMediator> m_canvasMediator;
};

} // namespace centres

using centres::CCanvasAndGuiMediator;
using centres::CCliCallFunctionEx;
using centres::CMiniMapMediator;
using centres::CMonitorAndGuiMediator;
using centres::CPathpanelAndGuiMediator;
using centres::CRTCallBackEx;
using centres::CSearchAndGuiMediator;
using centres::ModuleMediatorRegistry;
