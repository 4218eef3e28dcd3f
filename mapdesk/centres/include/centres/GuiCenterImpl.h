// The program's GUI centre: the one implementation of the module registry's
// GuiCenter. It owns the device-data table templates and remembers their
// windows, drives the validate-map pane, answers the session and privilege
// questions and carries the map operations the outside modules ask for. What
// it needs of the windows of other subsystems it asks of its host.
#pragma once

#include "centres/GuiCenterHost.h"

#include "corelib/EventDispatcher.h"
#include "outside/modhub/GuiCenter.h"
#include "win32/Win32Types.h"

#include <memory>
#include <optional>
#include <string>

// Gives outside modules one GuiCenter object through which they open tables, draw on maps, check
// privileges and reach the workspace. Calls for the device-data tables come down to GetTemplate,
// OpenTable and ShowTable with a TableKind, so the kind selects the table and the private code is
// shared. Work on other windows goes through the host, which must be set before Host is called.
// Device events arrive through TheSubscriber and end in two virtual handlers. Table classes must
// be set before a template exists, and templates must be forgotten once the application deletes
// them.
class CRuntimeClass;

namespace centres {

// The six device-data tables, each shown in a window of its own template.
enum class TableKind { VendorModel, NetworkDefinition, DeviceSpec, PortProtocol, InternetBoundary, Oui };

// Both texts are held by pointer and not copied, so they must point at storage that outlives the
// entry, such as string literals. Test failureMessage for null before turning it into a
// std::string, since building one from a null pointer is undefined.
struct TableInfo {
    unsigned resourceId;
    const char* caption;
    const char* failureMessage; // null: a failed open is silent
};
const TableInfo& GetTableInfo(TableKind kind);

// The IP SLA label rules: the label's text and, when a threshold is known,
// whether the label shows an alarm.
std::string IpSlaLabelText(const std::string& name, const std::string& target);
std::string IpSlaValueText(int slaType, const std::string& value, const std::string& annotation);
// The result has three states: empty when no threshold is known, otherwise true or false. Testing
// the optional itself asks only whether there is an answer: one that holds false still passes "if
// (alarm)". Read the value with *alarm after that test, or with value_or(false) where an unknown
// threshold counts as no alarm.
std::optional<bool> IpSlaAlarm(const std::string& threshold, const std::string& value);

} // namespace centres

class GuiCenterImpl : public GuiCenter {
public:
    static constexpr const char* kProductTitle = "Quorvane Ke Mapdesk";
    static constexpr int kEventDevicesChanged = 265;
    // Codes 83 and 84 tell apart the two changes the centre has handlers for: OnDevicesDeleted
    // takes a list of names, OnDeviceSubTypeChanged a single device with its type.
    static constexpr int kCodeDevicesDeleted = 83;
    static constexpr int kCodeSubTypeChanged = 84;
    static constexpr unsigned kMsgValidatePane = 1170;
    static constexpr const char* kLiveCommandWindow = "The live command window";
    static constexpr unsigned kCmdStopAllMonitors = 33014;
    static constexpr int kDefaultProductId = 1;
    static constexpr int kDefaultAutoLayoutLimit = 200;
    // The two literals are joined by the compiler with nothing between them, so the space after
    // "your" at the end of the first one is what keeps the words apart.
    static constexpr const char* kPrivilegeRefusal =
        "The operation requires higher privilege level than your current account has. Please contact your "
        "Quorvane administrator for more details";
    static constexpr const char* kOfflineRefusal =
        "Failed to continue this operation because the mapdesk is currently in offline mode.";

    // The factory registered with the module registry.
    static GuiCenterImpl* GetInstance();

    GuiCenterImpl();
    // Defined out of line because m_tables holds an array of Table, which is only declared in this
    // header. Deleting that array needs the complete type, so a destructor defaulted here would
    // not compile.
    ~GuiCenterImpl() override;

