// The GUI centre's do-nothing defaults, answered until the program registers
// its implementation. Each records its call ("GuiCenter::Operation").
#include "outside/modhub/GuiCenter.h"

#include "outside/CallLog.h"

// Nothing here keeps state and no member calls another, so these defaults may be called in any
// order and as often as wished. The recorded name is a literal typed by hand, not derived from the
// method, so a rename has to change both.
void GuiCenter::RefreshWorkspaceTree() {
    OUTSIDE_RECORD("GuiCenter::RefreshWorkspaceTree");
}

void GuiCenter::SetMonitorRefreshInterval(int seconds) {
    // Only the operation's name goes into the record. The interval is neither checked nor kept, so
    // 0 or a negative number passes just like 30, and nothing set here can be read back later.
    OUTSIDE_RECORD("GuiCenter::SetMonitorRefreshInterval");
}

// Neither flag changes the result: even with fallback set there is no view to fall back on.
// Callers have to test the pointer before using it, as with the other view, frame and template
// getters here.
CView* GuiCenter::GetActiveTopologyView(bool resolve, bool fallback) {
    OUTSIDE_RECORD("GuiCenter::GetActiveTopologyView");
    return nullptr;
}

std::string GuiCenter::GetActiveMapDeviceConfigPath(const std::string& host) {
    OUTSIDE_RECORD("GuiCenter::GetActiveMapDeviceConfigPath");
    // The empty string means no path. It has to be tested before anything is joined to it:
    // appending "/a.cfg" would give "/a.cfg", a file at the root of the file system.
    return {};
}

std::string GuiCenter::GetMasterMapDeviceConfigPath(const std::string& host) {
    OUTSIDE_RECORD("GuiCenter::GetMasterMapDeviceConfigPath");
    return {};
}

QVGuid2 GuiCenter::GetActiveMapGuid() {
    OUTSIDE_RECORD("GuiCenter::GetActiveMapGuid");
    // The id is built from -1 rather than default-constructed, so code that tests for "no active
    // map" has to compare with an id made the same way. The cast gives the constructor a 64-bit
    // argument instead of a plain int.
    return QVGuid2(static_cast<std::int64_t>(-1));
}

// The id is not looked at, so even the one GetActiveMapGuid hands out finds no view.
CView* GuiCenter::FindMapViewByGuid(const QVGuid2& id) {
    OUTSIDE_RECORD("GuiCenter::FindMapViewByGuid");
    return nullptr;
}

bool GuiCenter::MapAddedDevices() {
    OUTSIDE_RECORD("GuiCenter::MapAddedDevices");
    return false;
}

// Returns at once without opening a window, and parent is not touched, so a null parent makes no
// difference here.
void GuiCenter::ShowApInformation(CWnd* parent, const std::string& first, const std::string& second) {
    OUTSIDE_RECORD("GuiCenter::ShowApInformation");
}

// False is the answer for any value of what. Unlike the false of the Show and Open methods, which
// reports that nothing was done, by the method's name this one raises no objection.
bool GuiCenter::IsUnsupported(int what) {
    OUTSIDE_RECORD("GuiCenter::IsUnsupported");
    return false;
}

bool GuiCenter::ShowAddDeviceTip(bool show) {
    OUTSIDE_RECORD("GuiCenter::ShowAddDeviceTip");
    return false;
}

bool GuiCenter::ShowNetworkSettingsTip(bool show) {
    OUTSIDE_RECORD("GuiCenter::ShowNetworkSettingsTip");
    return false;
}

// The result is false whether show is true or false, so it cannot tell a tip that was declined
// from one that was never put up.
bool GuiCenter::ShowRetrieveLiveDataTip(int a, int b, bool c, bool show) {
    OUTSIDE_RECORD("GuiCenter::ShowRetrieveLiveDataTip");
    return false;
}

bool GuiCenter::IsAnyMapMonitoring() {
    OUTSIDE_RECORD("GuiCenter::IsAnyMapMonitoring");
    return false;
}

void GuiCenter::RefreshMplsCloudFolder() {
    OUTSIDE_RECORD("GuiCenter::RefreshMplsCloudFolder");
}

bool GuiCenter::CheckWorkspaceOpen() {
    OUTSIDE_RECORD("GuiCenter::CheckWorkspaceOpen");
    return false;
}

