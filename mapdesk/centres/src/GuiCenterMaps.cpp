// The GUI centre's map operations: which map view is meant, opening map and
// drawing files at a page, the pages of a multi-page map and the workspace
// data a map carries. Drawing onto maps lives in GuiCenterDrawing.cpp.
#include "centres/GuiCenterImpl.h"

#include "centres/MapWorkspaceLoader.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "chartroom/INetMapMediator.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/CHostName.h"
#include "dataport/QVDataFolderManager.h"
#include "mfc/CView.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "win32/MessageBox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

namespace {

// The extension is compared without regard to case and with its dot, so ext must be given as
// ".l2map", not "l2map". Only the last extension counts: "site.v2.L2MAP" matches ".l2map". A file
// named just ".l2map" has no extension for std::filesystem and does not match.
bool HasExtension(const std::string& path, const char* ext) {
    return strcasecmp(fs::path(path).extension().string().c_str(), ext) == 0;
}

} // namespace

// Looked up in the configuration on every call; nothing is kept here. The section and key strings
// must stay exactly as spelled, or values stored under them would no longer be found.
int GuiCenterImpl::AutoLayoutLimit() const {
    return CGlobalSet::GetConf().GetIntValue("MapDesk", "AutoLayoutLimition", kDefaultAutoLayoutLimit);
}

// ---- Views and maps -----------------------------------------------------------

CView* GuiCenterImpl::GetActiveTopologyView(bool resolve, bool fallback) {
    // The guard that many methods here lean on: without a host the result is null, so a caller
    // that gets a view back may use m_host without testing it again.
    if (!m_host) {
        return nullptr;
    }
    if (m_host->GetMainWnd() == nullptr) {
        return nullptr;
    }
    CView* active = m_host->GetActiveView();
    // With resolve off the caller gets the active view whatever it shows, map page or not. A null
    // active view also ends here, so the fallback below is reached only when some view is active
    // but belongs to no map page.
    if (!resolve || active == nullptr) {
        return active;
    }
    if (CView* page = m_host->ResolvePageView(active)) {
        return page;
    }
    // The fallback changes what the user sees: it brings the first open map to the front. Callers
    // that only want to read something pass false. Only the first open view is tried; if it
    // resolves to no page, the result is null even when others are open.
    if (fallback) {
        const std::vector<CView*> views = m_host->GetOpenMapViews();
        if (!views.empty()) {
            if (CView* page = m_host->ResolvePageView(views.front())) {
                m_host->ActivateViewFrame(page);
                return page;
            }
        }
    }
    return nullptr;
}

namespace {

std::string DeviceConfigPathInMap(const canvas::CNetMap& map, const std::string& host) {
    // A page keeps its devices' configuration files in its own side folder.
    const canvas::CDGraphFileSystem files(map.GetFullName());
    // The host name goes through TransformHostName before ".config" is appended, so the path must
    // be built here rather than from the raw name. Nothing checks that the file exists; the result
    // is only where it belongs.
    return (files.GetSub_ConfigFolder(false) / (CHostName::TransformHostName(host) + ".config")).string();
}

} // namespace

std::string GuiCenterImpl::GetActiveMapDeviceConfigPath(const std::string& host) {
    if (!m_host) {
        return {};
    }
    // No fallback, so an empty string comes back when the active view is not a map page, rather
    // than a path inside some other open map.
    CView* view = GetActiveTopologyView(true, false);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    return map != nullptr ? DeviceConfigPathInMap(*map, host) : std::string();
}

std::string GuiCenterImpl::GetMasterMapDeviceConfigPath(const std::string& host) {
    if (!m_host) {
        return {};
    }
    CView* view = GetActiveTopologyView(true, false);
    canvas::CNetMap* active = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    // Only the pages of the active map count: another open map's master
    // page keeps the configurations of another network.
    INetMapMediator* container = MapWorkspaceLoader::FindContainer(active);
    if (container == nullptr) {
        return {};
    }
    std::vector<canvas::CNetMap*> pages;
    container->GetNetMaps(pages);
    // The first page marked as master decides, and null entries in the list are skipped. A map
    // without a master page gives an empty string, not the path of the active page.
    for (canvas::CNetMap* map : pages) {
        if (map != nullptr && map->IsMaster()) {
            return DeviceConfigPathInMap(*map, host);
        }
    }
    return {};
}

