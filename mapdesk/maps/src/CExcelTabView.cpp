// The tabbed page view of a design map: one page view per page, the master
// page, loading and saving the pages (the tab menu's page commands are in
// CExcelTabViewPageMenu.cpp).
#include "maps/CExcelTabView.h"

#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#include "maps/MapSideFiles.h"

#include "centres/MapWorkspaceLoader.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapPages.h"

#include "findindex/FindindexCenter.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"

#include <algorithm>
#include <set>
#include <strings.h>

using canvas::CNetMap;
namespace fs = std::filesystem;

namespace {
// Shows the pages of a design map as tabs, one CTopologyView to a page, and carries out page
// switching, master marking and saving. The document's MapPages keeps the maps while the tab
// control keeps their views. Both are addressed by the same index, so a change of page has to
// reach both. ActivatePage serves switches made from code and OnTabSelected those made on the
// tabs; only the latter also moves the master page. The master is marked by a prefix in the tab
// text, and IsMasterPage reads it back from there.
const QColor kMasterBack(0xFF, 0xFF, 0x00);
const QColor kMasterSelBack(0xFF, 0xFF, 0x99);
const QColor kPageBack(0xEC, 0xE9, 0xD8);
const QColor kPageSelBack(0xFF, 0xFF, 0xFF);
} // namespace

IMPLEMENT_DYNCREATE(CExcelTabView, CView)

BEGIN_MESSAGE_MAP(CExcelTabView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_TAB_RBUTTONUP, &CExcelTabView::OnTabRButtonUpMsg)
END_MESSAGE_MAP()

CExcelTabView::CExcelTabView() = default;

CExcelTabView::~CExcelTabView() {
    // The page views go with the tab control's window; detached ones here.
    for (CWnd* w : m_detachedPages)
        if (w && w->GetSafeHwnd())
            w->DestroyWindow();
    // The document must not keep a mediator pointer to a destroyed view. The comparison leaves
    // alone a mediator that has since taken this one's place.
    if (CTopologyBaseDoc* doc = GetMapDocument())
        if (doc->GetNetMapMediator() == this)
            doc->SetNetMapMediator(nullptr);
    m_pTabCtrl.reset();
}

CTopologyBaseDoc* CExcelTabView::GetMapDocument() const {
    return m_pDocument ? AfxDynamicDownCast<CTopologyBaseDoc>(m_pDocument) : nullptr;
}

chartroom::MapPages* CExcelTabView::Pages() const {
    CTopologyBaseDoc* doc = GetMapDocument();
    return doc ? &doc->GetPages() : nullptr;
}

// Returning -1 makes the window's creation fail. The half-made tab control is dropped first,
// because the other methods take a non-null m_pTabCtrl to mean there are tabs to work with.
int CExcelTabView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    m_pTabCtrl = std::make_unique<CQVExcelTabCtrl>();
    if (!m_pTabCtrl->Create(WS_CHILD | WS_VISIBLE, CRect(), this, kTabCtrlId)) {
        m_pTabCtrl.reset();
        return -1;
    }
    m_pTabCtrl->SetGripperPosition(30, TRUE);
    m_pTabCtrl->SetPageTheme();
    return 0;
}

void CExcelTabView::OnSize(UINT, int cx, int cy) {
    if (m_pTabCtrl && m_pTabCtrl->GetSafeHwnd())
        m_pTabCtrl->MoveWindow(0, 0, cx, cy);
}

void CExcelTabView::OnDraw(CDC*) {
    // The view paints nothing itself; a redraw is handed on to the page that is shown.
    if (CWnd* page = GetActivePageWindow())
        page->Invalidate(FALSE);
}

void CExcelTabView::OnInitialUpdate() {
    CView::OnInitialUpdate();
}

// --- pages ---

int CExcelTabView::GetPageCount() const {
    return m_pTabCtrl ? m_pTabCtrl->GetItemCount() : 0;
}

CTopologyView* CExcelTabView::GetPageView(int index) const {
    return m_pTabCtrl ? dynamic_cast<CTopologyView*>(m_pTabCtrl->GetItemWindow(index)) : nullptr;
}

void CExcelTabView::GetNetMaps(std::vector<CNetMap*>& maps) {
    maps.clear();
    for (int i = 0; i < GetPageCount(); ++i)
        if (CTopologyView* v = GetPageView(i); v && v->GetNetMap())
            maps.push_back(v->GetNetMap());
}