    // The program's windows as the centre reaches them; null restores the default host.
    void SetHost(std::shared_ptr<centres::GuiCenterHost> host);
    // The host that start-up installed; callers check HasHost first.
    bool HasHost() const { return m_host != nullptr; }
    // Dereferences m_host without a test, so calling it with no host is undefined. The reference
    // does not keep the host alive: if the centre holds the last shared_ptr, a later SetHost
    // destroys the old host and leaves the reference dangling. Fetch it again for each use.
    centres::GuiCenterHost& Host() const { return *m_host; }
    // The document, frame and view classes of a table; before its template exists.
    void SetTableClasses(centres::TableKind kind, CRuntimeClass* doc, CRuntimeClass* frame,
                         CRuntimeClass* view);

    centres::IValidateMapPane* GetValidateMapPane();
    void RefreshValidateMapPane(CView* view);

    // --- GuiCenter ---
    void RefreshWorkspaceTree() override;
    void SetMonitorRefreshInterval(int seconds) override;
    CView* GetActiveTopologyView(bool resolve, bool fallback) override;
    std::string GetActiveMapDeviceConfigPath(const std::string& host) override;
    std::string GetMasterMapDeviceConfigPath(const std::string& host) override;
    QVGuid2 GetActiveMapGuid() override;
    CView* FindMapViewByGuid(const QVGuid2& id) override;
    bool MapAddedDevices() override;
    void ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) override;
    // A constant answer: the argument has no name and no value of it changes the result.
    bool IsUnsupported(int) override { return false; }
    bool ShowAddDeviceTip(bool show) override;
    bool ShowNetworkSettingsTip(bool show) override;
    bool ShowRetrieveLiveDataTip(int a, int b, bool c, bool show) override;
    bool IsAnyMapMonitoring() override;
    void RefreshMplsCloudFolder() override;
    bool CheckWorkspaceOpen() override;
    // The set drops duplicates and sorts the names as text, so the caller's order is lost: "R2",
    // "R10", "R2" arrives as "R10", "R2".
    bool MapDevices(const std::set<std::string>& devices, bool newMap) override;
    bool DrawL2Relations(const std::vector<GuiL2LinkItem>& links, bool newMap, int a, int b) override;
    void ViewDeviceConfigFile(const std::string& host, int subType, int, int) override;
    void AddUnknownDeviceToMap(const std::string& name, int x, int y) override;
    bool StopRunningSearch() override;
    void ValidateMap(CView* view, bool flag) override;
    bool CanAddToRecentFiles(const char* path) override;
    // The table accessors share one pattern: Get returns the document template, Open the frame
    // window and Show the view, each for the kind fixed here.
    CDocTemplate* GetVendorModelTemplate() override { return GetTemplate(centres::TableKind::VendorModel); }
    CFrameWnd* OpenVendorModelTable() override { return OpenTable(centres::TableKind::VendorModel); }
    CView* ShowVendorModelTable() override { return ShowTable(centres::TableKind::VendorModel); }
    CDocTemplate* GetNetworkDefinitionTemplate() override {
        return GetTemplate(centres::TableKind::NetworkDefinition);
    }
    CFrameWnd* OpenNetworkDefinitionTable() override {
        return OpenTable(centres::TableKind::NetworkDefinition);
    }
    CView* ShowNetworkDefinitionTable() override { return ShowTable(centres::TableKind::NetworkDefinition); }
    bool CloseDeviceWindows() override;
    CDocTemplate* GetDeviceSpecTemplate() override { return GetTemplate(centres::TableKind::DeviceSpec); }
    CFrameWnd* OpenDeviceSpecTable() override { return OpenTable(centres::TableKind::DeviceSpec); }
    CView* ShowDeviceSpecTable() override { return ShowTable(centres::TableKind::DeviceSpec); }
    CDocTemplate* GetPortProtocolTemplate() override { return GetTemplate(centres::TableKind::PortProtocol); }
    // This table has no Show counterpart, so its callers get the frame and not a view.
    CFrameWnd* OpenPortProtocolList() override { return OpenTable(centres::TableKind::PortProtocol); }
    void ShowDoNotScanList(int mode) override;
    void AddToDoNotScanList(const std::string& subnet) override;
    CDocTemplate* GetInternetBoundaryTemplate() override {
        return GetTemplate(centres::TableKind::InternetBoundary);
    }
    CFrameWnd* OpenInternetBoundaryTable() override {
        return OpenTable(centres::TableKind::InternetBoundary);
    }
    CView* ShowInternetBoundaryTable() override { return ShowTable(centres::TableKind::InternetBoundary); }
    void HighlightDevices(bool on, const std::vector<std::string>& devices, int value) override;
    bool CheckAdminPassword(int level) override;
    long StopAllMonitors() override;
    session::IQVAccessToken* GetAccessToken() override;
    // The message is a non-const reference, so a caller must pass a real string even when only the
    // yes or no matters; IsLevelAllowed needs none.
    bool CheckOperationPrivilege(int level, std::string& message) override;
    bool IsLevelAllowed(int level) override;
    bool DrawIpSlaLink(const std::string& source, const std::string& target, const std::string& label1,
                       const std::string& label2) override;
    bool IsUnavailable() override { return false; }
    void ShowIpSlaLabels(IpSla::IpSlaObject* sla) override;
    void RemoveIpSlaLabels(IpSla::IpSlaObject* sla) override;
    bool AddVendorModel(const std::string& objectId) override;
    bool OpenLiveCommandWindow(int unused, const std::string& text) override;
    // Always true, and the string is left as the caller passed it.
    bool CanExportToWord(std::string&) override { return true; }
    // Everything but success comes back through the four references. Initialise port and value
    // before the call, as plain ints start out indeterminate.
    bool GetServerEndpoint(QVGuid2& id, std::string& address, int& port, int& value) override;
    bool CheckRunModel() override;
    bool HasAccessToken() override;
    bool ShowPropertyDialog(const GuiPropertyRequest& request) override;
    bool RefreshPropertyBar(const GuiPropertyChange& change) override;
    CView* AddMapPage(CView* pageView, int mapType, const std::string& pageName) override;
    CView* GetVendorModelView(bool activate) override;
    CView* GetVendorModelActiveView() override;
    void ShowDeviceProperty(const std::string& host, bool force) override;
    void ShowInterfaceProperty(const std::string& host, const std::string& iface, int a, int b,
                               int c) override;
    void ShowInterface(const std::string& host, const std::string& iface, bool flag) override;
    bool CanHighlightMap(bool show, CView* view) override;
    bool CheckOnline(int level, bool show) override;
    bool CheckOnlineShared(int level, bool show) override;
    void ValidateActiveMap(CView* view, bool flag) override;
    bool MapLinkGroup(LinkGroup* group, bool withTitle, bool flag) override;
    void ShowMapBrowserFolder(const std::string& folder, bool force) override;
    void ShowDesignReaderManager(const std::string& notePath) override;
    void ShowBestPractice(CWnd* parent, const std::string& filterPath) override;
    void ShowDevicePropertySheet(const std::string& device,
                                 const std::vector<std::string>& addresses) override;
    bool ShowMapPage(const std::string& pageName) override;
    CView* ActivateMapViewByKeys(const std::string& first, const std::string& second, bool& exact) override;
    CView* OpenMapFile(const char* path) override;
    int OpenMapFileAtPage(const char* path, const char* pageName) override;
    int OpenVisioFile(const char* path, const char* pageName, bool showMessages) override;
    int OpenDrawingFile(const char* path, const char* pageName, int mode) override;
    int GetRecentFiles(std::vector<std::string>& files, int kind) override;
    bool IsMapBrowserActive() override;
    bool RefreshWorkspaceTreeNow() override;
    bool ShowWorkspaceSiteProperties() override;
    int GetCurrentProductId() override;
    bool AddMasterPage() override;
    void SetActivePageAsMaster(bool rebuild, bool ask) override;
    void ShowMasterPage() override;
    // The four bools stand side by side, so swapped arguments compile without complaint: true,
    // false, true, false means step the progress, keep existing copies, refresh the pane and
    // import no settings.
    void SaveDeviceConfigsToMap(const std::set<std::string>& devices, bool stepProgress, bool overwrite,
                                bool refreshPane, bool importSettings) override;
    void SaveWorkspaceDataToMap(int, int, bool refreshPane, bool importSettings) override;
    void RefreshMapDataPane() override;
    int GetDeviceTypeList(std::vector<int>& types) override;
    std::string GetMapDataFolderPath() override;
    bool GetMapZipPath(std::string& mapName, std::string& packageHead) override;
    bool OpenValidateMapPane(CView* view, bool flag) override;
    bool IsValidateMapPaneOpen() override;
    void SetValidateMapLockState(bool locked) override;
    bool CloseValidateMapPane() override;
    CDocTemplate* GetOuiTemplate() override { return GetTemplate(centres::TableKind::Oui); }
    // The application owns the table templates once start-up registered
    // them and deletes them when it goes; the centre forgets them then.
    void ForgetTemplates();
    CFrameWnd* OpenOuiTable() override { return OpenTable(centres::TableKind::Oui); }
    CView* ShowOuiTable() override { return ShowTable(centres::TableKind::Oui); }
    void ForgetValidateMapView(CView* view) override;

    // Keeps the workspace's device lists in step when devices go or change type.
    class TheSubscriber : public EventSubscriber {
    public:
        // Keeps a reference to the centre, not a copy, so the centre must outlive the subscriber.
        explicit TheSubscriber(GuiCenterImpl& centre) : m_centre(centre) {}
        int IsDoable(PublishData data) override;
        // Does nothing before publication and returns 1 whatever the data; the subscriber's work
        // belongs in OnPublishAfter.
        int OnPublishBefore(PublishData) override { return 1; }
        void OnPublishAfter(PublishData data) override;

    private:
        GuiCenterImpl& m_centre;
    };

    // What the subscriber does with the events (the workspace layer's managers
    // live behind the host); visible for tests.
    virtual void OnDevicesDeleted(const std::vector<std::string>& devices);
    // Being virtual, an override in a derived class takes the event, but not while the
    // GuiCenterImpl constructor or destructor runs, when the call resolves to this class's own
    // version.
    virtual void OnDeviceSubTypeChanged(const std::string& device, int subType);