// The set is not read: an empty set and a full one both give false, and no map is made even when
// newMap is true.
bool GuiCenter::MapDevices(const std::set<std::string>& devices, bool newMap) {
    OUTSIDE_RECORD("GuiCenter::MapDevices");
    return false;
}

bool GuiCenter::DrawL2Relations(const std::vector<GuiL2LinkItem>& links, bool newMap, int a, int b) {
    OUTSIDE_RECORD("GuiCenter::DrawL2Relations");
    return false;
}

void GuiCenter::ViewDeviceConfigFile(const std::string& host, int subType, int unused1, int unused2) {
    OUTSIDE_RECORD("GuiCenter::ViewDeviceConfigFile");
}

void GuiCenter::AddUnknownDeviceToMap(const std::string& name, int x, int y) {
    OUTSIDE_RECORD("GuiCenter::AddUnknownDeviceToMap");
}

bool GuiCenter::StopRunningSearch() {
    OUTSIDE_RECORD("GuiCenter::StopRunningSearch");
    return false;
}

void GuiCenter::ValidateMap(CView* view, bool flag) {
    OUTSIDE_RECORD("GuiCenter::ValidateMap");
}

// The path is not dereferenced, so a null pointer also gets false here.
bool GuiCenter::CanAddToRecentFiles(const char* path) {
    OUTSIDE_RECORD("GuiCenter::CanAddToRecentFiles");
    return false;
}

// The template, frame and view of this table are answered separately, each with null. A caller
// that goes from one to the next has to check at each step, since having called the Open method
// does not make the template or view exist.
CDocTemplate* GuiCenter::GetVendorModelTemplate() {
    OUTSIDE_RECORD("GuiCenter::GetVendorModelTemplate");
    return nullptr;
}

CFrameWnd* GuiCenter::OpenVendorModelTable() {
    OUTSIDE_RECORD("GuiCenter::OpenVendorModelTable");
    return nullptr;
}

CView* GuiCenter::ShowVendorModelTable() {
    OUTSIDE_RECORD("GuiCenter::ShowVendorModelTable");
    return nullptr;
}

CDocTemplate* GuiCenter::GetNetworkDefinitionTemplate() {
    OUTSIDE_RECORD("GuiCenter::GetNetworkDefinitionTemplate");
    return nullptr;
}

CFrameWnd* GuiCenter::OpenNetworkDefinitionTable() {
    OUTSIDE_RECORD("GuiCenter::OpenNetworkDefinitionTable");
    return nullptr;
}

CView* GuiCenter::ShowNetworkDefinitionTable() {
    OUTSIDE_RECORD("GuiCenter::ShowNetworkDefinitionTable");
    return nullptr;
}

bool GuiCenter::CloseDeviceWindows() {
    OUTSIDE_RECORD("GuiCenter::CloseDeviceWindows");
    return false;
}

CDocTemplate* GuiCenter::GetDeviceSpecTemplate() {
    OUTSIDE_RECORD("GuiCenter::GetDeviceSpecTemplate");
    return nullptr;
}

CFrameWnd* GuiCenter::OpenDeviceSpecTable() {
    OUTSIDE_RECORD("GuiCenter::OpenDeviceSpecTable");
    return nullptr;
}

CView* GuiCenter::ShowDeviceSpecTable() {
    OUTSIDE_RECORD("GuiCenter::ShowDeviceSpecTable");
    return nullptr;
}

CDocTemplate* GuiCenter::GetPortProtocolTemplate() {
    OUTSIDE_RECORD("GuiCenter::GetPortProtocolTemplate");
    return nullptr;
}

CFrameWnd* GuiCenter::OpenPortProtocolList() {
    OUTSIDE_RECORD("GuiCenter::OpenPortProtocolList");
    return nullptr;
}

// Returns nothing, so the caller cannot learn from the call that no list appeared.
void GuiCenter::ShowDoNotScanList(int mode) {
    OUTSIDE_RECORD("GuiCenter::ShowDoNotScanList");
}

// The subnet is not checked or stored, so an entry added through this default is not held for a
// later ShowDoNotScanList.
void GuiCenter::AddToDoNotScanList(const std::string& subnet) {
    OUTSIDE_RECORD("GuiCenter::AddToDoNotScanList");
}

CDocTemplate* GuiCenter::GetInternetBoundaryTemplate() {
    OUTSIDE_RECORD("GuiCenter::GetInternetBoundaryTemplate");
    return nullptr;
}

CFrameWnd* GuiCenter::OpenInternetBoundaryTable() {
    OUTSIDE_RECORD("GuiCenter::OpenInternetBoundaryTable");
    return nullptr;
}