void CExcelTabView::GetPageWindows(std::vector<CWnd*>& windows) {
    windows.clear();
    // GetPageCount is 0 without a tab control, so the loop body never meets a null m_pTabCtrl.
    for (int i = 0; i < GetPageCount(); ++i)
        if (CWnd* w = m_pTabCtrl->GetItemWindow(i))
            windows.push_back(w);
}

bool CExcelTabView::IsModified() {
    std::vector<CNetMap*> maps;
    GetNetMaps(maps);
    return std::any_of(maps.begin(), maps.end(), [](CNetMap* m) { return m->IsModified(); });
}

bool CExcelTabView::NeedSaveDialog() {
    chartroom::MapPages* pages = Pages();
    // With no pages or no tabs the answer is yes; otherwise MapPages decides.
    return !pages || GetPageCount() == 0 || pages->NeedSaveDialog();
}

CNetMap* CExcelTabView::GetActiveNetMap() {
    if (!m_pTabCtrl || !m_pTabCtrl->GetSafeHwnd())
        return nullptr;
    CTopologyView* view = GetPageView(m_pTabCtrl->GetCurSel());
    return view ? view->GetNetMap() : nullptr;
}

CWnd* CExcelTabView::GetActivePageWindow() {
    return m_pTabCtrl ? m_pTabCtrl->GetItemWindow(m_pTabCtrl->GetCurSel()) : nullptr;
}

void CExcelTabView::ShowPage(int index, bool show) {
    if (CTopologyView* view = GetPageView(index))
        view->ShowChildWnd(show ? TRUE : FALSE);
}

// Builds the view for one map and appends its tab. It returns null if the window cannot be made.
// With select false the tab is added quietly: the shown page, the document's current map and the
// frame's active view stay as they are, which lets LoadPages add all pages before it picks one.
CTopologyView* CExcelTabView::AddPageView(CNetMap* map, bool initialUpdate, bool select) {
    if (!map || !m_pTabCtrl)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = m_pDocument;
    auto* view = static_cast<CTopologyView*>(RUNTIME_CLASS(CTopologyView)->CreateObject());
    if (!view)
        return nullptr;
    // The map is set before Create, so handlers that run while the window is being made already
    // find it.
    view->SetNetMap(map);
    const UINT id = AFX_IDW_PANE_FIRST + static_cast<UINT>(m_nNextPageId++);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_HSCROLL | WS_VSCROLL, CRect(), m_pTabCtrl.get(), id,
                      &context)) {
        delete view;
        return nullptr;
    }
    view->m_bFirstClickInfo = false;
    view->AcceptDrops();
    // The pointer is stored as a CTopologyBaseView because code that reads it back, such as the
    // save hook in SavePages, casts it to exactly that type.
    map->SetParentWnd(static_cast<CTopologyBaseView*>(view));
    if (initialUpdate)
        view->SendMessage(WM_INITIALUPDATE, 0, 0);
    // The tab goes to the end, after the pages already there. Page calls use the tab index as the
    // page index, so both lists must stay in the same order.
    const int index = m_pTabCtrl->InsertItem(m_pTabCtrl->GetItemCount(), map->GetName().c_str(), view);
    m_pTabCtrl->SetTabBackColor(index, kPageBack);
    m_pTabCtrl->SetSelTabBackColor(index, kPageSelBack);
    if (select) {
        // The old page has to be hidden before SetCurrentPage, since GetCurrentPage is what still
        // tells which page that is.
        ShowPage(m_pTabCtrl->GetCurrentPage(), false);
        m_pTabCtrl->SetCurSel(index);
        m_pTabCtrl->SetCurrentPage(index);
        if (chartroom::MapPages* pages = Pages())
            pages->ActivatePage(index);
        view->ShowChildWnd(TRUE);
    }
    if (CFrameWnd* frame = GetParentFrame(); frame && select)
        frame->SetActiveView(view);
    if (CTopologyBaseDoc* doc = GetMapDocument(); doc && select)
        doc->SetNetMap(map);
    return view;
}

