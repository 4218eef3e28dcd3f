// The GUI centre: the service hub through which the outside modules (and much
// of the program itself) reach the program's windows, maps, tables, panes and
// session questions. The program registers the one implementation at start-up;
// until then every operation records its call and answers with its do-nothing
// default (GuiCenter.cpp).
#pragma once

#include "corelib/QVGuid2.h"
#include "modhub/CModhubBase.h"

#include <set>
#include <string>
#include <vector>

// Gives outside modules one abstract way into the program's windows. Each operation is a virtual
// call on the centre, so a caller depends on this interface and not on the program that implements
// it. Larger requests travel as small structs passed by const reference, while answers come back
// as return values or through non-const reference parameters. None of the operations is pure, so
// an implementation may override only some of them and leave the rest to the base defaults.
// Callers should therefore expect a default answer wherever nothing has been overridden.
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
    // A request left at its default asks for the device page.
    int pageKind = 1;
    std::string deviceName;
    std::string moduleName;
    // Holds a pointer and no copy, so the text it points to must outlive the use of the request.
    // Null, the default, stays distinct from an empty name, which the two string members cannot
    // express.
    const char* interfaceName = nullptr;
};

// A property change (slot 63); kind 1 device, 2 or 3 modules or interface, 5 data object.
struct GuiPropertyChange {
    int source = 0;
    // The default 0 is none of the kinds listed above, so the caller has to set it. These codes
    // are not the page kinds of GuiPropertyRequest: 5 exists only here, and an interface may be 2
    // as well as 3.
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
    // The public label that follows fixes the access of the operations, whatever access the macro
    // leaves in force.
    MODHUB_CENTRE(GuiCenter, "GuiCenter", "")
public:
    // The trailing numbers are slot labels that start at 5 and mark about every fifth operation;
    // they are not zero-based positions in this class.
    virtual void RefreshWorkspaceTree();                 // 5
    virtual void SetMonitorRefreshInterval(int seconds); // 6
    virtual CView* GetActiveTopologyView(bool resolve, bool fallback);
    virtual std::string GetActiveMapDeviceConfigPath(const std::string& host);
    virtual std::string GetMasterMapDeviceConfigPath(const std::string& host);
    virtual QVGuid2 GetActiveMapGuid(); // 10
    virtual CView* FindMapViewByGuid(const QVGuid2& id);
    virtual bool MapAddedDevices();
    virtual void ShowApInformation(CWnd* parent, const std::string& first, const std::string& second);
    virtual bool IsUnsupported(int what);
    virtual bool ShowAddDeviceTip(bool show); // 15
    virtual bool ShowNetworkSettingsTip(bool show);
    virtual bool ShowRetrieveLiveDataTip(int a, int b, bool c, bool show);
    virtual bool IsAnyMapMonitoring();
    virtual void RefreshMplsCloudFolder();
    virtual bool CheckWorkspaceOpen(); // 20
    // Being a set, the devices arrive sorted and without duplicates, whereas HighlightDevices
    // takes a vector that keeps the caller's order and repeats.
    virtual bool MapDevices(const std::set<std::string>& devices, bool newMap);
    virtual bool DrawL2Relations(const std::vector<GuiL2LinkItem>& links, bool newMap, int a, int b);
    // The last two arguments have no default values, so callers must pass them even though they
    // are named unused.
    virtual void ViewDeviceConfigFile(const std::string& host, int subType, int unused1, int unused2);
    virtual void AddUnknownDeviceToMap(const std::string& name, int x, int y);
    virtual bool StopRunningSearch(); // 25
    virtual void ValidateMap(CView* view, bool flag);
    virtual bool CanAddToRecentFiles(const char* path);
    // The table operations follow a pattern: Get...Template returns the document template, Open...
    // the frame and Show... the view. The port and protocol list has no Show... member.
    virtual CDocTemplate* GetVendorModelTemplate();
    virtual CFrameWnd* OpenVendorModelTable();
    virtual CView* ShowVendorModelTable(); // 30
    virtual CDocTemplate* GetNetworkDefinitionTemplate();
    virtual CFrameWnd* OpenNetworkDefinitionTable();
    virtual CView* ShowNetworkDefinitionTable();
    virtual bool CloseDeviceWindows();
    virtual CDocTemplate* GetDeviceSpecTemplate(); // 35
    virtual CFrameWnd* OpenDeviceSpecTable();
    virtual CView* ShowDeviceSpecTable();
    virtual CDocTemplate* GetPortProtocolTemplate();
    virtual CFrameWnd* OpenPortProtocolList();
    virtual void ShowDoNotScanList(int mode); // 40
    virtual void AddToDoNotScanList(const std::string& subnet);
    virtual CDocTemplate* GetInternetBoundaryTemplate();
    virtual CFrameWnd* OpenInternetBoundaryTable();
    virtual CView* ShowInternetBoundaryTable();
    virtual void HighlightDevices(bool on, const std::vector<std::string>& devices, int value); // 45
    virtual bool CheckAdminPassword(int level);
    virtual long StopAllMonitors();
    virtual session::IQVAccessToken* GetAccessToken();
    // The message is a non-const reference, so the caller must supply a string variable that the
    // implementation can fill.
    virtual bool CheckOperationPrivilege(int level, std::string& message);
    virtual bool IsLevelAllowed(int level); // 50
    virtual bool DrawIpSlaLink(const std::string& source, const std::string& target,
                               const std::string& label1, const std::string& label2);
    virtual bool IsUnavailable();
    virtual void ShowIpSlaLabels(IpSla::IpSlaObject* sla);
    virtual void RemoveIpSlaLabels(IpSla::IpSlaObject* sla);
    virtual bool AddVendorModel(const std::string& objectId); // 55
    virtual bool OpenLiveCommandWindow(int unused, const std::string& text);
    virtual bool CanExportToWord(std::string& message);
    virtual bool GetServerEndpoint(QVGuid2& id, std::string& address, int& port, int& value);
    virtual bool CheckRunModel();
    virtual bool HasAccessToken(); // 60
    virtual bool ShowPropertyDialog(const GuiPropertyRequest& request);
    // This is slot 63 although ShowPropertyDialog just above is 61. Number 62 is skipped, so
    // counting lines from the top gives a slot one too low from here on: GetVendorModelView would
    // come out as 64, not 65.
    virtual bool RefreshPropertyBar(const GuiPropertyChange& change);
    virtual CView* AddMapPage(CView* pageView, int mapType, const std::string& pageName);
    virtual CView* GetVendorModelView(bool activate); // 65
    virtual CView* GetVendorModelActiveView();
    virtual void ShowDeviceProperty(const std::string& host, bool force);
    virtual void ShowInterfaceProperty(const std::string& host, const std::string& iface, int a, int b,
                                       int c);
    virtual void ShowInterface(const std::string& host, const std::string& iface, bool flag);
    virtual bool CanHighlightMap(bool show, CView* view); // 70
    virtual bool CheckOnline(int level, bool show);
    virtual bool CheckOnlineShared(int level, bool show);
    virtual void ValidateActiveMap(CView* view, bool flag);
    virtual bool MapLinkGroup(LinkGroup* group, bool withTitle, bool flag);
    virtual void ShowMapBrowserFolder(const std::string& folder, bool force); // 75
    virtual void ShowDesignReaderManager(const std::string& notePath);
    virtual void ShowBestPractice(CWnd* parent, const std::string& filterPath);
    virtual void ShowDevicePropertySheet(const std::string& device,
                                         const std::vector<std::string>& addresses);
    virtual bool ShowMapPage(const std::string& pageName);
    // Two results come back, the view and the flag. Set the flag before the call, since the
    // signature does not promise that it is written on every path.
    virtual CView* ActivateMapViewByKeys(const std::string& first, const std::string& second,
                                         bool& exact); // 80
    // Returns a view pointer, while the three open operations after it return an int, so a success
    // test written for one does not carry over to the others.
    virtual CView* OpenMapFile(const char* path);
    virtual int OpenMapFileAtPage(const char* path, const char* pageName);
    virtual int OpenVisioFile(const char* path, const char* pageName, bool showMessages);
    virtual int OpenDrawingFile(const char* path, const char* pageName, int mode);
    virtual int GetRecentFiles(std::vector<std::string>& files, int kind); // 85
    virtual bool IsMapBrowserActive();
    virtual bool RefreshWorkspaceTreeNow();
    // The workspace tree's selected site shown again in the property bar,
    // after the sites changed.
    virtual bool ShowWorkspaceSiteProperties();
    // Slot 88: ShowWorkspaceSiteProperties above is left out of the numbering, which is how
    // SetActivePageAsMaster comes to be 90.
    virtual int GetCurrentProductId();
    virtual bool AddMasterPage();
    virtual void SetActivePageAsMaster(bool rebuild, bool ask); // 90
    virtual void ShowMasterPage();
    // Four bools in a row convert silently if swapped, so check their order at each call.
    virtual void SaveDeviceConfigsToMap(const std::set<std::string>& devices, bool stepProgress,
                                        bool overwrite, bool refreshPane, bool importSettings);
    virtual void SaveWorkspaceDataToMap(int unused1, int unused2, bool refreshPane, bool importSettings);
    virtual void RefreshMapDataPane();
    virtual int GetDeviceTypeList(std::vector<int>& types); // 95
    virtual std::string GetMapDataFolderPath();
    virtual bool GetMapZipPath(std::string& mapName, std::string& packageHead);
    // The pane can go on holding this view after the call, so ForgetValidateMapView has to be
    // called before the view is destroyed, or the pane would keep a dangling pointer.
    virtual bool OpenValidateMapPane(CView* view, bool flag);
    virtual bool IsValidateMapPaneOpen();
    virtual void SetValidateMapLockState(bool locked); // 100
    virtual bool CloseValidateMapPane();
    virtual CDocTemplate* GetOuiTemplate();
    virtual CFrameWnd* OpenOuiTable();
    virtual CView* ShowOuiTable();
    // A map view is going: the validate-map pane lets go of it when it is
    // the view the pane shows.
    virtual void ForgetValidateMapView(CView* view);
};
