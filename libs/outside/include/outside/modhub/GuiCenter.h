// The GUI centre: the service hub through which the outside modules (and much
// of the program itself) reach the program's windows, maps, tables, panes and
// session questions. The program registers the one implementation at start-up;
// until then every operation answers with its do-nothing default.
#pragma once

#include "corelib/QVGuid2.h"
#include "modhub/CModhubBase.h"

#include <set>
#include <string>
#include <vector>

class CWnd;
class CView;
class CFrameWnd;
class CDocTemplate;
class LinkGroup;
namespace IpSla {
class IpSlaObject;
}
namespace session {
class IQVAccessToken;
}

// The property dialog's request (slot 61): page kind 1 device, 2 modules, 3 interface.
struct GuiPropertyRequest {
    int pageKind = 1;
    std::string deviceName;
    std::string moduleName;
    const char* interfaceName = nullptr;
};

// A property change (slot 63); kind 1 device, 2 or 3 modules or interface, 5 data object.
struct GuiPropertyChange {
    int source = 0;
    int kind = 0;
};

// One layer-2 link item to draw (slot 22).
struct GuiL2LinkItem {
    int deviceType1 = 0;
    int deviceType2 = 0;
    std::string text1, text2, text3, text4;
    std::string deviceName;
};

class GuiCenter : public CModhubBase {
    MODHUB_CENTRE(GuiCenter, "GuiCenter", "")
public:
    virtual void Cleanup() {}
    virtual void RefreshWorkspaceTree() {}                 // 5
    virtual void SetMonitorRefreshInterval(int seconds) {} // 6
    virtual CView* GetActiveTopologyView(bool resolve, bool fallback) { return nullptr; }
    virtual std::string GetActiveMapDeviceConfigPath(const std::string& host) { return {}; }
    virtual std::string GetMasterMapDeviceConfigPath(const std::string& host) { return {}; }
    virtual QVGuid2 GetActiveMapGuid() { return QVGuid2(static_cast<std::int64_t>(-1)); } // 10
    virtual CView* FindMapViewByGuid(const QVGuid2& id) { return nullptr; }
    virtual bool MapAddedDevices() { return false; }
    virtual void ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) {}
    virtual bool IsUnsupported(int what) { return false; }
    virtual bool ShowAddDeviceTip(bool show) { return false; } // 15
    virtual bool ShowNetworkSettingsTip(bool show) { return false; }
    virtual bool ShowRetrieveLiveDataTip(int a, int b, bool c, bool show) { return false; }
    virtual bool IsAnyMapMonitoring() { return false; }
    virtual void RefreshMplsCloudFolder() {}
    virtual bool CheckWorkspaceOpen() { return false; } // 20
    virtual bool MapDevices(const std::set<std::string>& devices, bool newMap) { return false; }
    virtual bool DrawL2Relations(const std::vector<GuiL2LinkItem>& links, bool newMap, int a, int b) {
        return false;
    }
    virtual void ViewDeviceConfigFile(const std::string& host, int subType, int unused1, int unused2) {}
    virtual void AddUnknownDeviceToMap(const std::string& name, int x, int y) {}
    virtual bool StopRunningSearch() { return false; } // 25
    virtual void ValidateMap(CView* view, bool flag) {}
    virtual bool CanAddToRecentFiles(const char* path) { return false; }
    virtual CDocTemplate* GetVendorModelTemplate() { return nullptr; }
    virtual CFrameWnd* OpenVendorModelTable() { return nullptr; }
    virtual CView* ShowVendorModelTable() { return nullptr; } // 30
    virtual CDocTemplate* GetNetworkDefinitionTemplate() { return nullptr; }
    virtual CFrameWnd* OpenNetworkDefinitionTable() { return nullptr; }
    virtual CView* ShowNetworkDefinitionTable() { return nullptr; }
    virtual bool CloseDeviceWindows() { return false; }
    virtual CDocTemplate* GetDeviceSpecTemplate() { return nullptr; } // 35
    virtual CFrameWnd* OpenDeviceSpecTable() { return nullptr; }
    virtual CView* ShowDeviceSpecTable() { return nullptr; }
    virtual CDocTemplate* GetPortProtocolTemplate() { return nullptr; }
    virtual CFrameWnd* OpenPortProtocolList() { return nullptr; }
    virtual void ShowDoNotScanList(int mode) {} // 40
    virtual void AddToDoNotScanList(const std::string& subnet) {}
    virtual CDocTemplate* GetInternetBoundaryTemplate() { return nullptr; }
    virtual CFrameWnd* OpenInternetBoundaryTable() { return nullptr; }
    virtual CView* ShowInternetBoundaryTable() { return nullptr; }
    virtual void HighlightDevices(bool on, const std::vector<std::string>& devices, int value) {} // 45
    virtual bool CheckAdminPassword(int level) { return false; }
    virtual long StopAllMonitors() { return 0; }
    virtual session::IQVAccessToken* GetAccessToken() { return nullptr; }
    virtual bool CheckOperationPrivilege(int level, std::string& message) { return false; }
    virtual bool IsLevelAllowed(int level) { return false; } // 50
    virtual bool DrawIpSlaLink(const std::string& source, const std::string& target,
                               const std::string& label1, const std::string& label2) {
        return false;
    }
    virtual bool IsUnavailable() { return false; }
    virtual void ShowIpSlaLabels(IpSla::IpSlaObject* sla) {}
    virtual void RemoveIpSlaLabels(IpSla::IpSlaObject* sla) {}
    virtual bool AddVendorModel(const std::string& objectId) { return false; } // 55
    virtual bool OpenLiveCommandWindow(int unused, const std::string& text) { return false; }
    virtual bool CanExportToWord(std::string& message) { return true; }
    virtual bool GetServerEndpoint(QVGuid2& id, std::string& address, int& port, int& value) { return false; }
    virtual bool CheckRunModel() { return true; }
    virtual bool HasAccessToken() { return false; } // 60
    virtual bool ShowPropertyDialog(const GuiPropertyRequest& request) { return false; }
    virtual void UpdatePropertyBar() {}
    virtual bool RefreshPropertyBar(const GuiPropertyChange& change) { return false; }
    virtual CView* AddMapPage(CView* pageView, int mapType, const std::string& pageName) { return nullptr; }
    virtual CView* GetVendorModelView(bool activate) { return nullptr; } // 65
    virtual CView* GetVendorModelActiveView() { return nullptr; }
    virtual void ShowDeviceProperty(const std::string& host, bool force) {}
    virtual void ShowInterfaceProperty(const std::string& host, const std::string& iface, int a, int b,
                                       int c) {}
    virtual void ShowInterface(const std::string& host, const std::string& iface, bool flag) {}
    virtual bool CanHighlightMap(bool show, CView* view) { return true; } // 70
    virtual bool CheckOnline(int level, bool show) { return false; }
    virtual bool CheckOnlineShared(int level, bool show) { return false; }
    virtual void ValidateActiveMap(CView* view, bool flag) {}
    virtual bool MapLinkGroup(LinkGroup* group, bool withTitle, bool flag) { return false; }
    virtual void ShowMapBrowserFolder(const std::string& folder, bool force) {} // 75
    virtual void ShowDesignReaderManager(const std::string& notePath) {}
    virtual void ShowBestPractice(CWnd* parent, const std::string& filterPath) {}
    virtual void ShowDevicePropertySheet(const std::string& device,
                                         const std::vector<std::string>& addresses) {}
    virtual bool ShowMapPage(const std::string& pageName) { return false; }
    virtual CView* ActivateMapViewByKeys(const std::string& first, const std::string& second,
                                         bool& exact) { // 80
        exact = false;
        return nullptr;
    }
    virtual CView* OpenMapFile(const char* path) { return nullptr; }
    virtual int OpenMapFileAtPage(const char* path, const char* pageName) { return -1; }
    virtual int OpenVisioFile(const char* path, const char* pageName, bool showMessages) { return -1; }
    virtual int OpenDrawingFile(const char* path, const char* pageName, int mode) { return -1; }
    virtual int GetRecentFiles(std::vector<std::string>& files, int kind) { return 0; } // 85
    virtual bool IsMapBrowserActive() { return false; }
    virtual bool RefreshWorkspaceTreeNow() { return false; }
    virtual int GetCurrentProductId() { return -1; }
    virtual bool AddMasterPage() { return false; }
    virtual void SetActivePageAsMaster(bool rebuild, bool ask) {} // 90
    virtual void ShowMasterPage() {}
    virtual void SaveDeviceConfigsToMap(const std::set<std::string>& devices, bool stepProgress,
                                        bool overwrite, bool refreshPane, bool importSettings) {}
    virtual void SaveWorkspaceDataToMap(int unused1, int unused2, bool refreshPane, bool importSettings) {}
    virtual void RefreshMapDataPane() {}
    virtual int GetDeviceTypeList(std::vector<int>& types) { return 0; } // 95
    virtual std::string GetMapDataFolderPath() { return {}; }
    virtual bool GetMapZipPath(std::string& mapName, std::string& packageHead) { return false; }
    virtual bool OpenValidateMapPane(CView* view, bool flag) { return false; }
    virtual bool IsValidateMapPaneOpen() { return false; }
    virtual void SetValidateMapLockState(bool locked) {} // 100
    virtual bool CloseValidateMapPane() { return false; }
    virtual CDocTemplate* GetOuiTemplate() { return nullptr; }
    virtual CFrameWnd* OpenOuiTable() { return nullptr; }
    virtual CView* ShowOuiTable() { return nullptr; }
};