private:
    struct Table;
    // Callers must not delete the template, since the application owns it after registration, nor
    // use it after ForgetTemplates.
    CDocTemplate* GetTemplate(centres::TableKind kind);
    CFrameWnd* OpenTable(centres::TableKind kind);
    CView* ShowTable(centres::TableKind kind);
    // An MFC frame window by default deletes its object when the window is destroyed, so a stored
    // CFrameWnd pointer can go stale. Ask here again instead of keeping the result.
    CFrameWnd* LiveTableWindow(centres::TableKind kind) const;
    int AutoLayoutLimit() const;
    void DrawDevicesOn(CView* target, const std::set<std::string>& devices,
                       const std::vector<std::vector<std::string>>* lists, bool isNew);
    // LRESULT is pointer-sized, so storing the answer in an int can cut it off in a 64-bit build.
    LRESULT DispatchPane(int action);
    int ShowMessage(CWnd* owner, const std::string& text, unsigned flags);

    std::shared_ptr<centres::GuiCenterHost> m_host;
    // The array carries no length and checks no index. TableKind runs from VendorModel at 0 to Oui
    // at 5, so one entry per kind takes six, and an added kind needs a seventh.
    std::unique_ptr<Table[]> m_tables;
    // Resetting this leaves any raw pointer to the pane dangling.
    std::unique_ptr<centres::IValidateMapPane> m_validatePane;
    // Members are destroyed in reverse order, so the subscriber goes first, while the pane, tables
    // and host still exist. Keep it last: it refers back to the centre and must not outlive the
    // fields its handlers may use.
    std::unique_ptr<TheSubscriber> m_subscriber;
};
