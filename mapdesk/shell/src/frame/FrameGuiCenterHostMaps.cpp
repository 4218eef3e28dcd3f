// The GUI centre's host: the map windows. Page views are the map pages
// (CTopologyView); a design map's window shows them in its page container
// (CExcelTabView), which the page's document hands out as its mediator.
#include "shell/FrameGuiCenterHost.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_MAPFILES
#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#endif

#include "maps/CChildFrame.h"
#include "maps/CExcelTabView.h"
#include "maps/CTopologyView.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/INetMapMediator.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "outside/NotAvailable.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <algorithm>
#include <strings.h>

namespace {

// Gives null for a null view as well as for a view of another class, so callers need no check of
// their own before asking.
CTopologyView* Page(CView* view) {
    return dynamic_cast<CTopologyView*>(view);
}

// The page container of a page view, or null for a page outside one.
CExcelTabView* ContainerOf(CView* view) {
    CTopologyView* page = Page(view);
    CTopologyBaseDoc* doc = page ? page->GetDocument() : nullptr;
    // A document may have no mediator, or one that is not a page container; the cast gives null in
    // both cases. The page methods below take that as having no container and do nothing or return
    // false or null.
    return doc ? dynamic_cast<CExcelTabView*>(doc->GetNetMapMediator()) : nullptr;
}

CTopologyBaseDoc* DocumentOf(CView* view) {
    CTopologyView* page = Page(view);
    return page ? page->GetDocument() : nullptr;
}

} // namespace

// Goes from the main window to its active frame and then to that frame's active view. A missing
// link gives null.
CView* FrameGuiCenterHost::GetActiveView() {
    auto* frame = dynamic_cast<CFrameWnd*>(GetMainWnd());
    CFrameWnd* active = frame ? frame->GetActiveFrame() : nullptr;
    return active ? active->GetActiveView() : nullptr;
}

// Accepts either a page or the container around it; for a container the answer is its active page.
// ContainerOf and DocumentOf understand only pages, so a container view has to be resolved here
// before it is passed to methods built on them.
CView* FrameGuiCenterHost::ResolvePageView(CView* view) {
    if (Page(view))
        return view;
    if (auto* tabs = dynamic_cast<CExcelTabView*>(view))
        return Page(dynamic_cast<CView*>(tabs->GetActivePageWindow()));
    return nullptr;
}

bool FrameGuiCenterHost::IsTopologyView(CView* view) {
    return Page(view) != nullptr;
}

std::vector<CView*> FrameGuiCenterHost::GetOpenMapViews() {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    return std::vector<CView*>(views.begin(), views.end());
}

// Casts to the base view class, so it is not limited to CTopologyView pages as DocumentOf is.
canvas::CNetMap* FrameGuiCenterHost::GetMapOfView(CView* view) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    return map ? map->GetNetMap() : nullptr;
}

CView* FrameGuiCenterHost::CreateNewMap(int mapType) {
    return ChartroomCenter::Instance()->NewMap(mapType, 0, 0);
}

void FrameGuiCenterHost::ActivateViewFrame(CView* view) {
    // The frame is brought forward first, and then the view is made the active one inside it.
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) {
        frame->ActivateFrame(-1);
        frame->SetActiveView(view);
    }
}

// The pane names the map; its pages share the map's checks.
std::string FrameGuiCenterHost::GetValidateMapTitle(CView* view) {
    return GetMapName(view);
}

std::string FrameGuiCenterHost::GetMapName(CView* view) {
    CTopologyBaseDoc* doc = DocumentOf(view);
    return doc ? doc->GetMapPath().GetMapName() : std::string();
}

std::string FrameGuiCenterHost::GetMapPackagePath(CView* view) {
    CTopologyBaseDoc* doc = DocumentOf(view);
    return doc ? doc->GetMapPath().GetZipPath().string() : std::string();
}

// The given page serves only to find the container. Null means that it has none, or that the
// container returned no new page that is a view.
CView* FrameGuiCenterHost::AddPage(CView* pageView, int mapType, const std::string& pageName) {
    CExcelTabView* tabs = ContainerOf(pageView);
    return tabs ? dynamic_cast<CView*>(tabs->InsertPage(mapType, pageName.c_str(), true)) : nullptr;
}

bool FrameGuiCenterHost::IsMasterPage(CView* pageView) {
    CExcelTabView* tabs = ContainerOf(pageView);
    // The container is asked about the page's map, not about the view itself.
    return tabs && tabs->IsMasterMap(GetMapOfView(pageView));
}

// The page to change is the one that holds the given map; pageView only leads to the container, so
// the two need not belong together. The last argument is ignored.
void FrameGuiCenterHost::SetMasterPage(CView* pageView, canvas::CNetMap* map, bool) {
    if (CExcelTabView* tabs = ContainerOf(pageView))
        tabs->SetPageStateByMap(map, nullptr, false);
}

void FrameGuiCenterHost::ShowMasterPage(CView* pageView) {
    if (CExcelTabView* tabs = ContainerOf(pageView))
        tabs->ActivateFirstMasterPage();
}

void FrameGuiCenterHost::ShowPageView(CView* pageView) {
    if (CExcelTabView* tabs = ContainerOf(pageView))
        tabs->ActivatePageWindow(pageView);
}

