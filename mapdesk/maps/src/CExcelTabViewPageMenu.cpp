// The tab menu of a design map's page view and its page commands: insert a
// layer-3 or layer-2 page, delete and rename a page.
#include "maps/CExcelTabView.h"

#include "maps/CDlgMapName.h"
#include "maps/CTopologyView.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/MapPages.h"

#include "corelib/QVLastError.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"

using canvas::CNetMap;

// Handles a right click on the tabs and the page commands its menu offers. The click arrives with
// a screen point; deleting and renaming use that same point to find the tab again and then work by
// index. Each command changes MapPages first and the tabs only if that succeeded, then marks the
// document modified. Where the master page is affected, the open workspace must be releasable
// before anything changes.
LRESULT CExcelTabView::OnTabRButtonUpMsg(WPARAM, LPARAM lParam) {
    const auto* record = reinterpret_cast<const TabRightClickRecord*>(lParam);
    if (record)
        OnTabRightClick(CPoint(record->x, record->y));
    return 0;
}

void CExcelTabView::OnTabRightClick(CPoint screen) {
    if (!m_pTabCtrl)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_PAGE_INSERT_L3, "Insert L3 Page");
    menu.AppendMenu(MF_STRING, ID_PAGE_INSERT_L2, "Insert L2 Page");
    CPoint client = screen;
    m_pTabCtrl->ScreenToClient(&client);
    // Delete and rename need a page to act on, so they appear only over a tab; inserting is
    // offered anywhere.
    if (m_pTabCtrl->HitTest(client) >= 0) {
        menu.AppendMenu(MF_STRING, ID_PAGE_DELETE, "Delete Page");
        menu.AppendMenu(MF_STRING, ID_PAGE_RENAME, "Rename Page...");
    }
    // TPM_RETURNCMD hands back the chosen id instead of sending a command message, and 0 when the
    // menu is closed.
    const UINT cmd = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, this));
    switch (cmd) {
    case ID_PAGE_INSERT_L3:
        OnInsertL3Page();
        break;
    case ID_PAGE_INSERT_L2:
        OnInsertL2Page();
        break;
    case ID_PAGE_DELETE:
        OnDeletePage(screen);
        break;
    case ID_PAGE_RENAME:
        OnRenamePage(screen);
        break;
    default:
        break; // closed without a choice
    }
}

void CExcelTabView::InsertPageOfType(int mapType) {
    // The new page becomes the master page.
    if (GetActiveNetMap() && !CanReleaseWorkspace())
        return;
    CWnd* page = InsertPage(mapType, nullptr, true);
    if (!page) {
        // The reason is read from the last error, with a general text for when none was left.
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        AfxMessageBox(why.empty() ? "The map page cannot be added." : why.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    if (auto* view = dynamic_cast<CTopologyView*>(page); view && view->GetNetMap())
        SetPageStateByMap(view->GetNetMap(), nullptr, true);
    if (CTopologyBaseDoc* doc = GetMapDocument())
        doc->SetModifiedFlag(TRUE);
}

void CExcelTabView::OnInsertL3Page() {
    InsertPageOfType(canvas::kMapL3);
}

void CExcelTabView::OnInsertL2Page() {
    InsertPageOfType(canvas::kMapL2);
}

int CExcelTabView::TabAtScreenPoint(CPoint screen) const {
    if (!m_pTabCtrl)
        return -1;
    CPoint client = screen;
    m_pTabCtrl->ScreenToClient(&client);
    return m_pTabCtrl->HitTest(client);
}

void CExcelTabView::OnDeletePage(CPoint screen) {
    const int index = TabAtScreenPoint(screen);
    if (index >= 0)
        DeletePageAt(index);
}

// Deletes a page after asking, and returns false with the page still in place if it is refused at
// any step. The last remaining page cannot be deleted.
bool CExcelTabView::DeletePageAt(int index) {
    chartroom::MapPages* pages = Pages();
    CTopologyView* view = GetPageView(index);
    if (!pages || !view)
        return false;
    if (GetPageCount() == 1) {
        AfxMessageBox(chartroom::MapPages::kLastPageRefused, MB_ICONINFORMATION);
        return false;
    }
    if (AfxMessageBox(kDeletePageQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CNetMap* map = view->GetNetMap();
    if (!map)
        return false;
    // Both this and wasShown are read now, because they depend on the tab that DeleteItem takes
    // away.
    const bool wasMaster = IsMasterPage(index);
    if (wasMaster && !CanReleaseWorkspace())
        return false;
    const bool wasShown = index == m_pTabCtrl->GetCurrentPage();
    // The page's map goes with the page: the view must let go of it first.
    view->SetNetMap(nullptr);
    if (!pages->DeletePage(index)) {
        // The page still exists after a failed delete, so its view gets the map back.
        view->SetNetMap(map);
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        AfxMessageBox(why.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    m_pTabCtrl->DeleteItem(index);
    if (m_pDocument)
        m_pDocument->RemoveView(view);
    view->DestroyWindow();
    if (CTopologyBaseDoc* doc = GetMapDocument()) {
        // The document may still point at the deleted map; ActivatePage below gives it the next
        // one.
        doc->SetNetMap(nullptr);
        doc->SetModifiedFlag(TRUE);
    }
    // Picks the page to show next. If the shown tab 3 of four goes, the result is min(3, 2) = 2.
    // If tab 0 goes while 2 is shown, the pages move down by one and 2 becomes 1.
    int current = m_pTabCtrl->GetCurrentPage();
    if (wasShown || current < 0 || current >= GetPageCount())
        current = std::min(index, GetPageCount() - 1);
    else if (current > index)
        --current;
    if (wasMaster)
        SetMasterPage(current, nullptr, true);
    // The old index may now belong to another page, so it is forgotten before ActivatePage looks
    // for a page to hide.
    m_pTabCtrl->SetCurrentPage(-1);
    ActivatePage(current);
    ShowActivatedPage(current);
    // The map-data pane follows the page now shown.
    GuiCenter::Instance()->RefreshMapDataPane();
    return true;
}

void CExcelTabView::OnRenamePage(CPoint screen) {
    const int index = TabAtScreenPoint(screen);
    if (index >= 0)
        RenamePageAt(index);
}

bool CExcelTabView::RenamePageAt(int index) {
    chartroom::MapPages* pages = Pages();
    CTopologyView* view = GetPageView(index);
    if (!pages || !view || !view->GetNetMap() || !GetMapDocument())
        return false;
    CDlgMapName dlg(view->GetNetMap(), CDlgMapName::kPage, this);
    dlg.SetPageList(this);
    // The name is offered without the master prefix, which belongs to the tab and not to the page.
    dlg.SetInitialName(GetPageTabText(index, false).c_str());
    if (dlg.DoModal() != IDOK)
        return false;
    // Asked before the tab text is replaced, since the new text comes without the prefix.
    const bool master = IsMasterPage(index);
    if (master && !CanReleaseWorkspace())
        return false;
    if (!pages->RenamePage(index, dlg.GetName().GetString())) {
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        AfxMessageBox(why.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    // The text is taken from the map after the rename, and SetPageTabText then restores the prefix
    // if this is the master.
    m_pTabCtrl->SetItemText(index, view->GetNetMap()->GetName().c_str());
    SetPageTabText(index, master);
    // Marking the master again also opens the workspace for the page under its new name.
    if (master)
        SetPageStateByMap(view->GetNetMap(), nullptr, true);
    GetMapDocument()->SetModifiedFlag(TRUE);
    view->Invalidate(FALSE);
    GuiCenter::Instance()->RefreshMapDataPane();
    return true;
}