CView* GuiCenter::ShowInternetBoundaryTable() {
    OUTSIDE_RECORD("GuiCenter::ShowInternetBoundaryTable");
    return nullptr;
}

void GuiCenter::HighlightDevices(bool on, const std::vector<std::string>& devices, int value) {
    OUTSIDE_RECORD("GuiCenter::HighlightDevices");
}

// Refuses at any level and asks for nothing, so what depends on this check stays closed by
// default.
bool GuiCenter::CheckAdminPassword(int level) {
    OUTSIDE_RECORD("GuiCenter::CheckAdminPassword");
    return false;
}

long GuiCenter::StopAllMonitors() {
    OUTSIDE_RECORD("GuiCenter::StopAllMonitors");
    // Zero whatever was running. It is a long and not a bool, so it should not be read as the
    // false of the neighbouring methods.
    return 0;
}

// Null agrees with the false of HasAccessToken. The two answers are written separately, so a
// change to one has to be carried to the other.
session::IQVAccessToken* GuiCenter::GetAccessToken() {
    OUTSIDE_RECORD("GuiCenter::GetAccessToken");
    return nullptr;
}

// Refuses without writing a reason: message keeps what the caller put in it. Text left from an
// earlier check would still be there, so it should be cleared before the call if it is to be
// shown.
bool GuiCenter::CheckOperationPrivilege(int level, std::string& message) {
    OUTSIDE_RECORD("GuiCenter::CheckOperationPrivilege");
    return false;
}

bool GuiCenter::IsLevelAllowed(int level) {
    OUTSIDE_RECORD("GuiCenter::IsLevelAllowed");
    return false;
}

bool GuiCenter::DrawIpSlaLink(const std::string& source, const std::string& target, const std::string& label1,
                              const std::string& label2) {
    OUTSIDE_RECORD("GuiCenter::DrawIpSlaLink");
    return false;
}

bool GuiCenter::IsUnavailable() {
    OUTSIDE_RECORD("GuiCenter::IsUnavailable");
    return false;
}

void GuiCenter::ShowIpSlaLabels(IpSla::IpSlaObject* sla) {
    OUTSIDE_RECORD("GuiCenter::ShowIpSlaLabels");
}

void GuiCenter::RemoveIpSlaLabels(IpSla::IpSlaObject* sla) {
    OUTSIDE_RECORD("GuiCenter::RemoveIpSlaLabels");
}

bool GuiCenter::AddVendorModel(const std::string& objectId) {
    OUTSIDE_RECORD("GuiCenter::AddVendorModel");
    return false;
}

bool GuiCenter::OpenLiveCommandWindow(int unused, const std::string& text) {
    OUTSIDE_RECORD("GuiCenter::OpenLiveCommandWindow");
    return false;
}

// One of the few defaults that say yes. The answer does not depend on message, which is left as it
// was, so text in it is no sign of a refusal.
bool GuiCenter::CanExportToWord(std::string& message) {
    OUTSIDE_RECORD("GuiCenter::CanExportToWord");
    return true;
}

// On false none of the four references has been written. A port that held 80 before the call still
// holds 80 after it, and an uninitialised one stays so; the values may be used only after true.
bool GuiCenter::GetServerEndpoint(QVGuid2& id, std::string& address, int& port, int& value) {
    OUTSIDE_RECORD("GuiCenter::GetServerEndpoint");
    return false;
}

bool GuiCenter::CheckRunModel() {
    OUTSIDE_RECORD("GuiCenter::CheckRunModel");
    // True, unlike most checks here, so a caller that stops on false carries on past this one.
    return true;
}

bool GuiCenter::HasAccessToken() {
    OUTSIDE_RECORD("GuiCenter::HasAccessToken");
    return false;
}

bool GuiCenter::ShowPropertyDialog(const GuiPropertyRequest& request) {
    OUTSIDE_RECORD("GuiCenter::ShowPropertyDialog");
    return false;
}

bool GuiCenter::RefreshPropertyBar(const GuiPropertyChange& change) {
    OUTSIDE_RECORD("GuiCenter::RefreshPropertyBar");
    return false;
}

// Null means no page was added. The pageView passed in is neither stored nor deleted here, so it
// remains the caller's to deal with.
CView* GuiCenter::AddMapPage(CView* pageView, int mapType, const std::string& pageName) {
    OUTSIDE_RECORD("GuiCenter::AddMapPage");
    return nullptr;
}