bool CExcelTabView::LoadPages(const std::vector<std::string>& pageFiles, CProgressInfo*) {
    chartroom::MapPages* pages = Pages();
    if (pageFiles.empty() || !pages || !m_pTabCtrl)
        return false;
    // The document has read the package already; the same pages are not
    // read a second time.
    std::set<fs::path> wanted(pageFiles.begin(), pageFiles.end());
    std::set<fs::path> loaded;
    for (CNetMap* m : pages->GetNetMaps())
        loaded.insert(m->GetFullName());
    // Sets are compared, so order and repeats do not matter: asking for b, a when a, b are loaded
    // reads nothing. Any other difference makes MapPages load the requested files.
    if (wanted != loaded) {
        std::vector<fs::path> files(pageFiles.begin(), pageFiles.end());
        if (!pages->LoadPages(files))
            return false;
    }
    if (pages->GetPageCount() == 0)
        return false;
    // No view is selected or sent its initial update here; the first page is brought forward once
    // all tabs exist.
    for (CNetMap* map : pages->GetNetMaps())
        if (!AddPageView(map, false, false))
            return false;
    m_pTabCtrl->SetCurSel(0);
    m_pTabCtrl->SetCurrentPage(0);
    pages->ActivatePage(0);
    for (int i = 0; i < GetPageCount(); ++i)
        ShowPage(i, i == 0);
    ActivatePageView(0);
    // The first page becomes the master page on loading, and its workspace is opened without a
    // progress display.
    SetMasterPage(0, nullptr, false);
    return true;
}

// Takes the page views out of the document but does not destroy them. They stay hidden in
// m_detachedPages until the destructor closes those that still have a window.
void CExcelTabView::RemovePageViews() {
    GetPageWindows(m_detachedPages);
    for (CWnd* w : m_detachedPages) {
        w->ShowWindow(SW_HIDE);
        if (auto* view = dynamic_cast<CView*>(w); view && m_pDocument)
            m_pDocument->RemoveView(view);
    }
}

CWnd* CExcelTabView::InsertPage(int mapType, const char* name, bool keepStatus) {
    chartroom::MapPages* pages = Pages();
    if (!pages || !m_pTabCtrl)
        return nullptr;
    const std::string pageName = name ? name : "";
    // A null name is passed on as null and not as an empty string, so MapPages can tell a missing
    // name from an empty one.
    CNetMap* map = pages->InsertPage(mapType, name ? &pageName : nullptr, keepStatus);
    if (!map)
        return nullptr;
    return AddPageView(map, true, true);
}

// Points the frame and the document at a page. It changes neither the tab selection nor which view
// is visible; callers such as ActivatePage do that around it.
void CExcelTabView::ActivatePageView(int index) {
    CTopologyView* view = GetPageView(index);
    if (!view)
        return;
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetSafeHwnd())
        frame->SetActiveView(view);
    if (CTopologyBaseDoc* doc = GetMapDocument())
        doc->SetNetMap(view->GetNetMap());
    view->ShowZoomIfInFront();
}

// Moves the tab selection, the tab control's current page, MapPages and the visible view together.
// An index outside the tabs changes nothing. The old page is hidden first, while GetCurrentPage
// still names it.
void CExcelTabView::ActivatePage(int index) {
    if (!m_pTabCtrl || index < 0 || index >= GetPageCount())
        return;
    ShowPage(m_pTabCtrl->GetCurrentPage(), false);
    m_pTabCtrl->SetCurSel(index);
    m_pTabCtrl->SetCurrentPage(index);
    if (chartroom::MapPages* pages = Pages())
        pages->ActivatePage(index);
    ActivatePageView(index);
    ShowPage(index, true);
}

void CExcelTabView::ActivatePageByName(const std::string& name) {
    // Names are compared without regard to case. Nothing happens when the page is already active,
    // nor when there is no active map at all.
    CNetMap* active = GetActiveNetMap();
    if (!m_pTabCtrl || !active || strcasecmp(active->GetName().c_str(), name.c_str()) == 0)
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CTopologyView* view = GetPageView(i);
        if (view && view->GetNetMap() &&
            strcasecmp(view->GetNetMap()->GetName().c_str(), name.c_str()) == 0) {
            ActivatePage(i);
            return;
        }
    }
    // An unknown name keeps the page that is shown.
}

void CExcelTabView::ActivatePageWindow(CWnd* page) {
    if (!page || !m_pTabCtrl || page == GetActivePageWindow())
        return;
    // A window that is not among the tabs gives an index out of range, which ActivatePage ignores.
    ActivatePage(m_pTabCtrl->FindItemWindow(page));
}