QVGuid2 GuiCenterImpl::GetActiveMapGuid() {
    CView* view = GetActiveTopologyView(true, false);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    // An id of -1 stands for "no active map", so callers need to test for it before using the
    // result as a map's id. m_host needs no test of its own here, because a view is found only
    // when there is a host.
    return map != nullptr ? QVGuid2(static_cast<std::uint64_t>(map->GetId())) : QVGuid2(std::int64_t(-1));
}

CView* GuiCenterImpl::FindMapViewByGuid(const QVGuid2& id) {
    if (!m_host) {
        return nullptr;
    }
    // A view matches through the id of the map it shows. Null views and views without a map simply
    // do not match, so the lambda can be given the active page unchecked.
    auto holds = [&](CView* view) {
        canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
        return map != nullptr && map->GetId() == id.GetValue();
    };
    // The active page is asked first, so when several views show the same map the one in front
    // wins over the order of the open views. The view found is returned only, not brought to the
    // front.
    CView* active = GetActiveTopologyView(true, false);
    if (holds(active)) {
        return active;
    }
    for (CView* view : m_host->GetOpenMapViews()) {
        if (holds(view)) {
            return view;
        }
    }
    return nullptr;
}

bool GuiCenterImpl::IsAnyMapMonitoring() {
    if (!m_host) {
        return false;
    }
    for (CView* view : m_host->GetOpenMapViews()) {
        if (m_host->IsMonitorActive(view)) {
            return true;
        }
    }
    return false;
}

CView* GuiCenterImpl::AddMapPage(CView* pageView, int mapType, const std::string& pageName) {
    if (!m_host) {
        return nullptr;
    }
    return pageView == nullptr ? nullptr : m_host->AddPage(pageView, mapType, pageName);
}

bool GuiCenterImpl::CanHighlightMap(bool show, CView* view) {
    if (!m_host) {
        return false;
    }
    // The decision rests on the active page alone; the view argument serves only as the owner of
    // the message box. When no map page is active there is nothing to refuse, and the answer is
    // true.
    CView* active = GetActiveTopologyView(true, false);
    if (active == nullptr || !m_host->IsTopologyView(active)) {
        return true;
    }
    const char* refusal = nullptr;
    // Monitoring is tested first, so a monitored overview site map gets the message about
    // monitoring, the condition the user can end.
    if (m_host->IsMonitorActive(active)) {
        refusal = "Before you highlight on the map, please stop the monitoring first.";
    } else if (m_host->IsOverviewSiteMap(active)) {
        refusal = "The hierachical map can not be highlighted.";
    }
    if (refusal == nullptr) {
        return true;
    }
    // With show off this is a silent test; the answer is the same either way.
    if (show) {
        ShowMessage(view != nullptr ? static_cast<CWnd*>(view) : active, refusal, MB_OK | MB_ICONWARNING);
    }
    return false;
}

void GuiCenterImpl::HighlightDevices(bool on, const std::vector<std::string>& devices, int value) {
    if (!m_host) {
        return;
    }
    if (CView* view = GetActiveTopologyView(true, false)) {
        m_host->HighlightDevices(view, on, devices, value);
    }
}

void GuiCenterImpl::SetMonitorRefreshInterval(int seconds) {
    if (!m_host) {
        return;
    }
    // An interval below one second is dropped, not raised to 1: after a call with 0 or -5 the
    // views keep the interval they had.
    if (seconds < 1) {
        return;
    }
    for (CView* view : m_host->GetOpenMapViews()) {
        if (m_host->IsTopologyView(view)) {
            m_host->SetMonitorRefreshInterval(view, seconds);
        }
    }
}