CView* GuiCenter::GetVendorModelView(bool activate) {
    OUTSIDE_RECORD("GuiCenter::GetVendorModelView");
    return nullptr;
}

CView* GuiCenter::GetVendorModelActiveView() {
    OUTSIDE_RECORD("GuiCenter::GetVendorModelActiveView");
    return nullptr;
}

void GuiCenter::ShowDeviceProperty(const std::string& host, bool force) {
    OUTSIDE_RECORD("GuiCenter::ShowDeviceProperty");
}

void GuiCenter::ShowInterfaceProperty(const std::string& host, const std::string& iface, int a, int b,
                                      int c) {
    OUTSIDE_RECORD("GuiCenter::ShowInterfaceProperty");
}

void GuiCenter::ShowInterface(const std::string& host, const std::string& iface, bool flag) {
    OUTSIDE_RECORD("GuiCenter::ShowInterface");
}

bool GuiCenter::CanHighlightMap(bool show, CView* view) {
    OUTSIDE_RECORD("GuiCenter::CanHighlightMap");
    // True for any arguments, a null view included, so this yes does not show that there is a map
    // to highlight.
    return true;
}

// False at any level, and no message appears even when show is true. A caller that counts on the
// check to explain the refusal gets silence.
bool GuiCenter::CheckOnline(int level, bool show) {
    OUTSIDE_RECORD("GuiCenter::CheckOnline");
    return false;
}

bool GuiCenter::CheckOnlineShared(int level, bool show) {
    OUTSIDE_RECORD("GuiCenter::CheckOnlineShared");
    return false;
}

void GuiCenter::ValidateActiveMap(CView* view, bool flag) {
    OUTSIDE_RECORD("GuiCenter::ValidateActiveMap");
}

bool GuiCenter::MapLinkGroup(LinkGroup* group, bool withTitle, bool flag) {
    OUTSIDE_RECORD("GuiCenter::MapLinkGroup");
    return false;
}

void GuiCenter::ShowMapBrowserFolder(const std::string& folder, bool force) {
    OUTSIDE_RECORD("GuiCenter::ShowMapBrowserFolder");
}

void GuiCenter::ShowDesignReaderManager(const std::string& notePath) {
    OUTSIDE_RECORD("GuiCenter::ShowDesignReaderManager");
}

void GuiCenter::ShowBestPractice(CWnd* parent, const std::string& filterPath) {
    OUTSIDE_RECORD("GuiCenter::ShowBestPractice");
}

void GuiCenter::ShowDevicePropertySheet(const std::string& device,
                                        const std::vector<std::string>& addresses) {
    OUTSIDE_RECORD("GuiCenter::ShowDevicePropertySheet");
}

bool GuiCenter::ShowMapPage(const std::string& pageName) {
    OUTSIDE_RECORD("GuiCenter::ShowMapPage");
    return false;
}

CView* GuiCenter::ActivateMapViewByKeys(const std::string& first, const std::string& second, bool& exact) {
    OUTSIDE_RECORD("GuiCenter::ActivateMapViewByKeys");
    // The flag is written even though no view is found, so a true left from an earlier call, or an
    // uninitialised variable, is not taken for an exact match.
    exact = false;
    return nullptr;
}

CView* GuiCenter::OpenMapFile(const char* path) {
    OUTSIDE_RECORD("GuiCenter::OpenMapFile");
    return nullptr;
}

int GuiCenter::OpenMapFileAtPage(const char* path, const char* pageName) {
    OUTSIDE_RECORD("GuiCenter::OpenMapFileAtPage");
    // These int openers report failure as -1, where OpenMapFile uses null. The result must be
    // compared with a number: used as a condition, -1 counts as true.
    return -1;
}

// With showMessages true the failure is still silent; the -1 is its only sign.
int GuiCenter::OpenVisioFile(const char* path, const char* pageName, bool showMessages) {
    OUTSIDE_RECORD("GuiCenter::OpenVisioFile");
    return -1;
}

int GuiCenter::OpenDrawingFile(const char* path, const char* pageName, int mode) {
    OUTSIDE_RECORD("GuiCenter::OpenDrawingFile");
    return -1;
}

int GuiCenter::GetRecentFiles(std::vector<std::string>& files, int kind) {
    OUTSIDE_RECORD("GuiCenter::GetRecentFiles");
    // Zero entries were added, but files is not cleared. A vector that came in with two paths
    // still has two, so its size agrees with the result only if it was empty before the call.
    return 0;
}