// Swaps the views after a tab was chosen. The new page is made active before the old one is
// hidden, and ShowActivatedPage then makes it visible. The tab control's own current page is left
// for the caller to update.
void CExcelTabView::SwitchPage(int oldIndex, int newIndex) {
    if (oldIndex == newIndex)
        return;
    ActivatePageView(newIndex);
    ShowPage(oldIndex, false);
    ShowActivatedPage(newIndex);
}

void CExcelTabView::ShowActivatedPage(int index) {
    CTopologyView* view = GetPageView(index);
    if (!view)
        return;
    view->ShowChildWnd(TRUE);
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetSafeHwnd())
        frame->SetActiveView(view);
    GuiCenter::Instance()->ValidateActiveMap(view, false);
    // A page whose monitor chart was active gets the command to show it again. SendMessage has
    // this done before the switch returns.
    if (view->IsMonitorChartActive())
        view->SendMessage(WM_COMMAND, kCmdShowMonitorChart, 0);
}

bool CExcelTabView::CanReleaseWorkspace() {
    return CanReleaseMapWorkspace();
}

// Follows a choice made on the tabs. Going from tab 0 to tab 2 runs SwitchPage(0, 2), tells
// MapPages, makes page 2 the master and only then records 2 as current. Recording it first would
// make both indexes equal, and SwitchPage would return without doing anything.
void CExcelTabView::OnTabSelected(int index) {
    if (!m_pTabCtrl || index < 0 || index >= GetPageCount())
        return;
    SwitchPage(m_pTabCtrl->GetCurrentPage(), index);
    if (chartroom::MapPages* pages = Pages())
        pages->ActivatePage(index);
    SetMasterPage(index, nullptr, true);
    m_pTabCtrl->SetCurrentPage(index);
}

// --- master page ---

std::string CExcelTabView::GetPageTabText(int index, bool withPrefix) const {
    if (!m_pTabCtrl)
        return {};
    std::string text = m_pTabCtrl->GetItemText(index).GetString();
    const std::string prefix = chartroom::MapPages::kMasterPrefix;
    // The prefix is looked for anywhere in the text and in either case. Text that already has it
    // is returned unchanged when the prefix is wanted, so it is never doubled.
    const auto has = [&] { return strcasestr(text.c_str(), prefix.c_str()) != nullptr; };
    if (!has())
        return withPrefix ? prefix + text : text;
    if (!withPrefix) {
        // Removes every occurrence, searching again from the start after each cut. This relies on
        // a prefix that is not empty: an empty one is found in any text and erasing it shortens
        // nothing, so the loop would not end.
        for (const char* at = strcasestr(text.c_str(), prefix.c_str()); at;
             at = strcasestr(text.c_str(), prefix.c_str()))
            text.erase(static_cast<size_t>(at - text.c_str()), prefix.size());
    }
    return text;
}

void CExcelTabView::SetPageTabText(int index, bool master) {
    if (m_pTabCtrl)
        m_pTabCtrl->SetItemText(index, GetPageTabText(index, master).c_str());
}

// Makes one page the master and takes the mark from all others. An index without a view and map
// leaves no master: MapPages gets -1 and each tab loses its mark.
void CExcelTabView::SetMasterPage(int index, CProgressInfo* progress, bool showProgress) {
    if (!m_pTabCtrl)
        return;
    const bool valid = GetPageView(index) && GetPageView(index)->GetNetMap();
    if (chartroom::MapPages* pages = Pages())
        pages->SetMasterPage(valid ? index : -1);
    // All tabs are rewritten, not just the old and new master. For index 1 of three, tabs 0 and 2
    // lose the prefix and get the page colours, and tab 1 gets the prefix and the master colours.
    for (int i = 0; i < GetPageCount(); ++i) {
        const bool master = valid && i == index;
        if (CTopologyView* v = GetPageView(i); v && v->GetNetMap())
            v->GetNetMap()->SetMaster(master);
        SetPageTabText(i, master);
        m_pTabCtrl->SetTabBackColor(i, master ? kMasterBack : kPageBack);
        m_pTabCtrl->SetSelTabBackColor(i, master ? kMasterSelBack : kPageSelBack);
    }
    // The open workspace is the master page's: a page that carries a
    // workspace of its own brings it along.
    if (valid)
        MapWorkspaceLoader(GetPageView(index)->GetNetMap(), this).OpenMapWorkspace(progress, showProgress);
}