// ---- Pages ----------------------------------------------------------------------

bool GuiCenterImpl::AddMasterPage() {
    if (!m_host) {
        return false;
    }
    // The active page is read before the new map is created, so a change of active view during the
    // creation cannot alter which page is handed to SetMasterPage below.
    CView* active = GetActiveTopologyView(true, false);
    if (active == nullptr) {
        return false;
    }
    CView* created = m_host->CreateNewMap(1);
    canvas::CNetMap* map = created != nullptr ? m_host->GetMapOfView(created) : nullptr;
    if (map == nullptr) {
        return false;
    }
    m_host->SetMasterPage(active, map, false);
    // The refresh comes last, once the new master page is set. It looks up the active view anew
    // and may therefore refresh for another view than the one held in active.
    RefreshMapDataPane();
    return true;
}

void GuiCenterImpl::SetActivePageAsMaster(bool rebuild, bool ask) {
    if (!m_host) {
        return;
    }
    // The fallback is allowed here, so with a non-map view in front the first open map is brought
    // forward and its page becomes the candidate.
    CView* view = GetActiveTopologyView(true, true);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    // A page that is already master is left alone before any question is asked, so rebuild has no
    // effect on it.
    if (map == nullptr || m_host->IsMasterPage(view)) {
        return;
    }
    // Only an explicit Yes goes on; any other result leaves the pages unchanged. With ask off the
    // page becomes master without a question.
    if (ask &&
        ShowMessage(m_host->GetMainWnd(),
                    "The current page is not master page, do you want to set it as master page and rebuild "
                    "topology based on new configuration files now? ",
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    m_host->SetMasterPage(view, map, rebuild);
}

void GuiCenterImpl::ShowMasterPage() {
    if (!m_host) {
        return;
    }
    if (CView* view = GetActiveTopologyView(true, true)) {
        m_host->ShowMasterPage(view);
    }
}

bool GuiCenterImpl::ShowMapPage(const std::string& pageName) {
    if (!m_host) {
        return false;
    }
    if (m_host->GetMainWnd() == nullptr) {
        return false;
    }
    CView* active = m_host->GetActiveView();
    if (active == nullptr) {
        return false;
    }
    // A Visio view is accepted as it is, any other view only if it resolves to a map page. The
    // host is given the active view itself, not the resolved page.
    if (m_host->IsVisioView(active) || m_host->ResolvePageView(active) != nullptr) {
        return m_host->ShowPageByName(active, pageName);
    }
    return false;
}

CView* GuiCenterImpl::ActivateMapViewByKeys(const std::string& first, const std::string& second,
                                            bool& exact) {
    if (!m_host) {
        return nullptr;
    }
    exact = false;
    // Both keys are required. An empty one ends the search with exact false, so it cannot match a
    // view whose own key is empty.
    if (first.empty() || second.empty()) {
        return nullptr;
    }
    CView* firstOnly = nullptr;
    for (CView* view : m_host->GetOpenMapViews()) {
        std::string a, b;
        // The order of the tests matters: GetViewKeys has to fill a and b before a is compared,
        // and it is asked only about topology views.
        if (!m_host->IsTopologyView(view) || !m_host->GetViewKeys(view, a, b) || a != first) {
            continue;
        }
        // Only a match on both keys brings the view forward and shows its page. Searching for "A"
        // and "B" among views (A,X), (A,Y) returns the second one with exact false and leaves the
        // front view as it was; a later (A,B) would still win.
        if (b == second) {
            m_host->ActivateViewFrame(view);
            m_host->ShowPageView(view);
            exact = true;
            return view;
        }
        firstOnly = view;
    }
    return firstOnly;
}

// ---- Opening files ----------------------------------------------------------------

CView* GuiCenterImpl::OpenMapFile(const char* path) {
    if (!m_host) {
        return nullptr;
    }
    // Null has to be refused before the extension test, which builds a std::string from the
    // pointer.
    if (path == nullptr) {
        return nullptr;
    }
    // A layer-2 map needs the layer-2 map module to prepare it, which is not
    // in this version yet: the engineer is told rather than shown an empty map.
    // The map document reads a ".dgraph" file as it stands.
    if (HasExtension(path, ".l2map")) {
        outside::TellNotYet(BridgeviewCenter::kLayer2);
        return nullptr;
    }
    return m_host->OpenDocumentFile(path);
}

// The result is -1 when nothing was opened, 0 when the file is open and no page was named, and 1
// when the file is open but its view could not be taken to the page. A caller that gets 1
// therefore still has an open document.
int GuiCenterImpl::OpenMapFileAtPage(const char* path, const char* pageName) {
    if (!m_host) {
        return -1;
    }
    if (path == nullptr || *path == '\0') {
        return -1;
    }
    CView* view = OpenMapFile(path);
    if (view == nullptr) {
        return -1;
    }
    if (pageName == nullptr || *pageName == '\0') {
        return 0;
    }
    // The view pointer alone does not prove that its window exists, so the handle is tested before
    // the frame is activated.
    const bool live = IsWindow(view->GetSafeHwnd());
    if (CGlobalSet::FileIsVisio(path)) {
        if (!live) {
            return 1;
        }
        m_host->ActivateViewFrame(view);
        return m_host->ShowPageByName(view, pageName) ? 0 : 1;
    }
    if (live && m_host->ResolvePageView(view) != nullptr) {
        m_host->ActivateViewFrame(view);
        m_host->ShowPageByName(view, pageName);
        return 0;
    }
    return 1;
}

int GuiCenterImpl::OpenVisioFile(const char* path, const char* pageName, bool showMessages) {
    if (!m_host) {
        return -1;
    }
    std::error_code ec;
    // The error_code overload keeps a path that cannot be examined from throwing; it counts as no
    // regular file. Such a path returns -1 without a message, even with showMessages on.
    if (path == nullptr || *path == '\0' || !fs::is_regular_file(path, ec)) {
        return -1;
    }
    // There is no drawing application to automate on this platform.
    if (showMessages) {
        ShowMessage(m_host->GetMainWnd(),
                    "Open Visio file failed, please check your Visio installation firstly!",
                    MB_OK | MB_ICONERROR);
    }
    return -1;
}

int GuiCenterImpl::OpenDrawingFile(const char* path, const char* pageName, int mode) {
    // Only 0 and 1 are choices of the caller; any other value, such as -1 or 5, is replaced by the
    // user's setting. After that 0 goes to OpenVisioFile and everything else to OpenMapFileAtPage.
    if (mode != 0 && mode != 1) {
        mode = CGlobalSet::GetOpenVisioBy();
    }
    return mode == 0 ? OpenVisioFile(path, pageName, true) : OpenMapFileAtPage(path, pageName);
}

int GuiCenterImpl::GetRecentFiles(std::vector<std::string>& files, int kind) {
    if (!m_host) {
        return 0;
    }
    files = m_host->GetRecentFiles(kind);
    // Kind 1 returns the host's list alone; other kinds append the Visio files not yet listed,
    // after the host's own. With a, b from the host and b, c from Visio the list is a, b, c and
    // the result 3. Names are compared exactly, so two spellings that differ in case both stay.
    if (kind != 1) {
        for (const std::string& file : m_host->GetVisioRecentFiles()) {
            if (std::find(files.begin(), files.end(), file) == files.end()) {
                files.push_back(file);
            }
        }
    }
    return static_cast<int>(files.size());
}

void GuiCenterImpl::ShowMapBrowserFolder(const std::string& folder, bool force) {
    if (!m_host) {
        return;
    }
    m_host->ShowMapBrowser(folder, force);
}

bool GuiCenterImpl::IsMapBrowserActive() {
    if (!m_host) {
        return false;
    }
    // The main window is tested first, so the host is not asked about the browser while there is
    // no main window.
    return m_host->GetMainWnd() != nullptr && m_host->IsMapBrowserActive();
}

// ---- Workspace data of dynamic maps -------------------------------------------------

void GuiCenterImpl::SaveDeviceConfigsToMap(const std::set<std::string>& devices, bool stepProgress,
                                           bool overwrite, bool refreshPane, bool importSettings) {
    CView* view = GetActiveTopologyView(true, false);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    if (map == nullptr) {
        return;
    }
    MapWorkspaceLoader loader(map, MapWorkspaceLoader::FindContainer(map));
    loader.SaveDeviceConfigsToMapFile(devices, stepProgress, overwrite);
    // The import follows the save, so it works on the map after the configurations have been
    // written to it. The same loader does both, which keeps them on one map and container.
    if (importSettings) {
        loader.ImportDeviceSettingsFromMap(false);
    }
    if (refreshPane) {
        RefreshMapDataPane();
    }
}

void GuiCenterImpl::SaveWorkspaceDataToMap(int, int, bool refreshPane, bool importSettings) {
    CView* view = GetActiveTopologyView(true, false);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    if (map == nullptr) {
        return;
    }
    // The map is fixed once for the whole call: saving and importing use this loader, while the
    // pane refresh at the end looks up the active view for itself.
    MapWorkspaceLoader loader(map, MapWorkspaceLoader::FindContainer(map));
    loader.SaveWorkspaceConfigsToMap(false, false);
    if (importSettings) {
        loader.ImportDeviceSettingsFromMap(false);
    }
    if (refreshPane) {
        RefreshMapDataPane();
    }
}

void GuiCenterImpl::RefreshMapDataPane() {
    if (!m_host) {
        return;
    }
    // Because the fallback is on, a refresh asked for while a non-map view is active can bring the
    // first open map to the front. The savers above have already found an active page without it.
    CView* view = GetActiveTopologyView(true, true);
    if (view != nullptr && m_host->IsTopologyView(view)) {
        m_host->PostMapDataPaneRefresh(view);
    }
}

std::string GuiCenterImpl::GetMapDataFolderPath() {
    if (!m_host) {
        return {};
    }
    CView* view = GetActiveTopologyView(true, false);
    // Unlike the fallback of GetActiveTopologyView, this one leaves the front view alone and also
    // works when no view is active at all.
    if (view == nullptr) {
        const std::vector<CView*> views = m_host->GetOpenMapViews();
        view = views.empty() ? nullptr : m_host->ResolvePageView(views.front());
    }
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    std::shared_ptr<QVDataFolder> folder;
    // The order protects the calls: the map is tested before its name is read, and the manager is
    // asked only for a map that has a name. The folder is used below only after the manager
    // reported success.
    if (map == nullptr || map->GetFullName().empty() ||
        !QVDataFolderManager::Instance()->GetMapDataFolder(folder, map->GetFullName().string())) {
        return {};
    }
    // A map keeps one data folder, named after the map; only the folder
    // called "Local default" is the one asked for.
    return strcasecmp(folder->GetDisplayName().c_str(), "Local default") == 0 ? folder->GetDataFolderPath()
                                                                              : std::string();
}

bool GuiCenterImpl::GetMapZipPath(std::string& mapName, std::string& packageHead) {
    if (!m_host) {
        return false;
    }
    CView* view = GetActiveTopologyView(true, false);
    if (view == nullptr) {
        const std::vector<CView*> views = m_host->GetOpenMapViews();
        view = views.empty() ? nullptr : m_host->ResolvePageView(views.front());
    }
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    const std::string package = view != nullptr ? m_host->GetMapPackagePath(view) : std::string();
    // Both output strings are written only on success; when this returns false the caller's values
    // are untouched.
    if (map == nullptr || package.empty()) {
        return false;
    }
    fs::path head(package);
    // Only the last extension is removed and the folder stays: "maps/net.v2.zip" gives the head
    // "maps/net.v2".
    head.replace_extension();
    packageHead = head.string();
    mapName = map->GetFullName().string();
    return true;
}