bool GuiCenter::IsMapBrowserActive() {
    OUTSIDE_RECORD("GuiCenter::IsMapBrowserActive");
    return false;
}

bool GuiCenter::RefreshWorkspaceTreeNow() {
    OUTSIDE_RECORD("GuiCenter::RefreshWorkspaceTreeNow");
    return false;
}

bool GuiCenter::ShowWorkspaceSiteProperties() {
    OUTSIDE_RECORD("GuiCenter::ShowWorkspaceSiteProperties");
    return false;
}

int GuiCenter::GetCurrentProductId() {
    OUTSIDE_RECORD("GuiCenter::GetCurrentProductId");
    // Negative, so it has to be ruled out before the id is used as an index or a key.
    return -1;
}

bool GuiCenter::AddMasterPage() {
    OUTSIDE_RECORD("GuiCenter::AddMasterPage");
    return false;
}

void GuiCenter::SetActivePageAsMaster(bool rebuild, bool ask) {
    OUTSIDE_RECORD("GuiCenter::SetActivePageAsMaster");
}

void GuiCenter::ShowMasterPage() {
    OUTSIDE_RECORD("GuiCenter::ShowMasterPage");
}

// None of the four flags has an effect: no configuration is written and no progress is stepped.
// Being void, the method cannot tell the caller that the save did not take place.
void GuiCenter::SaveDeviceConfigsToMap(const std::set<std::string>& devices, bool stepProgress,
                                       bool overwrite, bool refreshPane, bool importSettings) {
    OUTSIDE_RECORD("GuiCenter::SaveDeviceConfigsToMap");
}

void GuiCenter::SaveWorkspaceDataToMap(int unused1, int unused2, bool refreshPane, bool importSettings) {
    OUTSIDE_RECORD("GuiCenter::SaveWorkspaceDataToMap");
}

void GuiCenter::RefreshMapDataPane() {
    OUTSIDE_RECORD("GuiCenter::RefreshMapDataPane");
}

int GuiCenter::GetDeviceTypeList(std::vector<int>& types) {
    OUTSIDE_RECORD("GuiCenter::GetDeviceTypeList");
    // As in GetRecentFiles, the vector keeps its earlier contents, so the result and not
    // types.size() tells how many were found.
    return 0;
}

std::string GuiCenter::GetMapDataFolderPath() {
    OUTSIDE_RECORD("GuiCenter::GetMapDataFolderPath");
    return {};
}

// Both strings are outputs only on true; with this false they hold whatever the caller had in
// them.
bool GuiCenter::GetMapZipPath(std::string& mapName, std::string& packageHead) {
    OUTSIDE_RECORD("GuiCenter::GetMapZipPath");
    return false;
}

bool GuiCenter::OpenValidateMapPane(CView* view, bool flag) {
    OUTSIDE_RECORD("GuiCenter::OpenValidateMapPane");
    return false;
}

// Always false, which fits OpenValidateMapPane and CloseValidateMapPane, since neither of them
// opens or closes anything here.
bool GuiCenter::IsValidateMapPaneOpen() {
    OUTSIDE_RECORD("GuiCenter::IsValidateMapPaneOpen");
    return false;
}

// The lock state is not remembered, so a lock set through this default is not there for an
// implementation registered later to pick up.
void GuiCenter::SetValidateMapLockState(bool locked) {
    OUTSIDE_RECORD("GuiCenter::SetValidateMapLockState");
}

bool GuiCenter::CloseValidateMapPane() {
    OUTSIDE_RECORD("GuiCenter::CloseValidateMapPane");
    return false;
}

CDocTemplate* GuiCenter::GetOuiTemplate() {
    OUTSIDE_RECORD("GuiCenter::GetOuiTemplate");
    return nullptr;
}

CFrameWnd* GuiCenter::OpenOuiTable() {
    OUTSIDE_RECORD("GuiCenter::OpenOuiTable");
    return nullptr;
}

CView* GuiCenter::ShowOuiTable() {
    OUTSIDE_RECORD("GuiCenter::ShowOuiTable");
    return nullptr;
}

// The parameter is unnamed because it is not used. No view pointer is held in these defaults, so
// there is nothing to let go of.
void GuiCenter::ForgetValidateMapView(CView*) {
    OUTSIDE_RECORD("GuiCenter::ForgetValidateMapView");
}