// Finds the tab by its map, for callers that hold a map and no index. A map without a tab changes
// nothing.
void CExcelTabView::SetPageStateByMap(CNetMap* map, CProgressInfo* progress, bool showProgress) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (CTopologyView* v = GetPageView(i); v && v->GetNetMap() == map) {
            SetMasterPage(i, progress, showProgress);
            return;
        }
}

// Returns the index of the page it brought forward, or -1 when no tab carries the master prefix.
int CExcelTabView::ActivateFirstMasterPage() {
    for (int i = 0; i < GetPageCount(); ++i)
        if (IsMasterPage(i)) {
            ActivatePage(i);
            return i;
        }
    return -1;
}

bool CExcelTabView::IsMasterMap(CNetMap* map) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (CTopologyView* v = GetPageView(i); v && v->GetNetMap() == map)
            return IsMasterPage(i);
    return false;
}

// The tab text is what decides here. Code that replaces a tab's text must therefore ask this first
// and put the prefix back afterwards, as SaveMapAs and RenamePageAt do.
bool CExcelTabView::IsMasterPage(int index) {
    if (!m_pTabCtrl || index < 0 || index >= GetPageCount())
        return false;
    return strcasestr(m_pTabCtrl->GetItemText(index).GetString(), chartroom::MapPages::kMasterPrefix) !=
           nullptr;
}

// --- saving ---

bool CExcelTabView::SavePages(bool zip, CProgressInfo*) {
    chartroom::MapPages* pages = Pages();
    if (!pages)
        return false;
    // Each saved page leaves its picture beside it, drawn by its own view,
    // and the side files of its devices; the status bar counts the pages.
    int total = 0;
    // The count sizes the progress bar, with one more step for the end. With three such pages the
    // range is 4: the hook reports 1, 2 and 3 as pages are saved, and the last report is 4.
    for (CNetMap* map : pages->GetNetMaps())
        if (map->IsModified() || map->IsNeedSaveDlg())
            ++total;
    int done = 0;
    const ChartroomCenter* centre = ChartroomCenter::Instance();
    centre->ReportProgress(-1, total + 1);
    // The hook captures local variables by reference, so it must be taken off again before this
    // method returns.
    pages->SetPageSaveHook([&](CNetMap& map) {
        // A map without a page view gets no picture, but its side files are still written.
        if (auto* page = dynamic_cast<CTopologyView*>(static_cast<CTopologyBaseView*>(map.GetParentWnd())))
            page->ExportPagePicture();
        MapSideFiles::WriteForPage(map, true);
        centre->ReportProgress(++done, total + 1);
    });
    const bool ok = pages->SavePages(zip);
    pages->SetPageSaveHook(nullptr);
    // Reported whether or not the save worked, so the bar always reaches its end.
    centre->ReportProgress(total + 1, total + 1);
    if (ok) {
        // The start page lists recent maps; the main frame passes this on.
        if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
            main->PostMessage(WM_QV_REFRESH_START_PAGE, 0, 0);
        FindindexCenter::Instance()->MapPackageWritten(pages->GetMapPath().GetZipPath().string());
    }
    return ok;
}

// Returns -1 without pages or a map document, otherwise the result from MapPages. Only a result of
// 1 updates the tab and the document's path.
int CExcelTabView::SaveMapAs(const std::string& newName, const std::string& packagePath) {
    chartroom::MapPages* pages = Pages();
    CTopologyBaseDoc* doc = GetMapDocument();
    if (!pages || !doc)
        return -1;
    if (!packagePath.empty() && fs::path(packagePath) != pages->GetMapPath().GetZipPath())
        pages->SetZipPath(packagePath);
    // The page is looked up by the package's file name without extension, so net1.zip looks for
    // the page net1. This follows any change of the zip path and comes before SaveMapAs, after
    // which the page may have another name.
    const int index = pages->FindPage(fs::path(pages->GetMapPath().GetZipPath()).stem().string());
    const int result = pages->SaveMapAs(newName);
    if (result == 1 && index >= 0) {
        // Read before SetItemText, which overwrites the prefix this answer depends on.
        const bool master = IsMasterPage(index);
        m_pTabCtrl->SetItemText(index, pages->GetPage(index)->GetName().c_str());
        SetPageTabText(index, master);
        doc->SetPathName(pages->GetMapPath().GetZipPath().string().c_str(), TRUE);
        if (CWnd* page = GetActivePageWindow())
            page->Invalidate(FALSE);
    }
    return result;
}