bool FrameGuiCenterHost::ShowPageByName(CView* view, const std::string& pageName) {
    // The view may be the container itself or one of its pages, so the direct cast is tried first
    // and the page's document second.
    CExcelTabView* tabs = dynamic_cast<CExcelTabView*>(view);
    if (!tabs)
        tabs = ContainerOf(view);
    if (!tabs)
        return false;
    std::vector<CWnd*> pages;
    tabs->GetPageWindows(pages);
    for (CWnd* wnd : pages) {
        auto* page = dynamic_cast<CTopologyView*>(wnd);
        // Pages of another class or without a map are passed over. Names compare without regard to
        // case, so "Core" finds "CORE", and the first match in the container's order is the one
        // activated.
        if (page && page->GetNetMap() &&
            strcasecmp(page->GetNetMap()->GetName().c_str(), pageName.c_str()) == 0) {
            tabs->ActivatePageWindow(page);
            return true;
        }
    }
    return false;
}

void FrameGuiCenterHost::SendCommand(CView* view, unsigned command) {
    // Sent, not posted, so the command has been handled when this returns. The zero high word and
    // zero last argument make it look like a menu choice.
    if (view)
        view->SendMessage(WM_COMMAND, command, 0);
}

void FrameGuiCenterHost::PostMapDataPaneRefresh(CView* view) {
    if (CTopologyView* page = Page(view))
        if (CChildFrame* child = page->GetChildFrame())
            child->PostMapWindowMessage();
}

// A map of this platform monitors only as far as its own state says:
// the monitor module that would run it is not available here.
bool FrameGuiCenterHost::IsMonitorActive(CView* view) {
    canvas::CNetMap* map = GetMapOfView(view);
    return map && map->IsMonitoring();
}

// No monitor runs here, so none uses a device driver.
bool FrameGuiCenterHost::UsesDeviceDriver(CView*) {
    return false;
}

// The interval is not used. The engineer is told that monitoring is not available, but only if the
// map says it is monitoring; otherwise the call is silent.
void FrameGuiCenterHost::SetMonitorRefreshInterval(CView* view, int) {
    if (IsMonitorActive(view))
        outside::TellNotAvailable(WatchpaneCenter::kMonitoring);
}

bool FrameGuiCenterHost::IsOverviewSiteMap(CView* view) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    return map && map->IsOverviewSiteMap();
}

CView* FrameGuiCenterHost::OpenDocumentFile(const std::string& path) {
    CWinApp* app = AfxGetApp();
    CDocument* doc = app ? app->OpenDocumentFile(path.c_str()) : nullptr;
    auto* map = dynamic_cast<CTopologyBaseDoc*>(doc);
    // A file that opens as something other than a map also gives null, although its document stays
    // open.
    if (!map)
        return nullptr;
    // With a mediator its active page is the answer, even if that is null; the document's own
    // views are consulted only when there is no mediator.
    if (INetMapMediator* mediator = map->GetNetMapMediator())
        return dynamic_cast<CView*>(mediator->GetActivePageWindow());
    return map->Views().empty() ? nullptr : map->Views().front();
}

// Drawings of the other drawing program open only in it, which this
// platform does not have; no view of the program shows one.
bool FrameGuiCenterHost::IsVisioView(CView*) {
    return false;
}

// Collects maps in the order they are first met. A view inside a container brings in the maps of
// all the container's pages, not just its own.
std::vector<canvas::CNetMap*> FrameGuiCenterHost::GetDesignMaps() {
    std::vector<canvas::CNetMap*> maps;
    for (CView* view : GetOpenMapViews()) {
        CExcelTabView* tabs = ContainerOf(view);
        if (!tabs) {
            if (canvas::CNetMap* map = GetMapOfView(view))
                maps.push_back(map);
            continue;
        }
        std::vector<canvas::CNetMap*> pages;
        tabs->GetNetMaps(pages);
        // Several open views can share a container, and each would list the same pages again. With
        // three pages and two of them among the open views, the first view adds three maps and the
        // second adds none.
        for (canvas::CNetMap* map : pages)
            if (std::find(maps.begin(), maps.end(), map) == maps.end())
                maps.push_back(map);
    }
    return maps;
}

// Maps are compared by address, so every open view on this same map object is redrawn, and a
// separate copy of the map is not. The background is not erased.
void FrameGuiCenterHost::InvalidateMap(canvas::CNetMap* map) {
    for (CView* view : GetOpenMapViews())
        if (GetMapOfView(view) == map)
            view->Invalidate(FALSE);
}

// The map browser window shown (made on first use) and the folder listed in
// its view.
bool FrameGuiCenterHost::ShowMapBrowser(const std::string& folder, bool force) {
#ifdef MAPDESK_SHELL_HAS_MAPFILES
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    if (!frame)
        return false;
    // This call has to come before the window is fetched, because it makes the window on first
    // use.
    frame->ShowMapBrowserWindow();
    CThumbnailWnd* browser = frame->GetThumbnailWnd();
    // The object can exist without a live window, so the handle is tested as well as the pointer.
    if (!browser || !::IsWindow(browser->GetSafeHwnd()))
        return false;
    frame->MDIActivate(browser);
    // The folder is listed only if the browser has its view; the result is true either way, as the
    // window itself was shown.
    if (CThumbnailVisioMapView* view = browser->GetMapBrowserView())
        view->ShowFolder(folder, force);
    return true;
#else
    (void)folder;
    (void)force;
    return outside::TellNotYet(kMapBrowser);
#endif
}

bool FrameGuiCenterHost::IsMapBrowserActive() {
#ifdef MAPDESK_SHELL_HAS_MAPFILES
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    CThumbnailWnd* browser = frame ? frame->GetThumbnailWnd() : nullptr;
    if (!browser || !::IsWindow(browser->GetSafeHwnd()))
        return false;
    // The active child window decides when there is one: a browser that is visible behind another
    // child does not count. With no active child, being visible is enough. The frame is known to
    // exist here, since the browser was obtained from it.
    if (CMDIChildWnd* active = frame->MDIGetActive())
        return active == browser;
    return browser->IsWindowVisible() != FALSE;
#else
    return false;
#endif
}
